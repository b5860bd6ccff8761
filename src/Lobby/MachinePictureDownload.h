#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Tower/FloorInfo.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Lifetime.h"

// The lobby's download of the tower's machine pictures that the storage folder lacks, before the
// tower is laid out. Every picture is fetched from the content server at once; progress covers
// the whole list from 0 to 1. Only when all have arrived are they written, as PNG, into the
// machine cache; a single failure ends the download without writing or finishing, so its owner
// can show the error and start a new download of the same list. Owned by the lobby; once it is
// gone (or another download replaces it) its requests are cancelled and nothing is called.
class MachinePictureDownload {
public:
    struct Handlers {
        std::function<void(double ratio)> onProgress;
        std::function<void()> onComplete;  // every picture is in the storage folder
        std::function<void()> onError;     // a request failed; nothing was written
    };

    // The relative picture paths of the floors' machines (locked floors too) that have no file in
    // the storage folder, each once, in reply order. A path that would not stay inside the
    // storage folder is left out with a log line.
    static std::vector<std::string> missingPictures(const std::vector<FloorInfo>& floors);

    MachinePictureDownload(std::vector<std::string> paths, Handlers handlers);
    ~MachinePictureDownload();
    MachinePictureDownload(const MachinePictureDownload&) = delete;
    MachinePictureDownload& operator=(const MachinePictureDownload&) = delete;

    // Sends every request; the handlers hear back later, never inside this call.
    void start();

private:
    struct Picture {
        std::string path;
        std::optional<engine::HttpRequestId> request;
        double loaded = 0.0;  // share of this picture received, 0 to 1
        std::optional<std::string> bytes;
    };

    void onPictureProgress(std::size_t index, const engine::HttpProgress& progress);
    void onPictureLoaded(std::size_t index, std::string bytes);
    void onPictureFailed(std::size_t index, const engine::HttpError& error);
    void reportProgress();
    void writePictures();
    void cancelRequests();

    std::vector<Picture> pictures_;
    Handlers handlers_;
    engine::HttpClient* http_ = nullptr;
    engine::Lifetime lifetime_;
};
