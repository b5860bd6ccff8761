/*
 * Joins three reels into one window, starts them staggered, hands each its stops and looks up
 * resting symbols by grid position for pulses and win sounds. Windows should come from create,
 * which refuses unusable symbol lists and connects the third reel's report to lastWheelStopped;
 * the bare constructor does neither. After spinWheels the reels turn until setStopItems or
 * stopWheelsWithError gives them symbols to settle on, so one of the two has to follow. The report
 * then passes through the window to its owner, with weak pointers on the way.
 */
#include "SlotMachine/WheelManager.h"

#include <algorithm>

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "SlotMachine/ISlotMachine.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachine/Wheel.h"
#include "SlotMachine/WheelItem.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundtrackDefinitions.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Log.h"

namespace {

constexpr const char* kLogPrefix = "WheelManager";
constexpr int kRowsPerWheel = 3;

}  // namespace

// Both checks guard later code: errorStopLayout indexes a list that needs at least one id, and
// WheelItem's constructor reads its data without testing for null.
std::optional<std::string> WheelManager::refusalFor(const std::vector<std::shared_ptr<ItemData>>& items) {
    if (items.empty()) {
        return "The machine lists no reel symbols";
    }
    if (std::ranges::any_of(items, [](const auto& item) { return item == nullptr; })) {
        return "The machine's symbol list has an empty entry";
    }
    return std::nullopt;
}

std::shared_ptr<WheelManager> WheelManager::create(const std::vector<std::shared_ptr<ItemData>>& items) {
    if (const auto refusal = refusalFor(items)) {
        engine::Log::error(kLogPrefix, *refusal);
        return nullptr;
    }
    auto window = std::make_shared<WheelManager>(items);
    // The window owns the reel, so a strong pointer in the reel's callback would form a cycle and
    // keep both alive. The link is made here because a weak pointer to the window needs the
    // finished shared_ptr, which the constructor does not have.
    window->wheels_.back()->setDelegate([weak = std::weak_ptr(window)] {
        if (const auto reported = weak.lock()) {
            reported->lastWheelStopped();
        }
    });
    return window;
}

// The order of addChild calls is the drawing order: backing, pay lines, dividers, reels, and the
// frame over them all. Reel centres fall at x 40, 120 and 200, with dividers between them at 80
// and 160.
WheelManager::WheelManager(const std::vector<std::shared_ptr<ItemData>>& items)
    : lineLayer_(engine::Sprite::create()) {
    auto frame = engine::Image::create(Assets::GetTexture("reel_frame"));
    const float frameTop = -frame->height() / 2.0f - 1.0f;
    frame->setPosition(0.0f, frameTop);

    auto backing = GameDisplayHelpers::drawRectangle(
        kBackingColor, static_cast<int>(kWheelCount * kWheelPitch + 3), static_cast<int>(frame->height()));
    backing->setPosition(0.0f, frameTop);
    addChild(backing);
    addChild(lineLayer_);
    for (int i = 1; i < kWheelCount; ++i) {
        auto divider = engine::Image::create(Assets::GetTexture("blank"));
        divider->setTint(kDividerColor);
        divider->setHeight(frame->height());
        GameDisplayHelpers::SetPivotPointToCenter(*divider);
        divider->setPosition(static_cast<float>(i) * kWheelPitch, 0.0f);
        addChild(divider);
    }
    for (int i = 0; i < kWheelCount; ++i) {
        wheels_[i] = Wheel::create(items, i);
        wheels_[i]->setPosition(kWheelPitch / 2.0f + static_cast<float>(i) * kWheelPitch, 0.0f);
        if (i > 0) {
            // Chains each reel to the one on its left, which makes them stop left to right; the
            // first has nothing to wait for.
            wheels_[i]->setWheelToWaitFor(wheels_[i - 1]);
        }
        addChild(wheels_[i]);
    }
    addChild(frame);
    // Cuts off the symbols that enter above the frame and leave below it while the reels turn.
    setClipRect(engine::Rectangle{0.0f, frameTop, frame->width(), frame->height()});
}

void WheelManager::spinWheels() {
    // Going left to right clears each left reel's permission to stop before its neighbour starts,
    // so a permission left from the last spin cannot release the neighbour early.
    for (int i = 0; i < kWheelCount; ++i) {
        wheels_[i]->spinWithDelay(static_cast<double>(i) * kWheelStartInterval);
    }
}

void WheelManager::setStopItems(int top1, int middle1, int bottom1, int top2, int middle2, int bottom2,
                                int top3, int middle3, int bottom3) {
    wheels_[0]->setStopItems(top1, middle1, bottom1);
    wheels_[1]->setStopItems(top2, middle2, bottom2);
    wheels_[2]->setStopItems(top3, middle3, bottom3);
}

