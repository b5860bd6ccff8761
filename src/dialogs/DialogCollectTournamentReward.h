#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Leaderboard/TournamentResultInfo.h"
#include "dialogs/CollectDialogSteps.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

class BalanceManager;

namespace engine {
class Button;
class TextField;
}  // namespace engine

// "Gold Award!": the prize of one finished tournament being collected. "Loading" cycles its dots
// from construction; when the slide-in ends the dialog asks its owner to collect, and shows the
// prize with its coins flying into the balance bar once the owner hands the reply back.
//
// The collect belongs to the owner, not to the dialog: the lobby sends it bound to itself, so a
// reply that comes after the player closed the dialog still stores the balance and marks the
// lobby's record claimed. The dialog only shows what it is told while it still shows. The bar is
// held weakly and dropped by `destroy`, which also ends the dots.
class DialogCollectTournamentReward : public ModalDialog {
public:
    using Collect = std::function<void(const std::weak_ptr<DialogCollectTournamentReward>& watcher)>;

    static constexpr int kPriority = 20;
    static constexpr float kBackgroundOpacity = 0.2f;
    static constexpr double kDotSeconds = 0.2;

    DialogCollectTournamentReward(std::shared_ptr<TournamentResultInfo> resultInfo,
                                  std::weak_ptr<BalanceManager> balanceManager);
    static std::shared_ptr<DialogCollectTournamentReward> create(
        std::shared_ptr<TournamentResultInfo> resultInfo, std::weak_ptr<BalanceManager> balanceManager) {
        return std::make_shared<DialogCollectTournamentReward>(std::move(resultInfo),
                                                               std::move(balanceManager));
    }

    // "Top 2%" and "Rank #3 of 250".
    static std::string topShareText(const TournamentResultInfo& result);
    static std::string rankText(const TournamentResultInfo& result);

    // Sends the collect; run once, when the slide-in ends, unless the dialog is closing by then.
    Collect requestCollect;

    void collectReward();
    // The owner's word that the prize is collected: the amount and the coins.
    void showReward();
    // The owner's word that the collect failed: nothing was paid, and Close still works.
    void showFailure();
    // Still showing "Loading" and not closing: a reply is shown here.
    bool awaitsReply() const { return loading_ && !gone_; }

    const std::shared_ptr<TournamentResultInfo>& resultInfo() const { return resultInfo_; }
    const std::shared_ptr<engine::TextField>& titleText() const { return title_; }
    const std::shared_ptr<engine::TextField>& creditTitle() const { return creditTitle_; }
    const std::shared_ptr<engine::TextField>& noteText() const { return note_; }
    const std::shared_ptr<engine::Sprite>& coinLayer() const { return coinLayer_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }

    void destroy() override;

private:
    void build();
    void buildStanding(float left, float top);
    void stopLoading();
    void onCloseTapped();

    std::shared_ptr<TournamentResultInfo> resultInfo_;
    CollectDialogSteps steps_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> creditTitle_;
    std::shared_ptr<engine::TextField> note_;
    std::shared_ptr<engine::Sprite> coinLayer_;
    std::shared_ptr<engine::Button> close_;
    engine::Subscription closePressed_;
    bool loading_ = true;
    bool asked_ = false;
    bool gone_ = false;
};
