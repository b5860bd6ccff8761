// A small engine demo: a letterboxed stage with
// an atlas, a clipped reel strip, a nine-slice panel, a movie clip and a particle fountain, all
// drawn from pictures painted at start, so it needs no files. It runs in a window or headless
// and can leave a screenshot behind.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/NineSliceImage.h"
#include "engine/display/ParticleEmitter.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Log.h"
#include "engine/textures/RootTexture.h"
#include "engine/textures/TextureAtlas.h"

namespace {

using namespace engine;

// Side of one atlas cell in pixels; the whole atlas picture is 128 by 32.
constexpr int kCell = 32;

// With y growing downwards, 270 degrees points up while gravity pulls back down. A drop launched
// at 190 against 330 stops rising after about 0.58 seconds, well inside its life of 1.1 seconds.
constexpr const char* kFountainXml = R"(<particleEmitterConfig>
  <sourcePositionVariance x="4" y="0"/>
  <speed value="190"/><speedVariance value="25"/>
  <particleLifeSpan value="1.1"/><particleLifespanVariance value="0.2"/>
  <angle value="270"/><angleVariance value="9"/>
  <gravity x="0" y="330"/>
  <startColor red="0.55" green="0.8" blue="1" alpha="0.85"/>
  <finishColor red="0.2" green="0.45" blue="0.95" alpha="0"/>
  <startParticleSize value="9"/><startParticleSizeVariance value="3"/>
  <finishParticleSize value="4"/>
  <maxParticles value="160"/>
  <blendFuncSource value="770"/><blendFuncDestination value="771"/>
</particleEmitterConfig>)";

// A picture whose every pixel comes from `colorAt(x, y)` as 0xRRGGBBAA.
DecodedImage paint(int width, int height, const std::function<std::uint32_t(int, int)>& colorAt) {
    DecodedImage image = DecodedImage::filled(width, height, 0);
    SDL_Surface* surface = image.surface();
    for (int y = 0; y < height; ++y) {
        // Rows are found by pitch, since a surface may pad them beyond width * 4 bytes.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colorAt(x, y);
            // Writing single bytes gives the order red, green, blue, alpha on any processor:
            // 0xD9B45AFF is stored as D9, B4, 5A, FF. The surface must therefore have four bytes
            // per pixel in that order.
            row[x * 4 + 0] = c >> 24;
            row[x * 4 + 1] = (c >> 16) & 0xFF;
            row[x * 4 + 2] = (c >> 8) & 0xFF;
            row[x * 4 + 3] = c & 0xFF;
        }
    }
    return image;
}

// A round dot of the colour, shaded darker towards its rim, with a soft edge.
std::uint32_t dot(double dx, double dy, double radius, std::uint32_t rgb) {
    // Distance as a share of the radius: 0 at the centre, 1 at the rim, more outside.
    const double d = std::hypot(dx, dy) / radius;
    // This is the depth inside the rim in pixels, cut to 0..1, so only the outermost pixel fades.
    // With radius 14, a point 13.5 from the centre gets 0.5, and everything past the rim is clear.
    const double alpha = std::clamp((1.0 - d) * radius, 0.0, 1.0);
    // Falls from 1 at the centre to 0.65 at the rim. It would turn negative beyond about 2.86
    // radii, which the unsigned cast cannot take; the pictures here reach less than 1.6 radii at
    // their corners.
    const double shade = 1.0 - 0.35 * d;
    const auto channel = [&](int shift) {
        return static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * shade);
    };
    return channel(16) << 24 | channel(8) << 16 | channel(0) << 8 | static_cast<std::uint32_t>(alpha * 255);
}

