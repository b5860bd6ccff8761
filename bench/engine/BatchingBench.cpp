// Frames whose pictures come from several textures, interleaved in paint order, on SDL's OpenGL
// renderer: our display tree and painter against the floor of the same quads drawn with one call
// per texture. Each benchmark prints ours_ms, floor_ms and ratio, and our draw calls.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FloorPainter.h"
#include "GlTarget.h"
#include "SideBySide.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/StageMetrics.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlas.h"

namespace {

using namespace engine;

// An atlas of a 256 × 256 picture: four 32 × 32 cells and a font page of 6 × 8-pixel letters
// below them, as the asset generator packs a bitmap font's page with the pictures it labels.
std::unique_ptr<TextureAtlas> makeAtlas(SDL_Renderer* renderer, std::uint32_t rgba) {
    TextureAtlasDescription description;
    for (int cell = 0; cell < 4; ++cell) {
        description.subTextures.push_back(
            {"cell" + std::to_string(cell), {cell * 32.0, 0, 32, 32}, std::nullopt});
    }
    description.subTextures.push_back({"button", {0, 32, 128, 32}, std::nullopt});
    description.subTextures.push_back({"font", {0, 64, 256, 64}, std::nullopt});
    return std::make_unique<TextureAtlas>(RootTexture::create(renderer, DecodedImage::filled(256, 128, rgba)),
                                          description);
}

// A font of the capitals and digits on a page of 6 × 8-pixel cells, 32 to a row.
std::shared_ptr<BitmapFont> makeFont(const std::shared_ptr<Texture>& page) {
    std::ostringstream xml;
    xml << R"(<font><info face="BenchFont" size="8"/><common lineHeight="9" base="7" scaleW="256" scaleH="64" pages="1"/>)"
        << R"(<pages><page id="0" file="font.png"/></pages><chars>)";
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        xml << "<char id=\"" << static_cast<int>(letters[i]) << "\" x=\"" << (i % 32) * 8 << "\" y=\""
            << (i / 32) * 9
            << "\" width=\"6\" height=\"8\" xoffset=\"0\" yoffset=\"0\" xadvance=\"7\" page=\"0\"/>";
    }
    xml << "</chars></font>";
    std::string error;
    auto font = std::make_shared<BitmapFont>(*BitmapFont::parse(xml.str(), 1.0f, &error));
    font->setPages({page});
    return font;
}

// A stage filling the GL target, with our painter and the floor's recording of the same tree.
class GlScene {
public:
    GlScene() {
        const StageMetrics metrics = computeStageMetrics(GlTarget::kWidth, GlTarget::kHeight);
        stage_ = Stage::create(static_cast<float>(metrics.designWidth), 320);
        painter_.setViewport(metrics.viewport, stage_->stageWidth(), stage_->stageHeight());
        for (const std::uint32_t colour : {0xFF8080FFu, 0x80FF80FFu, 0x8080FFFFu}) {
            atlases_.push_back(makeAtlas(target_.renderer(), colour));
        }
    }

    Stage& stage() { return *stage_; }
    const TextureAtlas& atlas(int index) const { return *atlases_[index % atlases_.size()]; }

    // Once the tree is built: records the floor, then times our frames against its frames and
    // reports them as `figure` with both draw-call counts, against the goal of 1.3.
    void measure(benchmark::State& state, const std::string& figure) {
        floor_ = std::make_unique<FloorPainter>(painter_.stageToPixels());
        stage_->renderTree(*floor_);
        oursFrame();
        const std::string calls = std::to_string(painter_.stats().drawCalls) + " (floor " +
                                  std::to_string(floor_->textures()) + ")";
        timeSideBySide(
            state, figure + ", draw calls " + calls, {1.3}, [this] { oursFrame(); },
            [this] { floorFrame(); });
        state.counters["draw_calls"] = painter_.stats().drawCalls;
        state.counters["floor_calls"] = floor_->textures();
        state.counters["quads"] = painter_.stats().quads;
        state.SetLabel(target_.rendererName());
    }

private:
    void oursFrame() {
        clear();
        painter_.begin();
        stage_->renderTree(painter_);
        painter_.end();
        target_.finish();
    }

    void floorFrame() {
        clear();
        floor_->drawRecorded(target_.renderer());
        target_.finish();
    }

    void clear() {
        SDL_SetRenderDrawColor(target_.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(target_.renderer());
    }

    GlTarget target_;
    SdlPainter painter_{target_.renderer()};
    std::shared_ptr<Stage> stage_;
    std::vector<std::unique_ptr<TextureAtlas>> atlases_;
    std::unique_ptr<FloorPainter> floor_;
};

// 2,000 sprites in a 50 × 40 grid, the atlas changing from each sprite to the next.
void BM_InterleavedAtlasSprites(benchmark::State& state) {
    GlScene scene;
    const float cellWidth = scene.stage().stageWidth() / 50.0f;
    const float cellHeight = 320.0f / 40.0f;
    for (int i = 0; i < 2000; ++i) {
        auto sprite = Image::create(scene.atlas(i).texture("cell" + std::to_string(i % 4)));
        sprite->setPosition(static_cast<float>(i % 50) * cellWidth, static_cast<float>(i / 50) * cellHeight);
        sprite->setWidth(cellWidth - 2.0f);
        sprite->setHeight(cellHeight - 2.0f);
        scene.stage().addChild(sprite);
    }
    scene.measure(state, "2,000 sprites of 3 atlases interleaved, OpenGL");
}
BENCHMARK(BM_InterleavedAtlasSprites)->Unit(benchmark::kMillisecond)->Iterations(400);

// 200 buttons, each its atlas picture with a caption in a bitmap font whose page is in the same
// atlas: one texture in view.
void BM_LabelledButtons(benchmark::State& state) {
    GlScene scene;
    const auto font = makeFont(scene.atlas(0).texture("font"));
    FontRegistry::shared().registerFont(font);
    const float cellWidth = scene.stage().stageWidth() / 10.0f;
    for (int i = 0; i < 200; ++i) {
        auto button = Button::create(scene.atlas(0).texture("button"), "SPIN " + std::to_string(i));
        button->setFontName("BenchFont");
        button->setFontSize(8.0f);
        button->setWidth(cellWidth - 4.0f);
        button->setHeight(14.0f);
        button->setPosition(static_cast<float>(i % 10) * cellWidth, static_cast<float>(i / 10) * 16.0f);
        scene.stage().addChild(button);
    }
    scene.measure(state, "200 buttons with bitmap-font labels, OpenGL");
    FontRegistry::shared().unregisterFont("BenchFont");
}
BENCHMARK(BM_LabelledButtons)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace
