#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "minigames/Minigame.h"
#include "minigames/OptionGrid.h"

class ChestGameTreasureChest;
struct ChestGameDelegate;

// Minigame type 1, "Pick One!": every option of the offer lies in a closed chest, shuffled on the
// device; the player opens one and wins what it holds. The first tap decides; the tally goes to
// the server a second later. An offer without options ends at once with the empty tally.
class ChestGame : public Minigame {
public:
    static constexpr float kTitleY = 50.0f;
    static constexpr float kTitleHeight = 40.0f;
    static constexpr float kFirstLeftOfCentre = 212.0f;
    static constexpr float kFirstBaseLine = 210.0f;
    static constexpr OptionGrid kChestGrid{
        .perRow = 3, .columnSpacing = 150.0f, .rowSpacing = 60.0f, .rowShift = 75.0f};
    static constexpr double kSubmitDelay = 1.0;
    // Where chests may stand: under the title, inside the frame.
    static constexpr float kChestAreaTop = 75.0f;
    static constexpr float kChestAreaInset = 8.0f;

    explicit ChestGame(const MinigameInfo& minigameInfo);
    static std::shared_ptr<ChestGame> create(const MinigameInfo& minigameInfo);

    // The delegate operation of the chests: only the first call opens a chest.
    void chestClicked(ChestGameTreasureChest& chest);

    // The chests in the order of the shuffled options.
    const std::vector<std::shared_ptr<ChestGameTreasureChest>>& chests() const { return chests_; }
    // What the chests stand in; scaled down when the rows would leave the frame.
    const std::shared_ptr<engine::Sprite>& chestLayer() const { return chestLayer_; }
    bool hasChosen() const { return chosen_; }
    std::shared_ptr<ChestGameTreasureChest> chosenChest() const { return chosenChest_.lock(); }

    void destroy() override;

private:
    void layOutChests();
    void submitWhenShown();

    std::shared_ptr<ChestGameDelegate> delegate_;
    std::shared_ptr<engine::Sprite> chestLayer_;
    std::vector<std::shared_ptr<ChestGameTreasureChest>> chests_;
    std::weak_ptr<ChestGameTreasureChest> chosenChest_;
    bool chosen_ = false;
    engine::Subscription shown_;
};
