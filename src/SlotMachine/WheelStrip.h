#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class ItemData;
class WheelItem;

// The symbol objects of one reel and the queues they pass through: shown, waiting to come back,
// and reserved as the next spin's stop symbols. It knows nothing of positions or time; the reel
// moves what it shows. Made once per machine visit; turning only moves objects between queues.
class WheelStrip {
public:
    enum Slot : std::size_t { Bottom = 0, Middle = 1, Top = 2 };
    static constexpr int kCopiesPerSymbol = 4;
    static constexpr std::size_t kShownAtStart = 6;
    // A strip this long always holds a waiting symbol that is not reserved, however few symbols
    // the machine has: at most six are shown and three reserved.
    static constexpr std::size_t kMinimumLength = 12;

    // `symbols` must not be empty (the reel window refuses such a machine).
    explicit WheelStrip(const std::vector<std::shared_ptr<ItemData>>& symbols);

    const std::vector<std::shared_ptr<WheelItem>>& items() const { return items_; }
    const std::vector<std::shared_ptr<WheelItem>>& displayItems() const { return displayItems_; }
    const std::vector<std::shared_ptr<WheelItem>>& limboItems() const { return limboItems_; }
    const std::vector<std::shared_ptr<WheelItem>>& stopItemsQueue() const { return stopItemsQueue_; }
    const std::shared_ptr<WheelItem>& stopSlot(Slot slot) const { return stopSlots_[slot]; }
    // The three stop symbols once all have come in, bottom first; empty before.
    std::vector<std::shared_ptr<WheelItem>> stopItems() const;
    bool allStopSlotsFilled() const;
    bool hasReservedStops() const { return !stopItemsQueue_.empty(); }

    // Forgets the last spin's stops: the start of a spin.
    void clearStops();
    // Reserves a copy of each symbol, bottom first. An id no symbol carries stops on the
    // stand-in symbol instead; a symbol with no free copy gets a new one.
    void reserveStops(int topId, int middleId, int bottomId);

    // The symbol to show next, leaving the waiting queue: the next reserved stop when `stopsDue`,
    // else the next unreserved waiting symbol. Null only if nothing waits at all.
    std::shared_ptr<WheelItem> takeNext(bool stopsDue);
    void show(const std::shared_ptr<WheelItem>& item);
    void hide(const std::shared_ptr<WheelItem>& item);

    // Each symbol once, in strip order.
    std::vector<std::shared_ptr<ItemData>> itemIdsUnique() const;
    // What an unknown stop id shows: the first ordinary symbol, else the first symbol.
    const std::shared_ptr<ItemData>& standIn() const { return standIn_; }

    void destroy();

private:
    std::shared_ptr<WheelItem> reserveCopyOf(int itemId);
    bool isReserved(const std::shared_ptr<WheelItem>& item) const;
    bool isShown(const std::shared_ptr<WheelItem>& item) const;
    std::shared_ptr<WheelItem> takeWaiting();
    std::shared_ptr<WheelItem> takeFromLimbo(std::size_t index);

    std::vector<std::shared_ptr<WheelItem>> items_;
    std::vector<std::shared_ptr<WheelItem>> displayItems_;
    std::vector<std::shared_ptr<WheelItem>> limboItems_;
    std::vector<std::shared_ptr<WheelItem>> stopItemsQueue_;
    std::array<std::shared_ptr<WheelItem>, 3> stopSlots_;
    std::size_t nextSlot_ = Bottom;
    std::shared_ptr<ItemData> standIn_;
};