// Four cells: three reel symbols and a framed panel for nine-slicing.
std::shared_ptr<TextureAtlas> paintAtlas(SDL_Renderer* renderer) {
    const std::uint32_t symbolColors[3] = {0xF5C542, 0xE0413A, 0x3AC46B};
    const DecodedImage picture = paint(kCell * 4, kCell, [&](int x, int y) -> std::uint32_t {
        const int cell = x / kCell;
        // Measured from pixel centres, so a cell runs from -15.5 to 15.5 and its middle lies
        // between pixels 15 and 16.
        const double cx = x % kCell + 0.5 - kCell / 2.0;
        const double cy = y + 0.5 - kCell / 2.0;
        if (cell < 3) {
            return dot(cx, cy, kCell / 2.0 - 2, symbolColors[cell]);
        }
        // True for pixels 0 to 5 and 26 to 31 on either axis, a frame 6 pixels wide. The
        // nine-slice grid in buildScene has to match this width, or the frame would stretch with
        // the panel.
        const bool border = std::abs(cx) > kCell / 2.0 - 6 || std::abs(cy) > kCell / 2.0 - 6;
        return border ? 0xD9B45AFF : 0x2B1E4CE6;
    });
    TextureAtlasDescription description;
    for (int cell = 0; cell < 4; ++cell) {
        const std::string name = cell < 3 ? "symbol" + std::to_string(cell + 1) : "panel";
        description.subTextures.push_back({name, {cell * double(kCell), 0, kCell, kCell}, std::nullopt});
    }
    return std::make_shared<TextureAtlas>(RootTexture::create(renderer, picture), description);
}

// Keeps a per-frame listener alive as long as the scene.
struct DemoScene {
    std::vector<Subscription> subscriptions;
};

