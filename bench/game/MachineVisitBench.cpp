#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/MachineSoundFile.h"
#include "engine/assets/AssetManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/MainQueue.h"
#include "engine/storage/FileSystem.h"
#include "support/RatioReport.h"

// A visit to machine 1 of the generated content (build-bench/content/ios-tessolin/1): its atlas
// picture and description, its puzzle picture and its sounds, loaded the way the machine's loader
// does it, against decoding the same files directly. The first visit fetches them from a loopback
// server into a fresh storage folder; the second reads the copies that visit kept.
namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 9;
const std::vector<std::string> kPictures = {"spritesheet-hd.png", "puzzle-hd.png"};
constexpr const char* kDescription = "spritesheet-hd.xml";

std::filesystem::path machineFolder() {
    const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return build / "content" / "ios-tessolin" / "1";
}

std::vector<std::string> soundNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "sounds")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The machine's files on a loopback server, as the content server has them.
class LoopbackContent {
public:
    explicit LoopbackContent(const std::filesystem::path& folder) {
        // As the development server and a content server do: with Nagle's algorithm on, a reply's
        // body waits behind its header for the client's delayed acknowledgement (about 40 ms).
        server_.set_tcp_nodelay(true);
        server_.set_mount_point("/1", folder.string());
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackContent() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/1/"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

struct World {
    MainQueue queue;
    RenderTarget target = RenderTarget::offscreen(4, 4);
    AudioDevice audio{queue};
    CurlHttpClient http{queue, "vantorra-bench"};
    std::filesystem::path folder = machineFolder();
    std::vector<std::string> sounds = soundNames(folder);
};

void loadToTheEnd(World& world, AssetManager& assets) {
    bool done = false;
    assets.loadQueue([&done](double ratio) { done = ratio == 1.0; });
    while (!done) {
        if (world.queue.drain() == 0) {
            std::this_thread::yield();
        }
    }
}

AssetManager machineLoader(World& world) {
    AssetManager::Options options;
    options.textureScale = 2.0f;
    return AssetManager({world.target.renderer(), &world.audio, &world.http, &world.queue, nullptr}, options);
}

// What the machine's loader queues on a first visit: every file from the server, kept below `kept`.
void firstVisit(World& world, const std::string& root, const std::filesystem::path& kept) {
    auto assets = machineLoader(world);
    assets.setCacheTarget(AssetManager::CacheTarget{kept, false});
    for (const auto& picture : kPictures) {
        assets.enqueueUrl(root + picture);
    }
    assets.enqueueUrl(root + kDescription);
    for (const auto& name : world.sounds) {
        const auto sound = MachineSoundFile::fromServerName(name);
        assets.enqueueSoundUrl(root + sound->serverPath(), sound->soundName(), sound->keptName());
    }
    loadToTheEnd(world, assets);
    if (!assets.texture("bg")) {
        std::fprintf(stderr, "first visit: the atlas did not load\n");
        std::abort();
    }
}

// What it queues on a later one: the copies kept in the storage folder.
void secondVisit(World& world, const std::filesystem::path& kept) {
    auto assets = machineLoader(world);
    for (const auto& picture : kPictures) {
        assets.enqueue(kept / picture);
    }
    assets.enqueue(kept / kDescription);
    for (const auto& name : world.sounds) {
        const auto sound = MachineSoundFile::fromServerName(name);
        assets.enqueueSoundFile(kept / *sound->keptName(), sound->soundName());
    }
    loadToTheEnd(world, assets);
    if (!assets.texture("bg") ||
        !assets.sound(world.sounds.front().substr(0, world.sounds.front().size() - 4))) {
        std::fprintf(stderr, "second visit: the files did not load\n");
        std::abort();
    }
}

void decodePicture(const std::string& bytes) {
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
}

void decodeSound(const std::string& bytes) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    benchmark::DoNotOptimize(chunk);
    Mix_FreeChunk(chunk);
}

// The floor of both: each file's bytes, got by `read`, decoded with SDL_image or SDL_mixer.
template <typename Read>
void decodeDirectly(const World& world, Read read) {
    for (const auto& picture : kPictures) {
        decodePicture(read(picture));
    }
    benchmark::DoNotOptimize(read(kDescription));
    for (const auto& name : world.sounds) {
        decodeSound(read("sounds/" + name));
    }
}

void BM_MachineVisits(benchmark::State& state) {
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    World world;
    const LoopbackContent content(world.folder);
    const auto storage = std::filesystem::temp_directory_path() / "vantorra-machine-visit-bench";
    std::vector<double> firstMs, firstFloorMs, secondMs, secondFloorMs;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            std::filesystem::remove_all(storage);
            const auto kept = storage / "1";
            auto start = Clock::now();
            firstVisit(world, content.root(), kept);
            firstMs.push_back(msSince(start));

            start = Clock::now();
            httplib::Client client("127.0.0.1", content.port());
            decodeDirectly(world,
                           [&client](const std::string& file) { return client.Get("/1/" + file)->body; });
            firstFloorMs.push_back(msSince(start));

            start = Clock::now();
            secondVisit(world, kept);
            secondMs.push_back(msSince(start));

            start = Clock::now();
            decodeDirectly(world, [&world](const std::string& file) {
                return FileSystem::read(world.folder / file).value_or(std::string());
            });
            secondFloorMs.push_back(msSince(start));
        }
    }
    std::filesystem::remove_all(storage);
    bench::printRatio("second visit to a machine (files from the storage folder)", bench::median(secondMs),
                      bench::median(secondFloorMs), "ms", {1.3});
    bench::printRatio("first visit to a machine (loopback download + decode)", bench::median(firstMs),
                      bench::median(firstFloorMs), "ms", {1.5});
}
BENCHMARK(BM_MachineVisits)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
