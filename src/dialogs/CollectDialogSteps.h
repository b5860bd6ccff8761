#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/LoadingDots.h"
#include "widgets/CoinFlyOut.h"

class BalanceManager;

namespace engine {
class DisplayObjectContainer;
class TextField;
}  // namespace engine

// The steps the dialogs collecting credits into the balance bar share: "Loading" with its dots
// cycling on the dialog's title while the server answers, the coins flying into the bar once it
// has, and the close that counts the bar up to the true balance and stops what still ticks it.
//
// The dialog owns it as a member and calls `release` from its `destroy`: the bar is held weakly
// and dropped there, and the dots end with it (or with the helper, whichever goes first).
class CollectDialogSteps {
public:
    CollectDialogSteps(std::weak_ptr<BalanceManager> bar, CoinFlyOutSettings coins, double dotSeconds);
    CollectDialogSteps(const CollectDialogSteps&) = delete;
    CollectDialogSteps& operator=(const CollectDialogSteps&) = delete;

    // Shows "Loading" on `title` with one dot, then one more every dot period up to three, and
    // starts over; the title is held weakly.
    void startDots(const std::shared_ptr<engine::TextField>& title);
    void stopDots();
    void fly(engine::DisplayObjectContainer& layer, std::int64_t amount);
    // The player closed the dialog: the bar counts up to the balance, and nothing ticks it after.
    void close();
    // The dialog is going: ends the dots and lets go of the bar.
    void release();

    std::shared_ptr<BalanceManager> bar() const { return bar_.lock(); }

private:
    std::weak_ptr<BalanceManager> bar_;
    CoinFlyOut flyOut_;
    LoadingDots dots_;
};
