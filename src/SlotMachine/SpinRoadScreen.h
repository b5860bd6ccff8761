#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Leaderboard/LeaderboardEntryData.h"
#include "WinningBetData.h"
#include "quests/QuestInfo.h"

// What the spin road asks of the machine's screen: the reels, the pay lines, the bet controls,
// the balance bar, the meter, the tournament panel and the dialogs over them. The play state
// answers it with its widgets; the road keeps the order and the timing, the screen only shows.
class SpinRoadScreen {
public:
    virtual ~SpinRoadScreen() = default;

    // The bet controls and the reels.
    virtual bool isAnyWheelSpinning() const = 0;
    virtual std::int64_t totalBet() const = 0;
    virtual int lineAmount() const = 0;
    virtual std::int64_t betAmount() const = 0;
    virtual void setBetsLocked(bool locked) = 0;
    virtual void purchaseCredits(bool outOfCredits) = 0;

    // The start of a spin, after the bet is locked: the played lines flash over the reels, the
    // reels start one after another, the pull sounds play, the bet shows as spent, the meter
    // previews the bet's experience and the tournament panel's refresh timer stops.
    virtual void startSpinPresentation(int lineCount, std::int64_t totalBet, std::int64_t previewXP) = 0;

    // The reels' stop symbols: the server's, reel by reel from the top; or fallbacks of their own.
    virtual void setStopItems(const std::array<int, 9>& items) = 0;
    virtual void stopWheelsWithError() = 0;
    virtual void evalArrow() = 0;

    // The balance bar.
    virtual void clearDeductionSimulation() = 0;
    virtual void balanceRollUp() = 0;
    // After the stop: the bar settles on the model's balance when no coin flight will take it there.
    virtual void settleBalance() = 0;
    // Line wins grouped by the third reel's row: y 100, 160 or 220 of the screen, in that order.
    struct CoinGroupAt {
        float y = 0.0f;
        std::int64_t amt = 0;
    };
    virtual void flyCoinsIn(const std::vector<CoinGroupAt>& groups) = 0;

    // The tournament panel.
    virtual void tournamentEndSequence() = 0;
    virtual void removeLeaderboardRefreshNotification() = 0;
    virtual void processLeaderboardSpin(const std::vector<LeaderboardEntryData>& rows,
                                        std::int64_t entryCount,
                                        const std::array<nlohmann::json, 4>& winnerTiers,
                                        std::int64_t winAmount, std::int64_t multiplierUsed) = 0;
    virtual void evaluateActivePowerupQuantity() = 0;

    // A failed spin's code without a road of its own.
    virtual void showSpinError(int errorCode) = 0;

    // What a stopped spin presents.
    virtual void showQuestPopups(const std::vector<QuestInfo>& popups) = 0;
    virtual void playEffect(const char* role) = 0;
    virtual void showWinningLine(const WinningBetData& line) = 0;
    virtual void hideWinningLines() = 0;
    // Lines back over the reels; the cycle's pending step is the road's.
    virtual void returnLinesOverReels() = 0;

    // The experience meter: its level, and the model's level, XP and range shown with these durations.
    virtual std::int64_t meterLevel() const = 0;
    virtual void showModelExperience(double firstDuration, double secondDuration) = 0;

    // The dialogs that may follow a spin; each runs `completion` when it hands control back.
    virtual void showLevelUp(std::function<void()> completion) = 0;
    virtual void showRateUs(std::function<void()> completion) = 0;
    // What follows a spin's presentation: the collection piece, the star, the minigame, or ready.
    virtual void evalMinigameAndSpinPermission() = 0;
};
