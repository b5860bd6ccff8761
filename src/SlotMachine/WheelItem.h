#pragma once

#include <memory>

#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Image;
}
class ItemData;

// One copy of a symbol on one reel's strip: its picture, centred on the item's origin, and the
// pulses and chest opening of a win. The reel owns it for the whole machine visit and shows or
// hides it as the strip turns.
class WheelItem : public engine::Sprite {
public:
    static constexpr float kPulseScale = 1.2f;
    static constexpr double kPulseUpSeconds = 0.1;
    static constexpr double kPulseDownSeconds = 0.2;
    static constexpr int kMinigamePulses = 11;
    static constexpr double kChimeDelaySeconds = 0.3;
    static constexpr double kChestOpenSeconds = 2.0;
    static constexpr float kChestScale = 0.5f;

    explicit WheelItem(std::shared_ptr<ItemData> itemData);
    static std::shared_ptr<WheelItem> create(std::shared_ptr<ItemData> itemData) {
        return std::make_shared<WheelItem>(std::move(itemData));
    }

    const std::shared_ptr<ItemData>& itemData() const { return itemData_; }
    const std::shared_ptr<engine::Image>& image() const { return image_; }
    float baseScale() const { return baseScale_; }

    // Pulses when `highlight` is true; the duration is the caller's, the pulse keeps its own.
    void showHighlightBox(bool highlight, double duration);
    void highlightItem();
    void highlightItemMinigame();
    // Opens the chest for a while and returns the invisible carrier it leaves on the symbol, for
    // the play state to take away.
    std::shared_ptr<engine::Sprite> highlightItemWinOnly();

    void destroy() override;

private:
    void pulse(int remaining);
    void closeChest(const std::shared_ptr<engine::Image>& opened);

    std::shared_ptr<ItemData> itemData_;
    std::shared_ptr<engine::Image> image_;
    std::shared_ptr<engine::Image> openChest_;
    float baseScale_ = 1.0f;
    engine::Lifetime lifetime_;
};
