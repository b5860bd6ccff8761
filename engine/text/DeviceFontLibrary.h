#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// TrueType faces for device-font text, found by name among the font files below a few folders:
// "Verdana" or "DejaVu Sans" matches a file named after the face (letter case, blanks, dashes
// and underscores ignored), and a bold face its "-Bold" twin. A face that is not installed is
// drawn in DejaVu Sans, so a phone's system face still shows on this machine. A path to a font
// file names that file. Opened fonts stay open for the library's life, one per face and size.
class DeviceFontLibrary {
public:
    static constexpr const char* kFallbackFace = "DejaVu Sans";

    // The library device text uses unless given another; searches the system's font folders.
    static DeviceFontLibrary& shared();

    explicit DeviceFontLibrary(std::vector<std::string> searchFolders);
    ~DeviceFontLibrary();
    DeviceFontLibrary(const DeviceFontLibrary&) = delete;
    DeviceFontLibrary& operator=(const DeviceFontLibrary&) = delete;

    // The file that draws the face: its own, else the fallback's; empty when neither is found.
    std::string resolve(std::string_view face, bool bold) const;
    // The face opened at a size in pixels; null (with a warning, once per face) when no file
    // can be opened.
    TTF_Font* font(std::string_view face, int pixelSize, bool bold);

private:
    struct FontCloser {
        void operator()(TTF_Font* font) const;
    };

    const std::map<std::string, std::string>& files() const;
    std::string find(std::string_view face, bool bold) const;

    std::vector<std::string> searchFolders_;
    bool ttfStarted_ = false;
    mutable bool scanned_ = false;
    mutable std::map<std::string, std::string> files_;  // normalised file stem → path
    std::map<std::tuple<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> open_;
    std::vector<std::string> reportedFaces_;
};

}  // namespace engine
