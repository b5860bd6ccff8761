/*
 * Turns one reel frame by frame and brings it to rest on its reserved stop symbols. A spin runs
 * from spinWithDelay through startTurning to step, which repeats each frame until the three stops
 * stand one pitch above their rows; settle then tweens them down and finishSettle reports. Since y
 * grows downwards, symbols leave past 140 and new ones join above the highest. The strip holds
 * which symbols are shown, the sprite's children are kept in step with it, and spinLifetime_ ties
 * the timed calls to the current spin. Stops belong after spinWithDelay, which clears earlier
 * ones.
 */
#include "SlotMachine/Wheel.h"

#include <algorithm>

#include "GameConstants.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachine/WheelItem.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundtrackDefinitions.h"
#include "common/GameServices.h"

namespace {

// Resting y of rows 1 to 3, indexed by row - 1: -70, 0 and 70.
constexpr float kRowY[] = {-Wheel::kItemSpacing, 0.0f, Wheel::kItemSpacing};

}  // namespace

Wheel::Wheel(const std::vector<std::shared_ptr<ItemData>>& items, int wheelNumber)
    : strip_(items), wheelNumber_(wheelNumber) {
    // The first shown symbol sits lowest, the next ones a pitch higher each.
    float y = kLowestAcceptablePosition;
    for (const auto& item : strip_.displayItems()) {
        item->setY(y);
        addChild(item);
        y -= kItemSpacing;
    }
}

void Wheel::setStopItems(int top, int middle, int bottom) {
    strip_.reserveStops(top, middle, bottom);
}

// The reel counts as spinning from this call on, even while the delay runs and it still stands.
// Invalidating first drops what the previous spin had pending; the token taken below belongs to
// the new one. Leftover tweens would write y against the per-frame steps, so they go too.
void Wheel::spinWithDelay(double delay) {
    spinLifetime_.invalidate();
    strip_.clearStops();
    isSpinning_ = true;
    allowNextWheelToStop_ = false;
    auto& juggler = GameServices::juggler();
    for (const auto& item : strip_.displayItems()) {
        juggler.removeTweens(item);
    }
    juggler.delayedCall(spinLifetime_.token(), delay, [this] { startTurning(); });
}

void Wheel::startTurning() {
    GameServices::juggler().repeatingCall(spinLifetime_.token(), engine::Frames{1}, [this] { step(); });
}

void Wheel::step() {
    // Collected into a list of their own because hiding a symbol changes the list being walked.
    // With symbols at 154, 84, 14, -56 and -126, the first leaves, a new one joins at -196, and
    // the move by 14 gives 98, 28, -42, -112 and -182, still 70 apart.
    std::vector<std::shared_ptr<WheelItem>> gone;
    std::ranges::copy_if(strip_.displayItems(), std::back_inserter(gone),
                         [](const auto& item) { return item->y() > kLowestAcceptablePosition; });
    for (const auto& item : gone) {
        removeChild(item);
        strip_.hide(item);
        if (strip_.displayItems().size() < kShownWhileTurning) {
            bringInNextSymbol();
        }
    }
    for (const auto& item : strip_.displayItems()) {
        item->setY(item->y() + kSpinSpeed);
    }
    if (stopSymbolsLinedUp()) {
        settle();
    }
}

void Wheel::bringInNextSymbol() {
    const auto next = strip_.takeNext(stopsDue());
    if (!next) {
        return;
    }
    float highest = 0.0f;
    for (const auto& item : strip_.displayItems()) {
        highest = std::min(highest, item->y());
    }
    next->setY(highest - kItemSpacing);
    strip_.show(next);
    addChild(next);
}

// With no left neighbour, or one that no longer exists, the stops may come in at once; otherwise
// they wait for the flag that the neighbour's settle raises.
bool Wheel::stopsDue() const {
    const auto left = wheelToWaitFor_.lock();
    return !left || left->allowNextWheelToStop();
}

bool Wheel::stopSymbolsLinedUp() const {
    if (!strip_.allStopSlotsFilled()) {
        return false;
    }
    // Exact float comparison works here because kSpinSpeed is a whole 14, so symbols that start on
    // multiples of 70 meet -140, -70 and 0 without rounding.
    return strip_.stopSlot(WheelStrip::Top)->y() == -2 * kItemSpacing &&
           strip_.stopSlot(WheelStrip::Middle)->y() == -kItemSpacing &&
           strip_.stopSlot(WheelStrip::Bottom)->y() == 0;
}

