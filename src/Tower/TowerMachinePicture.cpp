/*
 * Obtains one machine's picture and hands the outcome to a single callback. The constructor arms a
 * deadline and starts either the load of the kept file or the fetch; both go through startLoad and
 * onLoaded and end in settle. Timers and loader callbacks are bound to one lifetime token, so
 * settling or cancelling silences whatever is still pending. A kept file that yields no picture
 * leads on to the fetch.
 */
#include "Tower/TowerMachinePicture.h"

#include <limits>

#include "GameConstants.h"
#include "common/GameServices.h"
#include "common/QuillmoorAssetManager.h"
#include "engine/animation/BoundCallback.h"
#include "engine/net/Url.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SafePath.h"

namespace {

constexpr std::string_view LOG_PREFIX = "TowerMachine";
constexpr const char* PICTURE_NAME = "lobby-hd";
constexpr double kMachinePictureScale = 2;  // machine files exist in high definition only

// The loader keeps what it fetches under the machine's folder; an id it cannot name keeps nothing.
QuillmoorAssetManager::OpenMachineId folderOf(std::int64_t machineId) {
    // Ids outside 1 to 2147483647 become 0, so 2147483648 is not narrowed to a negative folder id.
    const bool nameable = machineId > 0 && machineId <= std::numeric_limits<std::int32_t>::max() &&
                          engine::isPlainName(std::to_string(machineId));
    const auto id = nameable ? static_cast<std::int32_t>(machineId) : 0;
    // The id is a local, so the closure has to copy it.
    return [id] { return id; };
}

}  // namespace

TowerMachinePicture::TowerMachinePicture(const MachineInfo& machine, Settled onSettled)
    : machine_(machine), onSettled_(std::move(onSettled)) {
    // Without a storage folder keptFile_ stays empty, which sends the constructor straight to
    // fetch.
    if (!GameServices::storageFolder().empty()) {
        keptFile_ = engine::safeJoin(GameServices::storageFolder(), machine_.lobbyImage);
    }
    // The time counts from construction and covers the kept file's load and a later fetch
    // together; falling back to the fetch does not extend it.
    GameServices::juggler().delayedCall(lifetime_.token(), waitLimitSeconds(), [this] {
        engine::Log::warning(LOG_PREFIX, "no picture for machine " + std::to_string(machine_.machineId) +
                                             " in time; it keeps its stand-in");
        // An answer after this is neither shown nor kept.
        loader_->purge();
        settle(nullptr);
    });
    if (keptFile_ && engine::FileSystem::isFile(*keptFile_)) {
        loadKept(*keptFile_);
    } else {
        fetch();
    }
}

// Defined here because destroying loader_ needs the complete QuillmoorAssetManager, which the
// header only declares.
TowerMachinePicture::~TowerMachinePicture() = default;

double TowerMachinePicture::waitLimitSeconds() {
    constexpr std::int64_t kClientDeadline = 30;
    const auto deadline = GameServices::settings().integer("REQUEST_DEADLINE_SECONDS", kClientDeadline);
    // A deadline of 10 gives 15 seconds; 0 or a negative one falls back to 30 and gives 35.
    return static_cast<double>(deadline > 0 ? deadline : kClientDeadline) + kDeadlineMarginSeconds;
}

void TowerMachinePicture::loadKept(const std::filesystem::path& kept) {
    loader_ =
        std::make_unique<QuillmoorAssetManager>(kMachinePictureScale, false, folderOf(machine_.machineId));
    loader_->enqueueFile(kept);
    startLoad(true);
}

void TowerMachinePicture::fetch() {
    loader_ =
        std::make_unique<QuillmoorAssetManager>(kMachinePictureScale, false, folderOf(machine_.machineId));
    loader_->enqueueAddress(engine::joinUrl(GameConstants::STATIC_ROOT(), machine_.lobbyImage));
    startLoad(false);
}

void TowerMachinePicture::startLoad(bool fromStorage) {
    loader_->loadQueue(engine::boundTo(lifetime_.token(),
                                       [this, fromStorage](double ratio) {
                                           // Ratios below 1 only report progress; the textures are
                                           // asked for at the end.
                                           if (ratio >= 1) {
                                               onLoaded(fromStorage);
                                           }
                                       }),
                       engine::boundTo(lifetime_.token(), [this] { settle(nullptr); }));
}

void TowerMachinePicture::onLoaded(bool fromStorage) {
    const auto pictures = loader_->getTextures(PICTURE_NAME);
    if (!pictures.empty()) {
        settle(pictures.front());
        return;
    }
    // The second attempt runs with fromStorage false, so a fetched picture that yields nothing
    // ends in settle instead of looping.
    if (fromStorage && keptFile_) {
        engine::Log::debug(LOG_PREFIX, "the kept picture of machine " + std::to_string(machine_.machineId) +
                                           " does not decode; fetching it again");
        (void)engine::FileSystem::remove(*keptFile_);  // a file that stays is fetched over next time
        // The loader that called us is still on the stack: the fetch starts next frame.
        GameServices::juggler().delayedCall(lifetime_.token(), 0.0, [this] { fetch(); });
        return;
    }
    settle(nullptr);
}

void TowerMachinePicture::settle(std::shared_ptr<engine::Texture> picture) {
    // The first outcome wins; a later one finds the callback gone.
    if (!onSettled_) {
        return;
    }
    // Moving the callback into a local empties onSettled_ before the call, so the callback cannot
    // be run twice, and it stays alive even if it destroys this object.
    const auto done = std::exchange(onSettled_, nullptr);
    lifetime_.invalidate();  // the deadline and any late load are over
    done(std::move(picture));
}

void TowerMachinePicture::cancel() {
    onSettled_ = nullptr;
    lifetime_.invalidate();
    if (loader_) {
        loader_->purge();
    }
}
