#include "dialogs/CollectDialogSteps.h"

#include <string>
#include <string_view>

#include "SlotMachine/BalanceManager.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::string_view kLoading = "Loading";
constexpr std::size_t kLongestLoading = 10;  // "Loading..."

}  // namespace

CollectDialogSteps::CollectDialogSteps(std::weak_ptr<BalanceManager> bar, CoinFlyOutSettings coins,
                                       double dotSeconds)
    : bar_(bar), flyOut_(std::weak_ptr<CoinTarget>(bar.lock()), std::move(coins)), dotSeconds_(dotSeconds) {}

void CollectDialogSteps::startDots(const std::shared_ptr<engine::TextField>& title) {
    dots_.invalidate();
    title_ = title;
    title->setText(std::string(kLoading));
    tickDots();
    GameServices::juggler().repeatingCall(dots_.token(), dotSeconds_, [this] { tickDots(); });
}

void CollectDialogSteps::tickDots() {
    const auto title = title_.lock();
    if (!title) {
        dots_.invalidate();
        return;
    }
    const std::string& text = title->text();
    title->setText(text.size() < kLongestLoading ? text + "." : std::string(kLoading));
}

void CollectDialogSteps::stopDots() {
    dots_.invalidate();
}

void CollectDialogSteps::fly(engine::DisplayObjectContainer& layer, std::int64_t amount) {
    flyOut_.fly(layer, amount);
}

void CollectDialogSteps::close() {
    if (const auto bar = bar_.lock()) {
        bar->balanceRollUp();
    }
    dots_.invalidate();
    flyOut_.release();
}

void CollectDialogSteps::release() {
    dots_.invalidate();
    flyOut_.release();
    bar_.reset();
}
