#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ItemData;

// What the machine's reel window and controls ask of the screen that owns them (the play
// state): the bets it may offer, the spin request, the changes of bet and lines, the payouts
// panel's close and the report that the reels have come to rest. The owner implements it and
// hands itself in as a shared object; every widget holds it weakly, so a widget that outlives its
// owner calls nobody.
class ISlotMachine {
public:
    virtual ~ISlotMachine() = default;

    // The machine's allowed bets per line, in the server's order.
    virtual const std::vector<std::int64_t>& betAmounts() const = 0;
    virtual void betAmountChanged(std::int64_t betPerLine) = 0;
    virtual void betLineCountChanged(int lineCount) = 0;
    // A tap asked for a spin; the owner decides whether one may start.
    virtual void pullHandle() = 0;
    // The machine's symbols in the order the server lists them.
    virtual const std::vector<std::shared_ptr<ItemData>>& machineItemsData() const = 0;
    virtual void closePayoutPanel() = 0;
    // The third reel has settled: the spin's result may be shown.
    virtual void lastWheelStopped() = 0;
};
