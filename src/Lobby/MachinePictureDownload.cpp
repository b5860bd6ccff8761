/*
 * Fetches a list of pictures in parallel and holds their bytes in memory until the last one is in,
 * then writes them out as PNG files. Each request's callbacks carry the picture's index, so
 * replies may arrive in any order. The last arrival or the first failure ends the run: the
 * lifetime is invalidated, and the owner's handler is called as the final step because it may
 * destroy this object.
 */
#include "Lobby/MachinePictureDownload.h"

#include <algorithm>
#include <span>

#include "GameConstants.h"
#include "common/GameServices.h"
#include "engine/image/PngEncoder.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SafePath.h"
#include "engine/textures/DecodedImage.h"

namespace {

constexpr std::string_view kLogPrefix = "LobbyState";

// Gives nothing for a path that would leave the storage folder. The search for missing files and
// the writing both go through here, so they agree on each file's place.
std::optional<std::filesystem::path> cacheFile(const std::string& path) {
    return engine::safeJoin(GameServices::storageFolder(), path);
}

}  // namespace

std::vector<std::string> MachinePictureDownload::missingPictures(const std::vector<FloorInfo>& floors) {
    std::vector<std::string> missing;
    for (const FloorInfo& floor : floors) {
        if (!floor.machines()) {
            continue;
        }
        for (const MachineInfo& machine : *floor.machines()) {
            const auto file = cacheFile(machine.lobbyImage);
            if (!file) {
                engine::Log::error(kLogPrefix, "the machine picture path '" + machine.lobbyImage +
                                                   "' would leave the storage folder; it is not fetched");
            } else if (!engine::FileSystem::exists(*file) &&
                       std::find(missing.begin(), missing.end(), machine.lobbyImage) == missing.end()) {
                // Searching the list itself keeps the reply order: a, b, a becomes a, b.
                missing.push_back(machine.lobbyImage);
            }
        }
    }
    return missing;
}

MachinePictureDownload::MachinePictureDownload(std::vector<std::string> paths, Handlers handlers)
    : handlers_(std::move(handlers)), http_(GameServices::assets().http) {
    // The list does not grow after this, so the indexes held by the callbacks stay valid.
    for (std::string& path : paths) {
        pictures_.push_back(
            {.path = std::move(path), .request = std::nullopt, .loaded = 0.0, .bytes = std::nullopt});
    }
}

MachinePictureDownload::~MachinePictureDownload() {
    cancelRequests();
}

void MachinePictureDownload::start() {
    const engine::OwnerToken owner = lifetime_.token();
    if (!http_) {
        engine::Log::error(kLogPrefix, "no HTTP client to fetch the machine pictures with");
        // Delayed even by zero seconds, so that onError is not called from inside start. Index 0
        // may not exist when the list is empty, which is why onPictureFailed checks it.
        GameServices::juggler().delayedCall(owner, 0.0, [this] {
            onPictureFailed(0, {0, "no HTTP client"});
        });
        return;
    }
    // With an empty list nothing is sent, and so no handler is called from here.
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        const std::string url = GameConstants::STATIC_ROOT() + pictures_[i].path;
        pictures_[i].request = http_->get(
            url, owner, [this, i](std::string bytes) { onPictureLoaded(i, std::move(bytes)); },
            [this, i](const engine::HttpError& error) { onPictureFailed(i, error); },
            [this, i](const engine::HttpProgress& progress) { onPictureProgress(i, progress); });
    }
}

void MachinePictureDownload::onPictureProgress(std::size_t index, const engine::HttpProgress& progress) {
    // Without a known, positive size there is no share to compute, and the picture counts as 0
    // until it has arrived whole.
    if (progress.bytesExpected && *progress.bytesExpected > 0) {
        pictures_[index].loaded = std::min(
            1.0, static_cast<double>(progress.bytesLoaded) / static_cast<double>(*progress.bytesExpected));
        reportProgress();
    }
}

void MachinePictureDownload::onPictureLoaded(std::size_t index, std::string bytes) {
    Picture& picture = pictures_[index];
    picture.request.reset();
    picture.loaded = 1.0;
    picture.bytes = std::move(bytes);
    reportProgress();
    // Tests the bytes rather than the share, since progress can reach 1.0 before the bytes are
    // handed over.
    const bool allIn = std::all_of(pictures_.begin(), pictures_.end(),
                                   [](const Picture& each) { return each.bytes.has_value(); });
    if (allIn) {
        writePictures();
        lifetime_.invalidate();
        // The owner may let go of this download from the handler: nothing may follow the call.
        const auto onComplete = handlers_.onComplete;
        if (onComplete) {
            onComplete();
        }
    }
}

void MachinePictureDownload::onPictureFailed(std::size_t index, const engine::HttpError& error) {
    if (index < pictures_.size()) {
        // The failed request is already over; clearing it keeps cancelRequests from cancelling it.
        pictures_[index].request.reset();
        engine::Log::debug(kLogPrefix, "the machine picture " + pictures_[index].path +
                                           " could not be fetched: " + error.message);
    }
    // One failure ends the download: what is still on its way is of no use any more.
    cancelRequests();
    lifetime_.invalidate();
    // A copy, because the handler may destroy this object and handlers_ with it.
    const auto onError = handlers_.onError;
    if (onError) {
        onError();
    }
}

// Each picture weighs the same whatever its size: shares of 1, 1, 0.5 and 0 give 0.625.
void MachinePictureDownload::reportProgress() {
    double loaded = 0.0;
    for (const Picture& picture : pictures_) {
        loaded += picture.loaded;
    }
    if (handlers_.onProgress && !pictures_.empty()) {
        handlers_.onProgress(loaded / static_cast<double>(pictures_.size()));
    }
}

// A picture that does not decode is left unwritten: the tower fetches it again itself, and a
// broken file on the server must not keep the player out of the lobby.
void MachinePictureDownload::writePictures() {
    // Needs the bytes of every picture, so it runs only after the check in onPictureLoaded.
    for (const Picture& picture : pictures_) {
        const auto file = cacheFile(picture.path);
        if (!file) {
            continue;
        }
        std::optional<std::string> png;
        // Caught for each picture separately, so one that does not decode leaves the others to be
        // written.
        try {
            const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(picture.bytes->data()),
                                         picture.bytes->size());
            png = engine::encodePng(engine::DecodedImage::fromBytes(bytes).surface());
        } catch (const engine::ImageDecodeError& error) {
            engine::Log::error(kLogPrefix,
                               "the machine picture " + picture.path + " does not decode: " + error.what());
        }
        if (!png) {
            continue;
        }
        engine::FileSystem::remove(*file);
        // A failed write is only logged; the remaining pictures are still tried and onComplete
        // still follows.
        if (const auto status = engine::FileSystem::write(*file, *png); !status.ok()) {
            engine::Log::error(kLogPrefix,
                               "could not keep the machine picture " + picture.path + ": " + status.error);
        }
    }
}

void MachinePictureDownload::cancelRequests() {
    for (Picture& picture : pictures_) {
        if (picture.request && http_) {
            http_->cancel(*picture.request);
        }
        // Clearing the id makes a repeated call harmless, as when the destructor runs after a
        // failure.
        picture.request.reset();
    }
}
