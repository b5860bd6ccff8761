#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "SlotMachine/ISlotMachine.h"
#include "SlotMachine/PlayScreenOwner.h"
#include "Tower/MachineInfo.h"
#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Clock.h"
#include "interfaces/IState.h"

namespace engine {
class DisplayObject;
}
class DialogLoading;
class DialogMoveOn;
class Game;
class ObjectiveInfo;
class PlayScreen;
class SpinRoad;
struct DatabaseError;
struct MachineResult;

// Game state 0: one slot machine, from the lobby's hand-over until the player goes back. It loads
// the machine from the server ("LOAD_MACHINE") behind the closed curtain, queues the machine's
// files on the open machine's loader, lays the machine out 15 frames after the loader is done,
// and then runs spins through its spin road. A failed load offers only the way back to the lobby.
// Game owns it; it owns everything it shows, and every reply or delayed step that arrives after
// its destroy calls nothing.
class PlayState : public engine::Sprite, public IState, public PlayScreenOwner, public ISlotMachine {
public:
    static constexpr int kReadyFrames = 15;
    static constexpr double kPictureFadeSeconds = 0.5;
    static constexpr double kReturnToLobbySeconds = 1.4;

    explicit PlayState(Game& game);
    static std::shared_ptr<PlayState> create(Game& game) { return std::make_shared<PlayState>(game); }
    ~PlayState() override;

    // Enters the machine; roomSprite is its tower picture on the modal layer, owned from now on.
    void initWithMachineInfo(const MachineInfo& machine, std::shared_ptr<engine::DisplayObject> roomSprite);

    void update() override {}
    void destroy() override;

    // Starts one spin (the spin button, auto spin).
    void pullHandle() override;
    // The home button: auto spin stops, and while the machine is idle the way back starts.
    void homeButtonTouched() override;
    // The curtain closes and, 1.4 s later, the lobby replaces this state; at most once.
    void goBackToLobbyWithTransition() override;
    // A new friend picker over the whole play screen, the store staying open beneath it.
    void showFriendPicker() override;
    // The store's social log-in choice: the lobby starts the log-in, so this is the way back.
    void facebookLoginOptionSelected() override { goBackToLobbyWithTransition(); }
    // A floor or the machine is complete (DialogMoveOn's reasons): a move-on dialog in place of any
    // still shown; its "To Tower" goes back to the lobby.
    void showMoveOnDialog(int reason) override;
    // The reels and the bet controls.
    void betAmountChanged(std::int64_t betPerLine) override;
    void betLineCountChanged(int lineCount) override;
    const std::vector<std::shared_ptr<ItemData>>& machineItemsData() const override {
        return machineItemsData_;
    }
    void closePayoutPanel() override {}
    void lastWheelStopped() override;
    std::weak_ptr<ISlotMachine> slotMachine() override;

    // Seconds until the running tournament ends; negative after it.
    double secondsRemainingInTournament() const override;
    void setTournament(std::int64_t tournamentId, std::int64_t secondsLeft) override;

    const std::optional<MachineInfo>& machineInfo() const { return machineInfo_; }
    std::int64_t machineId() const override { return machineId_; }
    const std::vector<std::int64_t>& betAmounts() const override { return betAmounts_; }
    const std::shared_ptr<ObjectiveInfo>& objectiveInfo() const override { return objectiveInfo_; }
    double tournamentId() const override { return tournamentId_; }
    engine::Sprite& stateLayer() override { return *this; }
    const std::array<double, 4>& tierPercentages() const override { return tierPercentages_; }
    const std::array<double, 4>& tierCounts() const override { return tierCounts_; }
    bool canSpinMachine() const;
    bool isReturningToLobby() const { return isReturningToLobby_; }
    bool isLaidOut() const;
    const std::shared_ptr<DialogLoading>& dialogLoading() const { return dialogLoading_; }
    PlayScreen* screen() const { return screen_.get(); }
    std::shared_ptr<DialogMoveOn> moveOnDialog() const { return moveOnDialog_.lock(); }
    SpinRoad* spinRoad() const override { return road_.get(); }

private:
    void onLoadMachineComplete(const MachineResult& machine);
    void onLoadMachineError(const DatabaseError& error);
    void failLoad(int errorCode);
    void applyMachineData(const MachineResult& machine);
    void queueMachineFiles(const std::vector<std::string>& soundFiles);
    void readyStep();
    void removeLoadingDialog();
    void fadeOutMachinePicture();
    void shake();

    Game& game_;
    std::optional<MachineInfo> machineInfo_;
    std::int64_t machineId_ = 0;
    std::shared_ptr<engine::DisplayObject> loadingMachineImage_;
    std::shared_ptr<DialogLoading> dialogLoading_;
    std::weak_ptr<DialogMoveOn> moveOnDialog_;  // the state's child while it shows

    std::vector<std::int64_t> betAmounts_;
    std::vector<std::shared_ptr<ItemData>> machineItemsData_;
    std::shared_ptr<ObjectiveInfo> objectiveInfo_;
    double tournamentId_ = 0;
    engine::Clock::WallTime tournamentEndDate_{};
    std::array<double, 4> tierPercentages_{};
    std::array<double, 4> tierCounts_{};
    bool isReturningToLobby_ = false;

    std::shared_ptr<engine::Sprite> contentLayer_;
    std::unique_ptr<PlayScreen> screen_;
    std::unique_ptr<SpinRoad> road_;
    EventSubscription shakeSubscription_;
    EventSubscription soundSubscription_;
    bool destroyed_ = false;
};