// Children added later are drawn over earlier ones, so the order here is the depth order. The
// listeners hold plain pointers to their strips and coins, which must stay on the stage while the
// subscriptions last.
void buildScene(Application& app, DemoScene& scene) {
    const auto& stage = app.stage();
    const float width = stage->stageWidth();
    const auto atlas = paintAtlas(app.target().renderer());

    auto sky = Quad::create(width, 320, 0x2F5F9A);
    sky->setVertexColor(Quad::BottomLeft, 0xF0C48A);
    sky->setVertexColor(Quad::BottomRight, 0xF0C48A);
    stage->addChild(sky);

    auto panel = NineSliceImage::create(atlas->texture("panel"), {6, 6, 20, 20});
    panel->setSize(236, 176);
    // 118 is half the panel's width, which centres it. The clip window, 200 wide and centred too,
    // leaves 18 units of panel on each side.
    panel->setPosition(width / 2 - 118, 40);
    stage->addChild(panel);

    // Three reels behind a clip window, scrolling at different speeds.
    auto window = Sprite::create();
    window->setPosition(width / 2 - 100, 62);
    // The height of 132 shows exactly two symbol steps of 66.
    window->setClipRect(Rectangle{0, 0, 200, 132});
    stage->addChild(window);
    for (int reel = 0; reel < 3; ++reel) {
        auto strip = Sprite::create();
        strip->setX(static_cast<float>(reel) * 70 + 4);
        for (int i = 0; i < 12; ++i) {
            // The pictures repeat every three symbols, and each reel starts one further on, so
            // neighbouring reels never line up on the same picture.
            auto symbol = Image::create(atlas->texture("symbol" + std::to_string((i + reel) % 3 + 1)));
            symbol->setScale(1.8f);
            symbol->setY(static_cast<float>(i) * 66);
            strip->addChild(symbol);
        }
        window->addChild(strip);
        const float speed = 240.0f + reel * 90.0f;
        scene.subscriptions.push_back(strip->addEventListener<EnterFrameEvent>(
            Event::ENTER_FRAME, [strip = strip.get(), speed](EnterFrameEvent& event) {
                // The strip moves up and wraps after 396 units. Six symbols are two full rounds of
                // the three pictures, so the jump does not show. Even at the wrap the window needs
                // only 396 + 132 = 528 of the strip's 792 units. Scaling by the passed time keeps
                // the speed independent of the frame rate.
                strip->setY(
                    std::fmod(strip->y() - speed * static_cast<float>(event.passedTime()), 66.0f * 6));
            }));
    }

    // A symbol cycling through the three pictures, and coins turning about their centres.
    auto blinking = MovieClip::create(atlas->textures("symbol"), 4);
    blinking->setPosition(40, 40);
    blinking->setScale(1.5f);
    blinking->play();
    stage->addChild(blinking);
    // The juggler moves the clip and the fountain on, while reels and coins move through their own
    // frame listeners.
    app.juggler().addWeak(blinking);
    for (int i = 0; i < 3; ++i) {
        auto coin = Image::create(atlas->texture("symbol1"));
        // The pivot is given in unscaled picture units, so the coin turns in place and its
        // position names its centre.
        coin->setPivot(kCell / 2.0f, kCell / 2.0f);
        coin->setPosition(width - 40, 60 + static_cast<float>(i) * 50);
        // Stretched in one direction only, because a turning round dot would look as if it stood
        // still.
        coin->setScaleX(1.4f);
        coin->setTint(i == 1 ? 0xFFB0B0 : 0xFFFFFF);
        coin->setAlpha(1.0f - static_cast<float>(i) * 0.3f);
        stage->addChild(coin);
        scene.subscriptions.push_back(coin->addEventListener<EnterFrameEvent>(
            Event::ENTER_FRAME, [coin = coin.get(), i](EnterFrameEvent& event) {
                coin->setRotation(coin->rotation() +
                                  (60.0f + 40.0f * i) * static_cast<float>(event.passedTime()));
            }));
    }

    // Pixel indices run from 0 to 15, so 7.5 is the middle. The dot is white to let the particle
    // colours show through as they are.
    const DecodedImage drop =
        paint(16, 16, [](int x, int y) { return dot(x - 7.5, y - 7.5, 7.5, 0xFFFFFF); });
    auto fountain =
        ParticleEmitter::fromXml(kFountainXml, RootTexture::create(app.target().renderer(), drop));
    fountain->setPosition(60, 300);
    stage->addChild(fountain);
    app.juggler().addWeak(fountain);
    fountain->start();

    app.debugOverlay().setVisible(true);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const LaunchOptions launch = parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (launch.help) {
            std::printf("usage: vantorra [options]\n%s", LaunchOptions::usage());
            return 0;
        }
        ApplicationOptions options;
        options.title = "Engine demo";
        options.headless = launch.headless;
        // A size missing from the command line keeps the default already in `options`.
        options.windowWidth = launch.windowWidth.value_or(options.windowWidth);
        options.windowHeight = launch.windowHeight.value_or(options.windowHeight);
        Application app(options);
        Log::debug("Vantorra", "stage " + std::to_string(app.metrics().designWidth) +
                                   " x 320, content scale " +
                                   std::to_string(app.metrics().contentScaleFactor));
        // Declared after `app`, so it is destroyed first and the subscriptions end while the stage
        // still exists.
        DemoScene scene;
        buildScene(app, scene);

        // A time limit runs the loop for that long, with or without a screenshot. A screenshot
        // alone skips the loop and captures the scene as built. With neither, the demo runs until
        // it is closed.
        if (launch.afterSeconds) {
            app.runFor(*launch.afterSeconds);
        } else if (!launch.screenshotPath) {
            app.run();
        }
        if (launch.screenshotPath) {
            app.captureFrame().savePng(*launch.screenshotPath);
            Log::debug("Vantorra", "screenshot written to " + *launch.screenshotPath);
        }
        return 0;
    } catch (const LaunchOptionsError& error) {
        std::fprintf(stderr, "vantorra: %s\nusage: vantorra [options]\n%s", error.what(),
                     LaunchOptions::usage());
        // Scripts can tell a bad command line, 2, from a failure while starting or running, 1.
        return 2;
    } catch (const std::exception& error) {
        Log::error("Vantorra", error.what());
        return 1;
    }
}
