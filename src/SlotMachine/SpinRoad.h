#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Database.h"
#include "SlotMachine/SpinRoadScreen.h"
#include "engine/runtime/Lifetime.h"
#include "quests/WinOnlyInfo.h"

namespace engine {
class DelayedCall;
}
class ObjectiveInfo;

// One spin of the open machine, from the tap to the choice of what follows: it guards the tap,
// sends "PULL_HANDLE", holds the reply until the reels have stopped and then applies it in one
// step. The server decides every outcome; the road previews only the spent bet and the bet's
// experience, and the balance it leaves in the model is the reply's. The play state owns it and
// answers its screen; `destroy` cuts every reply and delayed step still on its way, so a late
// reply changes the model (the server has acted) and calls nothing here.
class SpinRoad {
public:
    static constexpr double kErrorRollUpDelay = 1.0;
    static constexpr double kWinningLineSeconds = 1.0;
    static constexpr double kWinPause = 0.6;
    static constexpr double kLevelUpDialogDelay = 1.3;

    SpinRoad(SpinRoadScreen& screen, std::shared_ptr<ObjectiveInfo> objectiveInfo);

    void setMachineId(std::int64_t machineId) { machineId_ = machineId; }
    void setCreditBalance(double balance) { creditBalance_ = balance; }

    // The tap of the spin button (and auto spin's next turn).
    void pullHandle();
    // The third reel has settled.
    void lastWheelStopped();
    // A new spin or a change of bet or lines ends the winning-line cycle.
    void cancelCycleSequence();

    bool canSpinMachine() const { return canSpinMachine_; }
    void setCanSpinMachine(bool canSpin) { canSpinMachine_ = canSpin; }

    std::int64_t nextWinAmount() const { return nextWinAmount_; }
    double creditBalance() const { return creditBalance_; }
    std::int64_t lastSpinMultiplierUsed() const { return lastSpinMultiplierUsed_; }
    const std::optional<std::vector<WinningBetData>>& winningBets() const { return winningBets_; }
    bool holdsLeaderboardRows() const { return tempEntriesForUpdate_.has_value(); }
    const std::optional<MinigameInfo>& minigameInfo() const { return minigameInfo_; }
    void clearMinigameInfo() { minigameInfo_.reset(); }
    const std::optional<WinOnlyInfo>& winOnlyInfo() const { return winOnlyInfo_; }
    void clearWinOnlyInfo() { winOnlyInfo_.reset(); }
    const nlohmann::json& lastSpinObjectiveData() const { return lastSpinObjectiveData_; }
    const std::array<nlohmann::json, 4>& tierCounts() const { return tierCounts_; }

    // The line wins of a spin grouped by the third reel's row, in the order top, middle, bottom.
    static std::vector<SpinRoadScreen::CoinGroupAt> coinGroups(const std::vector<WinningBetData>& bets);

    // Nothing that is on its way reaches the screen any more.
    void destroy();

private:
    void onPullHandleComplete(const SpinResult& spin);
    void onPullHandleError(const DatabaseError& error);
    void clearHeldSpin();
    void processWinningBets();
    void cycleThroughWinningBets();
    void chooseNextStep();
    void showNewLevel();

    SpinRoadScreen& screen_;
    std::shared_ptr<ObjectiveInfo> objectiveInfo_;
    std::int64_t machineId_ = 0;

    bool canSpinMachine_ = false;
    std::int64_t nextWinAmount_ = 0;
    double creditBalance_ = 0;
    std::int64_t lastSpinMultiplierUsed_ = 0;
    std::optional<std::vector<WinningBetData>> winningBets_;
    std::optional<std::vector<LeaderboardEntryData>> tempEntriesForUpdate_;
    std::int64_t tempEntryCount_ = 0;
    std::array<nlohmann::json, 4> tempWinnerTiers_;
    std::array<nlohmann::json, 4> tierCounts_;
    std::optional<MinigameInfo> minigameInfo_;
    std::optional<WinOnlyInfo> winOnlyInfo_;
    nlohmann::json lastSpinObjectiveData_;
    std::shared_ptr<engine::DelayedCall> cycleSequence_;

    engine::Lifetime alive_;
};