// Takes the ids from the last reel, which serves for all three because they are built from the
// same list. Minigame and scatter symbols are left out as long as others remain.
std::array<int, 9> WheelManager::errorStopLayout() const {
    const auto unique = wheels_.back()->itemIdsUnique();
    std::vector<int> ids;
    for (const auto& item : unique) {
        if (!item->isMinigame() && !item->isScatter()) {
            ids.push_back(item->itemId());
        }
    }
    // A machine of scatter and minigame symbols only still has something to stop on.
    if (ids.empty()) {
        for (const auto& item : unique) {
            ids.push_back(item->itemId());
        }
    }
    std::array<int, 9> layout{};
    std::size_t counter = 0;
    for (auto& cell : layout) {
        // The counter rises before it is used, so the layout begins with the second id: ids 4, 7,
        // 9 give 7, 9, 4 on each reel. With a single id it wraps to 0 every time and fills all
        // nine cells.
        if (++counter >= ids.size()) {
            counter = 0;
        }
        cell = ids[counter];
    }
    return layout;
}

void WheelManager::stopWheelsWithError() {
    const auto l = errorStopLayout();
    setStopItems(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8]);
}

bool WheelManager::isAnyWheelSpinning() const {
    return std::ranges::any_of(wheels_, [](const auto& wheel) { return wheel->isSpinning(); });
}

std::shared_ptr<WheelItem> WheelManager::wheelItemAtPosition(int position) const {
    if (position < 1 || position > kWheelCount * kRowsPerWheel) {
        return nullptr;
    }
    // Position 5 gives wheel 4 / 3 = 1 and row 4 % 3 + 1 = 2, the middle of the second reel.
    const int wheel = (position - 1) / kRowsPerWheel;
    const int row = (position - 1) % kRowsPerWheel + 1;
    return wheels_[wheel]->wheelItemAtStoppedPosition(row);
}

void WheelManager::highlightPositions(const std::vector<int>& positions, double /*duration*/) const {
    std::vector<std::shared_ptr<WheelItem>> items;
    for (const int position : positions) {
        if (auto item = wheelItemAtPosition(position)) {
            items.push_back(std::move(item));
        }
    }
    // Every reel gets the whole list and picks out its own symbols; positions without a resting
    // symbol were skipped above.
    for (const auto& wheel : wheels_) {
        wheel->highlightItems(items);
    }
}

void WheelManager::highlightMinigame() const {
    for (const auto& wheel : wheels_) {
        wheel->highlightMinigameItem();
    }
}

std::shared_ptr<engine::Sprite> WheelManager::highlightWinOnly() const {
    for (const auto& wheel : wheels_) {
        // Asking first, without opening anything, keeps the effect to the leftmost reel with a
        // chest. winOnlyItem searches in the same order, so the reported location matches the
        // chest opened here.
        if (wheel->winOnlyStopItem()) {
            return wheel->highlightWinOnlyItem();
        }
    }
    return nullptr;
}

std::shared_ptr<WheelItem> WheelManager::winOnlyItem() const {
    for (const auto& wheel : wheels_) {
        if (auto chest = wheel->winOnlyStopItem()) {
            return chest;
        }
    }
    return nullptr;
}

std::optional<engine::Point> WheelManager::winOnlyItemLocation() const {
    const auto chest = winOnlyItem();
    if (!chest) {
        return std::nullopt;
    }
    // The symbol's picture is centred on its origin, so this point is the middle of the chest.
    return chest->localToGlobal(engine::Point{0.0f, 0.0f});
}

void WheelManager::playItemSounds(const std::vector<int>& positions) const {
    std::vector<int> places;
    for (const int position : positions) {
        const auto item = wheelItemAtPosition(position);
        if (!item) {
            engine::Log::debug(kLogPrefix, "No symbol at position " + std::to_string(position));
            // One position without a resting symbol silences the whole line, since no sound has
            // been played yet.
            return;
        }
        const int place = item->itemData()->relativeDatabasePosition();
        // Keeps the first appearance of each place: 2, 2, 5 plays the sound for 2 once and then
        // the one for 5.
        if (std::ranges::find(places, place) == places.end()) {
            places.push_back(place);
        }
    }
    const auto soundtrack = SoundtrackDefinitions::getInstance().getSoundtrackByMachineId(
        SlotMachineSingleton::getInstance().machineId);
    if (!soundtrack) {
        return;
    }
    for (const int place : places) {
        if (const auto sound = soundtrack->getWinStringForItemPosition(place)) {
            SoundPlayer::playEffect(*sound);
        }
    }
}

void WheelManager::lastWheelStopped() {
    // If the owner is gone or was never set, the report ends here.
    if (const auto owner = delegate.lock()) {
        owner->lastWheelStopped();
    }
}

void WheelManager::destroy() {
    // Cleared first, so a report arriving during the teardown no longer reaches the owner. The
    // reels are let go only after the base class has finished its own destroy.
    delegate.reset();
    engine::Sprite::destroy();
    wheels_ = {};
    lineLayer_.reset();
}
