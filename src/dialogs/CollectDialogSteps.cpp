/*
 * Bundles the balance bar, the coin flight and the loading dots, so a dialog starts and ends them
 * through one object.
 */
#include "dialogs/CollectDialogSteps.h"

#include "SlotMachine/BalanceManager.h"

// bar is copied into bar_ rather than moved, because the next initialiser still has to lock it.
CollectDialogSteps::CollectDialogSteps(std::weak_ptr<BalanceManager> bar, CoinFlyOutSettings coins,
                                       double dotSeconds)
    : bar_(bar), flyOut_(std::weak_ptr<CoinTarget>(bar.lock()), std::move(coins)), dots_(dotSeconds) {}

void CollectDialogSteps::startDots(const std::shared_ptr<engine::TextField>& title) {
    dots_.start(title);
}

void CollectDialogSteps::stopDots() {
    dots_.stop();
}

void CollectDialogSteps::fly(engine::DisplayObjectContainer& layer, std::int64_t amount) {
    flyOut_.fly(layer, amount);
}

void CollectDialogSteps::close() {
    if (const auto bar = bar_.lock()) {
        bar->balanceRollUp();
    }
    dots_.stop();
    flyOut_.release();
}

void CollectDialogSteps::release() {
    dots_.stop();
    flyOut_.release();
    bar_.reset();
}
