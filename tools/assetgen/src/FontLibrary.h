#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// The Debian font files the generator draws with, opened once per size. Holds SDL_ttf open for its lifetime.
class FontLibrary {
public:
    // Faces: "display" (the bold rounded face of titles and the Candal fonts), "sans", "sansBold", "emoji".
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face at `pixelSize`, drawn with an outline of `outline` pixels (0 for none). Throws when the face's
    // file is missing.
    TTF_Font* font(const std::string& face, int pixelSize, int outline = 0);
    static std::string pathOf(const std::string& face);

private:
    struct Closer {
        void operator()(TTF_Font* font) const;
    };
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<TTF_Font, Closer>> fonts_;
};

}  // namespace assetgen
