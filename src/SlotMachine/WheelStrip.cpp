/*
 * Builds the pool of symbol objects for one reel and hands them out in turn. The constructor
 * splits the shuffled pool between shown and waiting objects; takeNext then removes one from the
 * waiting queue, show adds it to the displayed ones, and hide sends it back to the end of the
 * queue. For a spin, clearStops comes first, reserveStops picks the three objects to stop on, and
 * takeNext delivers them once it is told that stops are due. Items are compared by pointer, so
 * copies of one symbol are tracked separately.
 */
#include "SlotMachine/WheelStrip.h"

#include <algorithm>
#include <string>

#include "GameHelpers.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachine/WheelItem.h"
#include "engine/runtime/Log.h"

namespace {

constexpr const char* kLogPrefix = "Wheel";

bool isOrdinary(const ItemData& item) {
    return !item.isScatter() && !item.isMinigame() && !item.isWinOnly();
}

std::vector<std::shared_ptr<WheelItem>> makeCopies(const std::vector<std::shared_ptr<ItemData>>& symbols) {
    std::vector<std::shared_ptr<WheelItem>> copies;
    for (const auto& symbol : symbols) {
        const int count = symbol->isRare() ? 1 : WheelStrip::kCopiesPerSymbol;
        for (int i = 0; i < count; ++i) {
            copies.push_back(WheelItem::create(symbol));
        }
    }
    // A machine of very few symbols gets more copies of its ordinary ones (of all, when it has
    // none), so that a turning reel always finds a free symbol to show.
    std::vector<std::shared_ptr<ItemData>> fillers;
    std::ranges::copy_if(symbols, std::back_inserter(fillers), [](const auto& s) { return isOrdinary(*s); });
    if (fillers.empty()) {
        fillers = symbols;
    }
    // Goes round the fillers until twelve copies exist. One rare and one common ordinary symbol
    // give 1 + 4 = 5 copies, and the loop adds seven more, alternating between the two.
    for (std::size_t i = 0; copies.size() < WheelStrip::kMinimumLength; ++i) {
        copies.push_back(WheelItem::create(fillers[i % fillers.size()]));
    }
    return copies;
}

}  // namespace

WheelStrip::WheelStrip(const std::vector<std::shared_ptr<ItemData>>& symbols) {
    const auto ordinary = std::ranges::find_if(symbols, [](const auto& s) { return isOrdinary(*s); });
    standIn_ = ordinary != symbols.end() ? *ordinary : symbols.front();
    auto copies = makeCopies(symbols);
    items_ = GameHelpers::ShuffleArray(copies);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i < kShownAtStart) {
            displayItems_.push_back(items_[i]);
        } else {
            limboItems_.push_back(items_[i]);
        }
    }
}

std::vector<std::shared_ptr<WheelItem>> WheelStrip::stopItems() const {
    if (!allStopSlotsFilled()) {
        return {};
    }
    return {stopSlots_.begin(), stopSlots_.end()};
}

bool WheelStrip::allStopSlotsFilled() const {
    return std::ranges::all_of(stopSlots_, [](const auto& slot) { return slot != nullptr; });
}

void WheelStrip::clearStops() {
    stopItemsQueue_.clear();
    stopSlots_ = {};
    nextSlot_ = Bottom;
}

// Each copy joins the queue before the next is looked for, so three equal ids reserve three
// different objects. The order bottom, middle, top matches the order in which takeNext fills the
// slots.
void WheelStrip::reserveStops(int topId, int middleId, int bottomId) {
    stopItemsQueue_.clear();
    for (const int id : {bottomId, middleId, topId}) {
        stopItemsQueue_.push_back(reserveCopyOf(id));
    }
}

std::shared_ptr<WheelItem> WheelStrip::reserveCopyOf(int itemId) {
    const auto carries = [&](const auto& item) { return item->itemData()->itemId() == itemId; };
    const auto any = std::ranges::find_if(items_, carries);
    if (any == items_.end()) {
        engine::Log::warning(kLogPrefix, "No symbol has the stop id " + std::to_string(itemId) +
                                             "; showing symbol " + std::to_string(standIn_->itemId()));
        return reserveCopyOf(standIn_->itemId());
    }
    for (const auto& item : items_) {
        if (carries(item) && !isShown(item) && !isReserved(item)) {
            return item;
        }
    }
    engine::Log::debug(kLogPrefix, "ITEM NOT FOUND, CREATING ONE");
    // The data is read through the iterator before push_back, which may invalidate it. The new
    // copy goes into items_ so that destroy reaches it, and into the waiting queue like other
    // items that are not shown.
    auto copy = WheelItem::create((*any)->itemData());
    items_.push_back(copy);
    limboItems_.push_back(copy);
    return copy;
}

std::shared_ptr<WheelItem> WheelStrip::takeNext(bool stopsDue) {
    if (!stopsDue || stopItemsQueue_.empty()) {
        return takeWaiting();
    }
    auto stop = stopItemsQueue_.front();
    stopItemsQueue_.erase(stopItemsQueue_.begin());
    // A reserved item stays in the waiting queue until now; left there, it could be handed out a
    // second time while shown.
    std::erase(limboItems_, stop);
    if (nextSlot_ < stopSlots_.size()) {
        stopSlots_[nextSlot_++] = stop;
    }
    return stop;
}

std::shared_ptr<WheelItem> WheelStrip::takeWaiting() {
    if (limboItems_.empty()) {
        return nullptr;
    }
    if (!isReserved(limboItems_.front())) {
        return takeFromLimbo(0);
    }
    // One random pick, then onwards to the first free one: a strip of reserved symbols cannot
    // keep the reel picking for ever.
    const auto count = limboItems_.size();
    const auto start = static_cast<std::size_t>(GameHelpers::RandomBetween(0, static_cast<int>(count) - 1));
    for (std::size_t step = 0; step < count; ++step) {
        // Wraps past the end: with six waiting and start 4 the order is 4, 5, 0, 1, 2, 3, so each
        // item is tested at most once.
        const auto index = (start + step) % count;
        if (!isReserved(limboItems_[index])) {
            return takeFromLimbo(index);
        }
    }
    return nullptr;
}

std::shared_ptr<WheelItem> WheelStrip::takeFromLimbo(std::size_t index) {
    auto item = limboItems_[index];
    limboItems_.erase(limboItems_.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
}

void WheelStrip::show(const std::shared_ptr<WheelItem>& item) {
    displayItems_.push_back(item);
}

void WheelStrip::hide(const std::shared_ptr<WheelItem>& item) {
    std::erase(displayItems_, item);
    // Joining at the back makes the item wait behind those already queued.
    limboItems_.push_back(item);
}

bool WheelStrip::isReserved(const std::shared_ptr<WheelItem>& item) const {
    return std::ranges::find(stopItemsQueue_, item) != stopItemsQueue_.end();
}

bool WheelStrip::isShown(const std::shared_ptr<WheelItem>& item) const {
    return std::ranges::find(displayItems_, item) != displayItems_.end();
}

std::vector<std::shared_ptr<ItemData>> WheelStrip::itemIdsUnique() const {
    std::vector<std::shared_ptr<ItemData>> unique;
    for (const auto& item : items_) {
        const auto& data = item->itemData();
        const bool seen =
            std::ranges::any_of(unique, [&](const auto& u) { return u->itemId() == data->itemId(); });
        if (!seen) {
            unique.push_back(data);
        }
    }
    return unique;
}

void WheelStrip::destroy() {
    for (const auto& item : items_) {
        item->destroy();
    }
    items_.clear();
    displayItems_.clear();
    limboItems_.clear();
    clearStops();
}
