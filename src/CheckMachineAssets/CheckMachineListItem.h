#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "GameConstants.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextLayout.h"

namespace engine {
class Image;
class Quad;
class TextField;
}  // namespace engine

// One row of the machine-asset list: the stretched "result_bg" face that takes the row's touches,
// and the labels and marks the two kinds of row share. The list owns its rows and destroys them
// when it closes.
class CheckMachineListItem : public engine::Sprite {
public:
    enum class AssetType { Image, Sound };

    static constexpr std::uint32_t kGreyText = 0x575757;
    static constexpr std::uint32_t kGreyLabel = 0x555555;
    static constexpr std::uint32_t kRed = 0xFF0000;
    // Pure red text reads at under 4.5:1 on the row's face; missing labels take a deeper red.
    static constexpr std::uint32_t kRedText = GameConstants::COLOR_NEGATIVE_RED;
    static constexpr std::uint32_t kGreen = 0x00FF00;
    static constexpr float kMarkSize = 20.0f;
    // Taller than the picture's own 51 points: the labels under the 38-point thumbnails then stand
    // on the face, above its bottom rim, instead of on the rim and the shadow below it.
    static constexpr float kRowHeight = 60.0f;
    static constexpr float kFaceBorder = 8.0f;
    // Paths and roles: at 8 points the small font breaks up on a 320-pixel-high screen.
    static constexpr float kPathFontSize = 11.0f;
    static constexpr float kPathLineHeight = 12.0f;

    explicit CheckMachineListItem(AssetType assetType);

    AssetType assetType() const { return assetType_; }
    const std::shared_ptr<engine::Image>& background() const { return background_; }
    float rowWidth() const;
    float rowHeight() const;
    // Where the row's lowest texts end: just above the face's bottom border.
    float textBottom() const { return rowHeight() - kFaceBorder; }

protected:
    struct Label {
        std::string text;
        std::string_view font;
        float size = 8.0f;
        std::uint32_t color = kGreyLabel;
        engine::HorizontalAlign align = engine::HorizontalAlign::Left;
    };
    // A label in a box of that size with its top left at (x, y).
    std::shared_ptr<engine::TextField> addLabel(const Label& label, float x, float y, float width,
                                                float height);
    // A found (green) or missing (red) square with its middle at (x, y).
    std::shared_ptr<engine::Quad> addMark(bool found, float x, float y);

private:
    AssetType assetType_;
    std::shared_ptr<engine::Image> background_;
};
