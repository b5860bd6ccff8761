#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "Random.h"
#include "TextPainter.h"

namespace assetgen {

// What a drawing routine may use besides its canvas: the palette, text and a generator seeded by the picture.
class DrawContext {
public:
    DrawContext(const nlohmann::json& palette, TextPainter& text, const std::string& pictureName)
        : palette_(palette), text_(text), random_(Random::fromName(pictureName)), pictureName_(pictureName) {}

    // A palette entry by name, or a "#rrggbb" text.
    Color color(const std::string& nameOrHex) const;
    // params[key] as a colour, or `fallback` (a palette name or hex) when absent.
    Color color(const nlohmann::json& params, const std::string& key, const std::string& fallback) const;
    TextPainter& text() { return text_; }
    Random& random() { return random_; }
    const std::string& pictureName() const { return pictureName_; }

private:
    const nlohmann::json& palette_;
    TextPainter& text_;
    Random random_;
    std::string pictureName_;
};

using Recipe = std::function<void(Canvas&, const nlohmann::json& params, DrawContext&)>;

// Drawing routines by the names the asset descriptions use.
class RecipeBook {
public:
    // Every routine of the generator.
    static const RecipeBook& standard();

    void add(const std::string& name, Recipe recipe);
    // Throws std::out_of_range naming the unknown recipe.
    const Recipe& find(const std::string& name) const;
    bool has(const std::string& name) const { return recipes_.count(name) > 0; }

private:
    std::map<std::string, Recipe> recipes_;
};

void addUiRecipes(RecipeBook& book);
void addIconRecipes(RecipeBook& book);
void addGameRecipes(RecipeBook& book);
void addTowerRecipes(RecipeBook& book);
void addBuilderRecipes(RecipeBook& book);
void addMachineRecipes(RecipeBook& book);

}  // namespace assetgen

namespace assetgen {

// A house icon (home, plus, close, ...) drawn in `color` inside the box; throws on an unknown glyph.
void drawGlyph(Canvas& canvas, const std::string& glyph, Bounds box, Color color);

}  // namespace assetgen
