/*
 * Finds the font file for a face name and hands out opened fonts that the library keeps and closes
 * itself. A request runs from font() through resolve() to find(), and the first lookup by name
 * scans the search folders into files_, which later lookups reuse. Opened fonts are cached by path
 * and pixel size rather than by face, so two missing faces that end at the same fallback file
 * share one handle.
 */
#include "engine/text/DeviceFontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Applied to file stems and requested names alike, so that both sides meet: "DejaVu Sans" and
// "DejaVuSans" both become "dejavusans". The cast to unsigned char is needed because std::tolower
// is undefined for negative values, which bytes of a UTF-8 name can be.
std::string normalised(std::string_view name) {
    std::string result;
    for (const char c : name) {
        if (c != ' ' && c != '-' && c != '_') {
            result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return result;
}

bool isFontFile(const fs::path& path) {
    const std::string extension = normalised(path.extension().string());
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

}  // namespace

DeviceFontLibrary& DeviceFontLibrary::shared() {
    static DeviceFontLibrary library({"/usr/share/fonts", "/usr/local/share/fonts"});
    return library;
}

DeviceFontLibrary::DeviceFontLibrary(std::vector<std::string> searchFolders)
    : searchFolders_(std::move(searchFolders)) {
    // SDL_ttf counts its initialisations, so every library holds one of its own.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        Log::error("DeviceFont", std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
}

DeviceFontLibrary::~DeviceFontLibrary() {
    // The fonts must be closed while SDL_ttf is still running; left to the member destructors,
    // they would be closed after TTF_Quit.
    open_.clear();
    if (ttfStarted_) {
        TTF_Quit();
    }
}

void DeviceFontLibrary::FontCloser::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

const std::map<std::string, std::string>& DeviceFontLibrary::files() const {
    if (scanned_) {
        return files_;
    }
    // Set before the scan, so folders that are missing or empty are not searched again. Font files
    // added later are not noticed by this library.
    scanned_ = true;
    for (const std::string& folder : searchFolders_) {
        std::error_code error;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        // With error codes in place of exceptions, a folder that cannot be opened or walked
        // further ends its own loop, and the next folder is still tried.
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error) && isFontFile(it->path())) {
                // The first folder listed wins a name found twice.
                files_.emplace(normalised(it->path().stem().string()), it->path().string());
            }
        }
    }
    return files_;
}

std::string DeviceFontLibrary::find(std::string_view face, bool bold) const {
    const fs::path asPath(face);
    std::error_code error;
    // An absolute path that is no existing font file falls through and is looked up as a name.
    if (asPath.is_absolute() && isFontFile(asPath) && fs::is_regular_file(asPath, error)) {
        return asPath.string();
    }
    const auto& known = files();
    const std::string stem = normalised(face);
    // Bold "Verdana" tries "verdanabold", then "verdanab", then "verdana". The plain file comes
    // last, so a face without a bold file still shows in its own letters rather than in the
    // fallback's bold.
    const std::vector<std::string> candidates =
        bold ? std::vector<std::string>{stem + "bold", stem + "b", stem} : std::vector<std::string>{stem};
    for (const std::string& candidate : candidates) {
        if (const auto found = known.find(candidate); found != known.end()) {
            return found->second;
        }
    }
    return {};
}

std::string DeviceFontLibrary::resolve(std::string_view face, bool bold) const {
    std::string path = find(face, bold);
    if (path.empty()) {
        path = find(kFallbackFace, bold);
    }
    return path;
}

TTF_Font* DeviceFontLibrary::font(std::string_view face, int pixelSize, bool bold) {
    if (!ttfStarted_ || pixelSize <= 0) {
        return nullptr;
    }
    const std::string path = resolve(face, bold);
    const auto key = std::make_tuple(path, pixelSize);
    if (const auto found = open_.find(key); found != open_.end()) {
        return found->second.get();
    }
    TTF_Font* opened = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    // A failure is not cached, so the next call tries again, but reportedFaces_ limits the warning
    // to one per face whatever the size or weight.
    if (!opened) {
        if (std::find(reportedFaces_.begin(), reportedFaces_.end(), face) == reportedFaces_.end()) {
            reportedFaces_.emplace_back(face);
            Log::warning("DeviceFont", path.empty() ? "no font file draws '" + std::string(face) + "'"
                                                    : "cannot open " + path + ": " + TTF_GetError());
        }
        return nullptr;
    }
    open_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(opened));
    // The library still owns the font: callers must not close it, nor use it after the library is
    // gone.
    return opened;
}

}  // namespace engine
