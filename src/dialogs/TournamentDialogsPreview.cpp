/*
 * The constructor only lays the backdrop; the dialog is built on the first arrival on the stage,
 * when build() picks it by name. The made-up results are passed to the dialogs directly, while
 * medal counts and the balance go through the player singleton and are written before the dialog
 * is created. The prize preview also answers a collect request through a delayed call tied to
 * alive_, which destroy() invalidates.
 */
#include "dialogs/TournamentDialogsPreview.h"

#include <cstdint>
#include <vector>

#include "GameDisplayHelpers.h"
#include "Leaderboard/TournamentResultInfo.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "dialogs/DialogCollectTournamentReward.h"
#include "dialogs/DialogTournamentConclusion.h"
#include "dialogs/DialogTournamentResults.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;
constexpr float kBarY = 20.0f;
constexpr double kDemoBalance = 25000.0;
constexpr std::int64_t kDemoPrize = 12500;
constexpr double kReplyAfterSeconds = 0.5;

// Reward, claimed flag and age keep the type's own defaults here; callers that need them set them
// afterwards.
TournamentResultInfo madeUpResult(int tier, int rank, int users) {
    TournamentResultInfo result;
    result.tournamentId = 7;
    result.machineId = 1;
    result.tier = tier;
    result.rank = rank;
    result.usersPlayed = users;
    return result;
}

std::vector<std::shared_ptr<TournamentResultInfo>> madeUpResults() {
    struct Row {
        int tier;
        std::int64_t reward;
        bool claimed;
        int secondsSinceEnd;
    };
    std::vector<std::shared_ptr<TournamentResultInfo>> results;
    // Ordered from the latest to the oldest, from 600 s (ten minutes) to 500000 s (almost six
    // days). The tier 0 rows carry no reward and count as claimed, so just the 12500 and 5000 rows
    // are left to collect.
    for (const Row& row :
         {Row{2, 12500, false, 600}, Row{1, 250000, true, 7300}, Row{0, 0, true, 90000},
          Row{4, 1500, true, 200000}, Row{0, 0, true, 400000}, Row{3, 5000, false, 500000}}) {
        auto result = std::make_shared<TournamentResultInfo>(madeUpResult(row.tier, 3, 250));
        result->rewardAmount = row.reward;
        result->claimed = row.claimed;
        result->secondsSinceEnd = row.secondsSinceEnd;
        results.push_back(result);
    }
    return results;
}

}  // namespace

TournamentDialogsPreview::TournamentDialogsPreview(std::string name) : name_(std::move(name)) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

std::shared_ptr<TournamentDialogsPreview> TournamentDialogsPreview::create(const std::string& name) {
    auto preview = std::make_shared<TournamentDialogsPreview>(name);
    // The listener captures a raw pointer, since a shared_ptr held by the preview's own
    // subscription would keep the preview alive for good.
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            // Cancelled before building, so that coming back to the stage does not add a second
            // dialog.
            raw->shown_.cancel();
            raw->build();
        });
    return preview;
}

void TournamentDialogsPreview::build() {
    if (name_ == "tournament-results") {
        auto& user = UserInfo::getInstance();
        user.tier1MedalCount = 1;
        user.tier2MedalCount = 4;
        user.tier4MedalCount = 12;
        addChild(DialogTournamentResults::create(madeUpResults()));
        return;
    }
    if (name_ == "tournament-prize") {
        showPrize();
        return;
    }
    // Any other name falls through to the conclusion dialog: tier 0, rank 1204 of 5000.
    addChild(DialogTournamentConclusion::create(madeUpResult(0, 1204, 5000)));
}

// No lobby collects here: the preview answers the dialog's collect itself, half a second later.
void TournamentDialogsPreview::showPrize() {
    // Set before the bar is created, so that a bar reading the balance at once starts from 25000.
    UserInfo::getInstance().creditBalance = kDemoBalance;
    bar_ = BalanceManager::create();
    bar_->setPosition(GameDisplayHelpers::ScreenSize().width * 0.5f - 10.0f, kBarY);
    addChild(bar_);
    auto result = std::make_shared<TournamentResultInfo>(madeUpResult(2, 3, 250));
    result->rewardAmount = kDemoPrize;
    auto dialog = DialogCollectTournamentReward::create(result, bar_);
    // Installed before the dialog joins the stage, so a collect request finds its handler from the
    // start.
    dialog->requestCollect = [this](const std::weak_ptr<DialogCollectTournamentReward>& watcher) {
        GameServices::juggler().delayedCall(alive_.token(), kReplyAfterSeconds, [watcher] {
            // The balance becomes 25000 + 12500 = 37500 before showReward runs, and it changes
            // even if the dialog has gone by then; the weak pointer only decides whether there is
            // a dialog to notify.
            UserInfo::getInstance().creditBalance = kDemoBalance + static_cast<double>(kDemoPrize);
            if (const auto shown = watcher.lock()) {
                shown->showReward();
            }
        });
    };
    addChild(dialog);
}

void TournamentDialogsPreview::destroy() {
    // Comes first so that a reply still waiting on the juggler is cut off before the bar and the
    // children go.
    alive_.invalidate();
    shown_.cancel();
    bar_.reset();
    engine::Sprite::destroy();
}
