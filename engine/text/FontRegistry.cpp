/*
 * Keeps shared fonts in a map by face name and raises revision_ when the map changes, so callers
 * can compare a number instead of the fonts.
 */
#include "engine/text/FontRegistry.h"

namespace engine {

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

void FontRegistry::registerFont(std::shared_ptr<BitmapFont> font) {
    if (font) {
        const std::string face = font->face();
        // The key comes from the font itself. Replacing a font gives up the registry's hold on the
        // old one, which lives on only while others share it.
        fonts_[face] = std::move(font);
        ++revision_;
    }
}

void FontRegistry::unregisterFont(std::string_view face) {
    if (fonts_.erase(std::string(face)) > 0) {
        ++revision_;
    }
}

void FontRegistry::clear() {
    fonts_.clear();
    // Counts as a change even when the registry was already empty, unlike unregistering an unknown
    // face.
    ++revision_;
}

bool FontRegistry::isRegistered(std::string_view face) const {
    return fonts_.count(std::string(face)) > 0;
}

std::shared_ptr<BitmapFont> FontRegistry::font(std::string_view face) const {
    const auto it = fonts_.find(std::string(face));
    return it == fonts_.end() ? nullptr : it->second;
}

}  // namespace engine