void Wheel::settle() {
    // Ends the repeating step, which would otherwise keep moving the symbols under the tween. It
    // must come before the delayed calls below, which need a token that is still valid.
    spinLifetime_.invalidate();
    allowNextWheelToStop_ = true;
    auto& juggler = GameServices::juggler();
    for (const auto& item : strip_.displayItems()) {
        juggler.tween(item, kSettleSeconds, engine::Ease::elasticOut).yTo(item->y() + kItemSpacing);
    }
    auto& machine = SlotMachineSingleton::getInstance();
    const auto soundtrack = SoundtrackDefinitions::getInstance().getSoundtrackByMachineId(machine.machineId);
    if (const auto stopSound =
            soundtrack ? soundtrack->getSoundStringForSound(GameConstants::SOUND_WHEEL_STOP) : std::nullopt) {
        SoundPlayer::playEffect(*stopSound);
    }
    if (wheelNumber_ == 2) {
        juggler.delayedCall(spinLifetime_.token(), kSpinSoundStopSeconds, [] {
            auto& spinSound = SlotMachineSingleton::getInstance().soundSpin;
            if (spinSound) {
                SoundPlayer::stopSoundChannel(spinSound);
            }
        });
    }
    // At 0.71 s this falls just after the 0.7 s tween, so the symbols have reached their rows when
    // the reel reports.
    juggler.delayedCall(spinLifetime_.token(), kReportSeconds, [this] { finishSettle(); });
}

void Wheel::finishSettle() {
    isSpinning_ = false;
    allowNextWheelToStop_ = true;
    if (delegate_) {
        const auto report = delegate_;  // the report may end the reel
        report();
    }
}

std::shared_ptr<WheelItem> Wheel::wheelItemAtStoppedPosition(int row) const {
    if (row < 1 || row > 3) {
        return nullptr;
    }
    const auto& shown = strip_.displayItems();
    const auto found =
        std::ranges::find_if(shown, [&](const auto& item) { return item->y() == kRowY[row - 1]; });
    return found == shown.end() ? nullptr : *found;
}

void Wheel::highlightItems(const std::vector<std::shared_ptr<WheelItem>>& items) const {
    for (const auto& item : strip_.displayItems()) {
        // Compares pointers, not symbol ids, so a list covering several reels pulses just the
        // copies this reel shows.
        if (std::ranges::find(items, item) != items.end()) {
            item->highlightItem();
        }
    }
}

void Wheel::highlightMinigameItem() const {
    for (const auto& item : strip_.stopItems()) {
        if (item->itemData()->isMinigame()) {
            item->highlightItemMinigame();
        }
    }
}

std::shared_ptr<engine::Sprite> Wheel::highlightWinOnlyItem() const {
    std::shared_ptr<engine::Sprite> carrier;
    for (const auto& chest : winOnlyStopItems()) {
        carrier = chest->highlightItemWinOnly();
    }
    return carrier;
}

std::shared_ptr<WheelItem> Wheel::winOnlyStopItem() const {
    const auto chests = winOnlyStopItems();
    // The last chest is also the one whose carrier highlightWinOnlyItem returns, so both methods
    // speak of the same symbol.
    return chests.empty() ? nullptr : chests.back();
}

std::vector<std::shared_ptr<WheelItem>> Wheel::winOnlyStopItems() const {
    std::vector<std::shared_ptr<WheelItem>> chests;
    const auto stops = strip_.stopItems();
    for (const auto& item : strip_.items()) {
        if (item->itemData()->isWinOnly() && std::ranges::find(stops, item) != stops.end()) {
            chests.push_back(item);
        }
    }
    return chests;
}

// Timed calls and tweens end before the strip is destroyed, so none of them reaches a symbol that
// is already gone.
void Wheel::destroy() {
    spinLifetime_.invalidate();
    for (const auto& item : strip_.displayItems()) {
        GameServices::juggler().removeTweens(item);
    }
    delegate_ = nullptr;
    wheelToWaitFor_.reset();
    strip_.destroy();
    engine::Sprite::destroy();
}
