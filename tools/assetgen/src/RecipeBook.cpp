/*
 * Resolves colours for the drawing routines and keeps those routines by name. Lookups that fail
 * throw with the name in the message, so a typing error in an asset description is easy to trace.
 */
#include "RecipeBook.h"

#include <stdexcept>

namespace assetgen {

Color DrawContext::color(const std::string& nameOrHex) const {
    // A leading '#' marks a hex text; anything else, even an empty text, is looked up in the
    // palette.
    if (!nameOrHex.empty() && nameOrHex[0] == '#') {
        return Color::parse(nameOrHex);
    }
    const auto found = palette_.find(nameOrHex);
    if (found == palette_.end()) {
        throw std::out_of_range("no palette colour named " + nameOrHex + " (in " + pictureName_ + ")");
    }
    return Color::parse(found->get<std::string>());
}

Color DrawContext::color(const nlohmann::json& params, const std::string& key,
                         const std::string& fallback) const {
    return color(params.value(key, fallback));
}

const RecipeBook& RecipeBook::standard() {
    // Built on the first call and shared by all later ones; C++ makes this initialisation
    // thread-safe.
    static const RecipeBook book = [] {
        RecipeBook b;
        addUiRecipes(b);
        addIconRecipes(b);
        addGameRecipes(b);
        addTowerRecipes(b);
        addBuilderRecipes(b);
        addMachineRecipes(b);
        return b;
    }();
    return book;
}

void RecipeBook::add(const std::string& name, Recipe recipe) {
    // emplace leaves an existing entry alone, so a second routine under the same name is reported
    // instead of silently ignored.
    if (!recipes_.emplace(name, std::move(recipe)).second) {
        throw std::logic_error("recipe added twice: " + name);
    }
}

const Recipe& RecipeBook::find(const std::string& name) const {
    const auto found = recipes_.find(name);
    if (found == recipes_.end()) {
        throw std::out_of_range("unknown recipe: " + name);
    }
    return found->second;
}

}  // namespace assetgen
