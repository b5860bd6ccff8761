#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "SlotMachine/SpinRoadScreen.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"
#include "engine/geom/Rectangle.h"
#include "engine/runtime/Lifetime.h"
#include "quests/ObjectiveReply.h"

namespace engine {
class Button;
class DelayedCall;
class Image;
class Sprite;
}  // namespace engine
class AudioButton;
class BalanceManager;
class BetLineManager;
class BetManager;
class DialogLevelUp;
class DialogRateUs;
class PlayBalanceAnswers;
class ItemData;
class SpinButton;
class WheelManager;
class ExperienceMeter;
class Game;
class LeaderboardManager;
class TournamentRun;
class ObjectiveButton;
class PlayPowerups;
class PlaySaleBundle;
class PlayScreenOwner;
class StoreScreenHost;
class PostSpinChain;
struct ObjectivesOwner;

// The machine's screen inside the play state: the background, the reel window and pay lines,
// the heads-up widgets and the first-spin arrow, laid out in their layer order, and the answers
// to what the spin road asks of them. The play state owns it from entering the machine (the
// panel, the meter and the balance bar exist before the layout) until its destroy.
class PlayScreen final : public SpinRoadScreen {
public:
    static constexpr double kLineFlashHold = 0.25;
    static constexpr double kLineFadeSeconds = 0.25;
    static constexpr double kWinningLineFadeIn = 0.25;
    static constexpr double kOtherLinesFadeOut = 0.1;
    static constexpr double kArrowFadeSeconds = 0.5;
    static constexpr double kArrowLoopSeconds = 0.8;

    PlayScreen(PlayScreenOwner& state, Game& game);
    ~PlayScreen() override;

    // The symbols that can be objectives, in the machine's symbol order.
    static std::vector<ObjectiveReply::CollectableSymbol> collectableSymbols(
        const std::vector<std::shared_ptr<ItemData>>& items);

    // Entering the machine, before the layout.
    void startLeaderboardTimer();
    // The minigame hand-off: the machine slides out, and later back, with the panel's tick.
    void stopLeaderboardForMinigame();
    void resumeLeaderboardAfterMinigame();
    void showModelBalanceAndLevel();
    void processLeaderboardLoad(const std::vector<LeaderboardEntryData>& rows, std::int64_t entryCount,
                                const std::array<nlohmann::json, 4>& winnerTiers);

    // False when the machine's symbols or bets cannot make reels and controls (nothing is shown).
    bool layoutMachine(engine::Sprite& contentLayer);
    // A change of bet or lines: the cycle's lines go back over the reels and the played ones show.
    void showPlayedLines(int lineCount);
    bool isLaidOut() const { return machineLayer_ != nullptr; }
    void playBackgroundLoop();
    // Where the spin button takes a tap (stage coordinates); none before the layout.
    std::optional<engine::Point> spinButtonPoint() const;
    void removeArrow(bool fadeOut = false);
    bool hasArrow() const { return arrow_ != nullptr; }
    const engine::Image* arrow() const { return arrow_.get(); }

    BalanceManager* balanceManager() const { return balanceManager_.get(); }
    PlayBalanceAnswers* balanceAnswers() const { return balanceAnswers_.get(); }
    // The level-up dialog while it shows over the machine; null otherwise.
    std::shared_ptr<DialogLevelUp> levelUpDialog() const { return levelUpDialog_.lock(); }
    std::shared_ptr<DialogRateUs> rateUsDialog() const { return rateUsDialog_.lock(); }
    ExperienceMeter* experienceMeter() const { return experienceMeter_.get(); }
    LeaderboardManager* leaderboardManager() const { return leaderboardManager_.get(); }
    const std::shared_ptr<engine::Sprite>& machineLayer() const { return machineLayer_; }
    const StoreScreenHost* storeHost() const { return storeHost_.get(); }
    // Null before the layout.
    const PostSpinChain* postSpinChain() const { return chain_.get(); }
    SpinButton* spinButton() const { return spinButton_.get(); }
    const std::shared_ptr<engine::Button>& homeButton() const { return backItem_; }
    PlayPowerups* powerups() const { return powerups_.get(); }
    PlaySaleBundle* saleBundle() const { return saleBundle_.get(); }

