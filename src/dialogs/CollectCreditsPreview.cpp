/*
 * Stages the collect dialog without a server. `create` waits for the stage, `build` then writes
 * the demo figures, adds the bar and the dialog and schedules the reward, and `destroy` calls off
 * whatever is still pending before it lets go of both.
 */
#include "dialogs/CollectCreditsPreview.h"

#include <cstdint>

#include "GameDisplayHelpers.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "dialogs/DialogCollectCredits.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;
constexpr float kBarY = 20.0f;
constexpr double kDemoBalance = 25000.0;
constexpr std::int64_t kDemoReward = 12500;
// 3725 seconds, which is 1 hour, 2 minutes and 5 seconds.
constexpr std::int64_t kDemoBonusSeconds = 62 * 60 + 5;

}  // namespace

CollectCreditsPreview::CollectCreditsPreview(bool limited) : limited_(limited) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

std::shared_ptr<CollectCreditsPreview> CollectCreditsPreview::create(const std::string& name) {
    auto preview = std::make_shared<CollectCreditsPreview>(name == "collect-credits-limited");
    // Built on the stage, where the bar takes its first tick as it is added.
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            // Cancelled first, so that being added to the stage again does not build a second bar
            // and dialog.
            raw->shown_.cancel();
            raw->build();
        });
    return preview;
}

void CollectCreditsPreview::build() {
    auto& user = UserInfo::getInstance();
    user.creditBalance = kDemoBalance;
    user.setSecondsUntilNextCreditBonus(kDemoBonusSeconds);
    bar_ = BalanceManager::create();
    bar_->setPosition(GameDisplayHelpers::ScreenSize().width * 0.5f - 10.0f, kBarY);
    addChild(bar_);

    // No owner answers the bar here, so the preview hands the dialog its reward itself.
    dialog_ = DialogCollectCredits::create(bar_, std::nullopt, limited_);
    dialog_->onOpenAnimationComplete = nullptr;
    addChild(dialog_);
    dialog_->startLoading();
    // The limited variant grants 0 and the balance stays at 25000; otherwise it rises to 37500.
    const std::int64_t reward = limited_ ? 0 : kDemoReward;
    GameServices::juggler().delayedCall(alive_.token(), kRewardAfterSeconds, [this, reward] {
        UserInfo::getInstance().creditBalance = kDemoBalance + static_cast<double>(reward);
        dialog_->showReward(reward);
    });
}

void CollectCreditsPreview::destroy() {
    // Comes before the resets because the delayed reward uses `this` and `dialog_`; closing within
    // the half second would otherwise leave it calling through a null pointer.
    alive_.invalidate();
    shown_.cancel();
    dialog_.reset();
    bar_.reset();
    engine::Sprite::destroy();
}
