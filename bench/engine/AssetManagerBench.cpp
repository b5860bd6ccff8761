/*
 * Times how long AssetManager takes to load a folder of pictures and atlas descriptions. The files
 * are generated once, before timing starts, and removed when the benchmark ends. Each iteration
 * builds a new manager on a shared off-screen target and main queue, then drains that queue on the
 * benchmark thread until loading reports completion.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/image/PngEncoder.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/MainQueue.h"
#include "engine/storage/FileSystem.h"

namespace {

using namespace engine;

// A packaged set of the size the game ships: four 1024-pixel atlas pictures with their
// descriptions and forty loose 128-pixel pictures.
class PackagedSetFolder {
public:
    PackagedSetFolder() : path_(std::filesystem::temp_directory_path() / "vantorra-asset-bench") {
        // Clears what an interrupted run may have left. Nothing here creates the folder again, so
        // the file writers must make missing parent folders.
        std::filesystem::remove_all(path_);
        for (int i = 0; i < 4; ++i) {
            const std::string name = "atlas" + std::to_string(i);
            writePng(path_ / (name + ".png"), 1024, 1024);
            std::string xml = "<TextureAtlas imagePath=\"" + name + ".png\">";
            // Cuts the picture into 8 by 8 cells of 128 pixels: cell 13 lies at x 640, y 128.
            for (int j = 0; j < 64; ++j) {
                xml += "<SubTexture name=\"" + name + "_" + std::to_string(j) + "\" x=\"" +
                       std::to_string(j % 8 * 128) + "\" y=\"" + std::to_string(j / 8 * 128) +
                       "\" width=\"128\" height=\"128\"/>";
            }
            FileSystem::write(path_ / (name + ".xml"), xml + "</TextureAtlas>");
        }
        for (int i = 0; i < 40; ++i) {
            writePng(path_ / "unpacked" / ("picture" + std::to_string(i) + ".png"), 128, 128);
        }
    }
    ~PackagedSetFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    static void writePng(const std::filesystem::path& file, int width, int height) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The bytes step through all 251 values from 0 to 250 before repeating, so the
            // pictures are not one flat colour.
            pixels[i] = static_cast<std::uint8_t>(i * 7 % 251);
        }
        engine::writePng(file, RgbaPixels{width, height, pixels});
    }

    std::filesystem::path path_;
};

// From queueing the folder to the report of 1, draining the main queue as fast as a frame loop
// with nothing else to do.
void BM_LoadPackagedSet(benchmark::State& state) {
    const PackagedSetFolder folder;
    RenderTarget target = RenderTarget::offscreen(4, 4);
    MainQueue queue;
    for (auto _ : state) {
        // A new manager each time keeps one iteration from finding textures an earlier manager
        // loaded.
        AssetManager assets({target.renderer(), nullptr, nullptr, &queue, nullptr});
        assets.enqueue(folder.path());
        bool done = false;
        assets.loadQueue([&done](double ratio) { done = ratio == 1.0; });
        // The flag is a plain bool, so the progress callback has to run on this thread. An empty
        // queue yields the processor to other threads instead of spinning.
        while (!done) {
            if (queue.drain() == 0) {
                std::this_thread::yield();
            }
        }
        benchmark::DoNotOptimize(assets.texture("atlas0_5"));
    }
}
BENCHMARK(BM_LoadPackagedSet)->Unit(benchmark::kMillisecond);

}  // namespace
