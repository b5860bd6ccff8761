#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/geom/Point.h"

class ISlotMachine;
class ItemData;
class Wheel;
class WheelItem;

// The reel window of the play screen: three reels in a frame that clips them, the layer the
// winning pay lines are shown in, and the grid positions 1 to 9 (reel by reel, top to bottom)
// turned into symbols for pulses, sounds and the collection chest. The play state builds it once
// the machine's pictures are loaded and owns it until it leaves the machine; the window tells it
// when the third reel has settled.
class WheelManager : public engine::Sprite {
public:
    static constexpr int kWheelCount = 3;
    static constexpr float kWheelPitch = 80.0f;
    static constexpr double kWheelStartInterval = 0.15;
    static constexpr std::uint32_t kBackingColor = 0xFFFFFF;
    static constexpr std::uint32_t kDividerColor = 0x000000;

    explicit WheelManager(const std::vector<std::shared_ptr<ItemData>>& items);
    // Null for a symbol list the reels cannot show (see refusalFor); the play state then takes
    // the failed-load road.
    static std::shared_ptr<WheelManager> create(const std::vector<std::shared_ptr<ItemData>>& items);
    // Why a machine's symbol list cannot make reels, or none when it can.
    static std::optional<std::string> refusalFor(const std::vector<std::shared_ptr<ItemData>>& items);

    std::weak_ptr<ISlotMachine> delegate;
    // The winning pay lines go in here, beneath the symbols and inside the clip.
    const std::shared_ptr<engine::Sprite>& lineLayer() const { return lineLayer_; }
    const std::array<std::shared_ptr<Wheel>, kWheelCount>& wheels() const { return wheels_; }

    // Reel i starts i × 0.15 s after the call.
    void spinWheels();
    // Each reel's top, middle and bottom stop symbol ids.
    void setStopItems(int top1, int middle1, int bottom1, int top2, int middle2, int bottom2, int top3,
                      int middle3, int bottom3);
    // After a failed spin: a layout of the machine's own symbols, so the reels still come to rest.
    void stopWheelsWithError();
    // The nine ids stopWheelsWithError gives, 1t to 3b.
    std::array<int, 9> errorStopLayout() const;
    bool isAnyWheelSpinning() const;

    // The symbol at rest at a grid position, or null (outside 1 to 9, or while moving).
    std::shared_ptr<WheelItem> wheelItemAtPosition(int position) const;
    void highlightPositions(const std::vector<int>& positions, double duration = 0) const;
    void highlightMinigame() const;
    // Opens the first chest from the left among the stop symbols and returns its carrier (in the
    // symbol, invisible), or null when no reel stopped on a chest.
    std::shared_ptr<engine::Sprite> highlightWinOnly() const;
    // Where the chest that highlightWinOnly would open sits, in stage coordinates; none when no
    // reel stopped on one.
    std::optional<engine::Point> winOnlyItemLocation() const;
    // The win sounds of one winning line: one per distinct symbol, in the line's order.
    void playItemSounds(const std::vector<int>& positions) const;

    // From the third reel; passed on to the delegate.
    void lastWheelStopped();
    void destroy() override;

private:
    std::shared_ptr<WheelItem> winOnlyItem() const;

    std::shared_ptr<engine::Sprite> lineLayer_;
    std::array<std::shared_ptr<Wheel>, kWheelCount> wheels_;
};
