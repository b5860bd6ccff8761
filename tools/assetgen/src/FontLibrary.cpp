/*
 * Opens font files on first request and hands the same handle back for later requests with equal
 * face, size and outline. The library owns each handle, so callers borrow the pointer, must not
 * close it and must not keep it beyond the library's life.
 */
#include "FontLibrary.h"

#include <SDL_ttf.h>

#include <stdexcept>

namespace assetgen {

FontLibrary::FontLibrary() {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running; left to the member's own destruction,
    // they would be closed after TTF_Quit.
    fonts_.clear();
    TTF_Quit();
}

void FontLibrary::Closer::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

std::string FontLibrary::pathOf(const std::string& face) {
    if (face == "display") {
        return "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
    }
    if (face == "sans") {
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    }
    if (face == "sansBold") {
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    }
    if (face == "emoji") {
        return "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    }
    throw std::invalid_argument("unknown font face: " + face);
}

TTF_Font* FontLibrary::font(const std::string& face, int pixelSize, int outline) {
    // The outline is part of the key because it is set on the handle itself: sharing one would
    // change glyphs for its other users.
    const auto key = std::make_tuple(face, pixelSize, outline);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second.get();
    }
    const std::string path = pathOf(face);
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pixelSize);
    if (opened == nullptr) {
        throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    }
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    TTF_SetFontOutline(opened, outline);
    fonts_.emplace(key, std::unique_ptr<TTF_Font, Closer>(opened));
    return opened;
}

}  // namespace assetgen