    // Leaving the machine: the tournament panel goes first, then (after the play state's own
    // subscriptions) the rest.
    void destroyLeaderboardPanel();
    void destroy();

    // SpinRoadScreen.
    bool isAnyWheelSpinning() const override;
    std::int64_t totalBet() const override;
    int lineAmount() const override;
    std::int64_t betAmount() const override;
    void setBetsLocked(bool locked) override;
    void purchaseCredits(bool outOfCredits) override;
    void startSpinPresentation(int lineCount, std::int64_t totalBet, std::int64_t previewXP) override;
    void setStopItems(const std::array<int, 9>& items) override;
    void stopWheelsWithError() override;
    void evalArrow() override;
    void clearDeductionSimulation() override;
    void balanceRollUp() override;
    void settleBalance() override;
    void flyCoinsIn(const std::vector<CoinGroupAt>& groups) override;
    void tournamentEndSequence() override;
    void removeLeaderboardRefreshNotification() override;
    void processLeaderboardSpin(const std::vector<LeaderboardEntryData>& rows, std::int64_t entryCount,
                                const std::array<nlohmann::json, 4>& winnerTiers, std::int64_t winAmount,
                                std::int64_t multiplierUsed) override;
    void evaluateActivePowerupQuantity() override;
    void showSpinError(int errorCode) override;
    void showQuestPopups(const std::vector<QuestInfo>& popups) override;
    void playEffect(const char* role) override;
    void showWinningLine(const WinningBetData& line) override;
    void hideWinningLines() override;
    void returnLinesOverReels() override;
    std::int64_t meterLevel() const override;
    void showModelExperience(double firstDuration, double secondDuration) override;
    void showLevelUp(std::function<void()> completion) override;
    void showRateUs(std::function<void()> completion) override;
    void evalMinigameAndSpinPermission() override;

private:
    void addBackground(engine::Sprite& contentLayer);
    void addHomeButton();
    void addControls();
    engine::Rectangle saleChestRoom() const;
    void buildPostSpinChain(engine::Sprite& contentLayer);
    void startTournamentRun();
    void answerTheStore();
    bool leaderboardRefreshAllowed() const;
    std::shared_ptr<LeaderboardManager> rebuildLeaderboard();

    PlayScreenOwner& state_;
    Game& game_;
    std::shared_ptr<BalanceManager> balanceManager_;
    std::unique_ptr<PlayBalanceAnswers> balanceAnswers_;
    std::weak_ptr<DialogLevelUp> levelUpDialog_;  // the machine layer's child while it shows
    std::weak_ptr<DialogRateUs> rateUsDialog_;    // the same
    std::shared_ptr<ExperienceMeter> experienceMeter_;
    std::unique_ptr<TournamentRun> tournamentRun_;
    std::shared_ptr<LeaderboardManager> leaderboardManager_;
    std::array<nlohmann::json, 4> tierCounts_;  // the latest reply's tier sizes
    std::shared_ptr<ObjectivesOwner> objectivesOwner_;
    std::shared_ptr<ObjectiveButton> objectiveButton_;
    std::shared_ptr<engine::Sprite> machineLayer_;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Button> backItem_;
    std::shared_ptr<engine::Sprite> wheelLayer_;
    std::shared_ptr<WheelManager> wheelManager_;
    std::shared_ptr<engine::Sprite> lineLayer_;
    std::shared_ptr<BetLineManager> betLineManager_;
    std::shared_ptr<BetManager> betManager_;
    std::shared_ptr<SpinButton> spinButton_;
    std::shared_ptr<AudioButton> audioButton_;
    std::unique_ptr<PlayPowerups> powerups_;
    std::unique_ptr<PlaySaleBundle> saleBundle_;
    std::shared_ptr<engine::Image> arrow_;
    std::unique_ptr<PostSpinChain> chain_;
    std::vector<engine::Subscription> listeners_;
    std::unique_ptr<StoreScreenHost> storeHost_;
    engine::Lifetime alive_;
};
