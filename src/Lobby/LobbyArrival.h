#pragma once

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"

#include "DailyBonusInfo.h"
#include "Leaderboard/TournamentResultInfo.h"
#include "LimitedBonusInfo.h"
#include "Lobby/ArrivalChecks.h"
#include "Lobby/DialogQueue.h"

class BalanceManager;
class BundleInfo;
class ModalDialog;
class SpecialChest;
struct ModalDialogDelegate;
struct StoreScreenDelegate;

namespace engine {
class DisplayObjectContainer;
class Sprite;
}  // namespace engine

// What greets the player each time the tower takes touches again: the arrival checks, the dialog
// queue they fill, and the two offer chests (the bundle sale and the limited credit bonus) in the
// right-hand layer of the heads-up display. The lobby owns it for one build of its layout and
// hands it what only the lobby can do.
class LobbyArrival {
public:
    static constexpr int kDailyBonusPriority = 5;
    static constexpr int kTournamentPriority = 20;
    static constexpr int kDefaultPriority = 99;
    static constexpr int kChestRepeatSeconds = 7;
    static constexpr double kChestGrowSeconds = 0.5;
    // The bonus chest's top: below the corner where the admin button stands.
    static constexpr float kBonusChestTop = 34.0f;
    // On a narrow screen both chests shrink to the sky right of the tower, down to this.
    static constexpr float kChestMinScale = 0.6f;
    static constexpr float kSaleChestLeftOfRight = 40.0f;
    static constexpr float kSaleChestAboveBottom = 35.0f;
    // The least room between a chest's picture and the screen's edge or the widgets beside it.
    static constexpr float kChestMargin = 4.0f;

    struct LobbyCalls {
        std::function<bool()> touchLocked;
        std::function<void()> startSocialLogin;
        std::function<void()> showFriendPicker;
        // The bonus chest's collect, once the tower takes touches.
        std::function<void()> collectLimited;
        // The sale screen's bundle was bought: its result goes over the lobby, outside the queue;
        // the result shown, which the queue then waits for.
        std::function<std::shared_ptr<ModalDialog>(const BundleInfo&)> purchaseBundleCompleted;
        // Where the tower's floors end on the right, in stage points; the bonus chest stands in
        // the sky beyond.
        std::function<float()> towerRight;
        // The results list, for a prize still to collect.
        std::function<void()> showTournamentResults;
        // A finished tournament without a prize, when no prize waits.
        std::function<void(const TournamentResultInfo&)> showTourneyOver;
        // The balance bar the daily bonus flies its coins into.
        std::function<std::shared_ptr<BalanceManager>()> balanceBar;
    };

    LobbyArrival(std::weak_ptr<engine::DisplayObjectContainer> lobby,
                 std::weak_ptr<engine::Sprite> chestLayer, LobbyCalls calls);
    ~LobbyArrival();

    // The lobby reply's limited bonus: a chest made now and shown by the next arrival checks.
    void createBonus(const std::optional<LimitedBonusInfo>& bonus);
    void evalUserWants(std::optional<DailyBonusInfo>& dailyBonus,
                       const std::vector<TournamentResultInfo>& tournamentResults);
    // Queues a dialog with the lobby as its delegate.
    void queue(const std::shared_ptr<ModalDialog>& dialog);

    const DialogQueue& dialogQueue() const { return dialogQueue_; }
    const std::shared_ptr<ModalDialogDelegate>& dialogAnswers() const { return dialogAnswers_; }
    const std::shared_ptr<SpecialChest>& bonusChest() const { return bonusChest_; }
    const std::shared_ptr<SpecialChest>& saleChest() const { return saleChest_; }

private:
    ArrivalChecks::Steps checkSteps();
    void showDailyBonus(const DailyBonusInfo& offer);
    void showSaleBundle(bool asScreen);
    void showBonus();
    struct ChestPlace {
        engine::Point at;
        float scale = 1.0f;
    };
    void growChest(const std::shared_ptr<SpecialChest>& chest, ChestPlace place);
    ChestPlace bonusChestPlace(SpecialChest& chest) const;
    ChestPlace saleChestPlace(SpecialChest& chest) const;
    float scaleBesideTower(const engine::Rectangle& fullSize) const;
    static void dropChest(std::shared_ptr<SpecialChest>& chest);

    std::weak_ptr<engine::Sprite> chestLayer_;
    LobbyCalls calls_;
    DialogQueue dialogQueue_;
    std::shared_ptr<ModalDialogDelegate> dialogAnswers_;
    // The sale screen's delegate: the queue's answers and the bundle's purchase.
    std::shared_ptr<StoreScreenDelegate> saleAnswers_;
    ArrivalChecks checks_;
    std::shared_ptr<SpecialChest> bonusChest_;
    std::shared_ptr<SpecialChest> saleChest_;
    std::weak_ptr<ModalDialog> saleScreen_;
    engine::Lifetime alive_;
};
