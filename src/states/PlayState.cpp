/*
 * Runs one visit to a machine, from loading its data to the timed return to the lobby. The reply
 * is applied first, then the machine's files are queued, and when they are complete readyStep lays
 * out the reels and allows spins. Later calls go to the play screen for what is shown and to the
 * spin road for what is played; the road shares objectiveInfo_ with this state. A failed load ends
 * in failLoad, whose dialog leads back to the lobby. The open machine's id, colors and soundtrack
 * sit in a shared singleton, which is cleared only after this state has been replaced.
 */
#include "states/PlayState.h"

#include <chrono>
#include <cmath>

#include "Database.h"
#include "Game.h"
#include "GameConstants.h"
#include "GameHelpers.h"
#include "ReplyReader.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachine/PlayScreen.h"
#include "SlotMachine/SpinRoad.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundtrackDefinitions.h"
#include "UserInfo.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogInviteFriends.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogMoveOn.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/runtime/Log.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectiveReply.h"
#include "quests/ReelItemDefinitions.h"

namespace {

constexpr const char* kPowerupTypes[] = {"MULTIPLIER_X2", "MULTIPLIER_X3", "MULTIPLIER_X4", "MULTIPLIER_X5"};
constexpr float kShakeDistance = 5.0f;
constexpr double kShakeSeconds = 0.2;

// A single sound name counts only when it is longer than one character; the lists count whole.
std::vector<std::string> machineSoundFiles(const nlohmann::json& soundSet) {
    std::vector<std::string> files;
    if (!soundSet.is_object()) {
        return files;
    }
    // Missing keys and values of the wrong type are passed over. With pull "a", background
    // "bg.mp3" and wins "w1" and "w2", the result is bg.mp3, w1, w2: the one-character pull is
    // dropped, and the list entries follow the single names.
    for (const char* single : {"pull", "background", "wheel_spin", "wheel_stop"}) {
        const auto found = soundSet.find(single);
        if (found != soundSet.end() && found->is_string() && found->get<std::string>().size() > 1) {
            files.push_back(found->get<std::string>());
        }
    }
    for (const char* list : {"wins", "non_wins"}) {
        const auto found = soundSet.find(list);
        if (found != soundSet.end() && found->is_array()) {
            for (const auto& name : *found) {
                if (name.is_string()) {
                    files.push_back(name.get<std::string>());
                }
            }
        }
    }
    return files;
}

std::vector<std::string> colorTexts(const std::array<nlohmann::json, 5>& colors) {
    std::vector<std::string> texts;
    for (const auto& color : colors) {
        // A color that is not text becomes an empty string instead of being skipped, so the five
        // places keep their positions.
        texts.push_back(color.is_string() ? color.get<std::string>() : std::string());
    }
    return texts;
}

}  // namespace

PlayState::PlayState(Game& game) : game_(game) {
    UserInfo::getInstance().hasLoadedAMachine = true;
}

PlayState::~PlayState() = default;

// Must be called on a state already held by a shared_ptr, because the request below is tied to
// weak_from_this. That is why this work is not in the constructor.
void PlayState::initWithMachineInfo(const MachineInfo& machine,
                                    std::shared_ptr<engine::DisplayObject> roomSprite) {
    // The road receives this same object below, and the reply later fills it in place. Assigning a
    // new one after that would leave the road with the old data.
    objectiveInfo_ = std::make_shared<ObjectiveInfo>();
    loadingMachineImage_ = std::move(roomSprite);
    auto& bus = QuillmoorEventDispatcher::getInstance();
    shakeSubscription_ =
        bus.addEventListener(QuillmoorEvent::SHAKE_MACHINE, [this](const QuillmoorEvent&) { shake(); });
    soundSubscription_ = bus.addEventListener(QuillmoorEvent::SOUND_TOGGLED, [this](const QuillmoorEvent&) {
        if (UserInfo::getInstance().soundEnabled() && screen_) {
            screen_->playBackgroundLoop();
        }
    });
    auto& user = UserInfo::getInstance();
    // The multipliers start each visit at zero, and the event that follows lets listeners redraw
    // their counts.
    for (const char* type : kPowerupTypes) {
        user.setPowerupInventoryAmount(0, type);
    }
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MULTIPLIER_COUNT_UPDATE);

    machineInfo_ = machine;
    machineId_ = machine.machineId;
    user.lastMachinePlayed = static_cast<int>(machine.machineId);
    // The road keeps working on this screen, so the screen is made first.
    screen_ = std::make_unique<PlayScreen>(*this, game_);
    road_ = std::make_unique<SpinRoad>(*screen_, objectiveInfo_);
    road_->setMachineId(machineId_);

    contentLayer_ = engine::Sprite::create();
    addChild(contentLayer_);
    dialogLoading_ = DialogLoading::create(false);
    game_.addItemToModalLayer(dialogLoading_);

    // Sent last, when the screen, the road, the content layer and the loading dialog that its
    // handlers use all exist.
    Database::loadMachineInfo(
        weak_from_this(), machineId_, [this](MachineResult result) { onLoadMachineComplete(result); },
        [this](const DatabaseError& error) { onLoadMachineError(error); });
}

void PlayState::onLoadMachineComplete(const MachineResult& machine) {
    // Goes first because it settles machineId_, which the soundtrack and the file queue below rely
    // on.
    applyMachineData(machine);
    const std::vector<std::string> soundFiles = machineSoundFiles(machine.soundData);
    if (!soundFiles.empty()) {
        auto soundtrack = SoundTrackDefinition::fromSoundSet(machineId_, machine.soundData);
        SoundtrackDefinitions::getInstance().addRemoteSoundtrack(soundtrack);
        SlotMachineSingleton::getInstance().soundtrack = soundtrack;
    }
    // Also needed when the machine names no sounds, since the end of this queue is what leads to
    // readyStep.
    queueMachineFiles(soundFiles);
    screen_->processLeaderboardLoad(machine.leaderboardEntries, machine.leaderboardEntryCount,
                                    machine.winningTiers);
}

void PlayState::applyMachineData(const MachineResult& machine) {
    setTournament(static_cast<std::int64_t>(machine.tournamentId), machine.tournamentSeconds);
    // A reply without an id keeps the one asked for: asked for 7, a reply of 0 leaves 7, while a
    // reply of 12 switches to 12. The road is told again because it was given the first id on
    // entry.
    machineId_ = machine.machineId != 0 ? machine.machineId : machineId_;
    road_->setMachineId(machineId_);
    betAmounts_ = machine.betAmounts;
    // Read before the objectives, which need the collectable symbols found in these items.
    machineItemsData_ = ItemData::listFromReply(machineId_, machine.machineItems);
    ObjectiveReply::fillOnEntry(*objectiveInfo_, machine.objectiveData,
                                PlayScreen::collectableSymbols(machineItemsData_));
    tierPercentages_ = machine.tierPercentages;
    tierCounts_ = machine.tierCounts;
    screen_->startLeaderboardTimer();
    screen_->showModelBalanceAndLevel();
    road_->setCreditBalance(UserInfo::getInstance().creditBalance);
    // The loader files every download under the open machine's id: it is set before any file is queued.
    auto& context = SlotMachineSingleton::getInstance();
    context.machineId = machineId_;
    context.setMachineColors(colorTexts(machine.machineColors));
}

void PlayState::queueMachineFiles(const std::vector<std::string>& soundFiles) {
    auto& loader = SlotMachineSingleton::getInstance().assetManager();
    // Progress is shown only when the loader reports that it queued something; the queue is run
    // either way.
    if (loader.enqueueMachineAssets(machineId_, soundFiles) && dialogLoading_) {
        dialogLoading_->showProgressBar(true);
    }
    const engine::OwnerToken owner = weak_from_this();
    loader.loadQueue(
        engine::boundTo(owner,
                        [this, owner](double ratio) {
                            if (dialogLoading_) {
                                dialogLoading_->reportProgress(static_cast<float>(ratio));
                            }
                            // A ratio of 0.5 only moves the bar, while 1.0 also schedules
                            // readyStep a few frames later. The delayed call has the state as its
                            // owner, so destroy can remove it.
                            if (ratio >= 1.0) {
                                GameServices::juggler().delayedCall(owner, engine::Frames{kReadyFrames},
                                                                    [this] { readyStep(); });
                            }
                        }),
        // A loader that will not start would leave the player behind the curtain for ever.
        engine::boundTo(owner, [this] {
            onLoadMachineError({.errorID = ErrorCodes::IMAGE_DOWNLOAD_INTERRUPTED, .message = "refused"});
        }));
}

void PlayState::readyStep() {
    removeLoadingDialog();
    fadeOutMachinePicture();
    game_.moveCloudsOut(0.5, 1);
    if (!screen_->layoutMachine(*contentLayer_)) {
        // A machine whose symbols or bets make no reels cannot be played: the way back, as for a failed load.
        failLoad(ErrorCodes::GENERAL_ERROR);
        return;
    }
    // Comes last, once the reels exist. homeButtonTouched asks the same question, so this also
    // opens the way home.
    road_->setCanSpinMachine(true);
}

void PlayState::onLoadMachineError(const DatabaseError& error) {
    engine::Log::debug("PlayState", "the machine failed to load with code " + std::to_string(error.errorID));
    failLoad(error.errorID);
}

void PlayState::failLoad(int errorCode) {
    // readyStep has already done these two steps when the layout fails, and both do nothing the
    // second time.
    removeLoadingDialog();
    fadeOutMachinePicture();
    // Whatever the code, the button leads back to the lobby, and says so: nothing is asked again.
    auto dialog = DialogError::create(errorCode, "Lobby");
    dialog->completionBlock = engine::boundTo(weak_from_this(), [this] { goBackToLobbyWithTransition(); });
    game_.addItemToModalLayer(dialog);
}

void PlayState::removeLoadingDialog() {
    if (dialogLoading_) {
        dialogLoading_->removeFromParent(true);
        dialogLoading_->destroy();
        dialogLoading_.reset();
    }
}

void PlayState::fadeOutMachinePicture() {
    if (!loadingMachineImage_) {
        return;
    }
    // Moving the pointer out empties the member, so neither a second call nor destroy touches a
    // picture that is already fading. The callback holds the picture until it has been removed.
    auto picture = std::move(loadingMachineImage_);
    GameServices::juggler().tween(picture, kPictureFadeSeconds).fadeTo(0).onComplete([picture] {
        picture->removeFromParent(true);
    });
}

bool PlayState::isLaidOut() const {
    return screen_ && screen_->isLaidOut();
}

bool PlayState::canSpinMachine() const {
    return road_ && road_->canSpinMachine();
}

void PlayState::pullHandle() {
    // This only makes sure that there are reels to turn; whether a spin is allowed is left to the
    // road.
    if (road_ && screen_ && screen_->isLaidOut()) {
        road_->pullHandle();
    }
}

void PlayState::betAmountChanged(std::int64_t) {
    if (screen_) {
        // The amount itself is not used. A new bet shows the lines again, with the count the
        // screen holds now.
        betLineCountChanged(screen_->lineAmount());
    }
}

void PlayState::betLineCountChanged(int lineCount) {
    if (road_ && screen_ && screen_->isLaidOut()) {
        // The running cycle stops before the lines are drawn, so that the two do not show over
        // each other.
        road_->cancelCycleSequence();
        screen_->showPlayedLines(lineCount);
    }
}

void PlayState::lastWheelStopped() {
    if (road_) {
        road_->lastWheelStopped();
    }
}

std::weak_ptr<ISlotMachine> PlayState::slotMachine() {
    // Handed out as a weak pointer, so a holder does not keep the state alive after the machine is
    // left.
    return std::dynamic_pointer_cast<PlayState>(shared_from_this());
}

void PlayState::homeButtonTouched() {
    // Autospin ends even when the machine cannot be left yet. A tap during a spin therefore stops
    // the series, and another tap once the machine is idle goes home.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::AUTOSPIN_CANCEL);
    if (canSpinMachine()) {
        goBackToLobbyWithTransition();
    }
}

void PlayState::showMoveOnDialog(int reason) {
    // Only one of these dialogs is open at a time: a newer reason replaces the older one. The
    // pointer is weak, so a dialog that has already gone needs no clean-up here.
    if (const auto shown = moveOnDialog_.lock()) {
        shown->removeFromParent(true);
        shown->destroy();
    }
    auto dialog = DialogMoveOn::create(reason, objectiveInfo_ ? objectiveInfo_->playerStarCount() : 0);
    dialog->completionBlock = engine::boundTo(weak_from_this(), [this] { goBackToLobbyWithTransition(); });
    moveOnDialog_ = dialog;
    addChild(dialog);
}

void PlayState::goBackToLobbyWithTransition() {
    // The home button, the error dialog and the move-on dialog all lead here. The first call wins,
    // and later ones during the delay do not schedule a second change.
    if (isReturningToLobby_) {
        return;
    }
    isReturningToLobby_ = true;
    game_.setLogoVisibility(true);
    game_.moveCloudsIn(0.1, 1.2);
    // The lambda captures the game itself and not this state, since it goes on running after the
    // state has been destroyed.
    Game& game = game_;
    GameServices::juggler().delayedCall(weak_from_this(), kReturnToLobbySeconds, [&game] {
        // The change destroys this state: nothing below may reach it.
        game.changeState(Game::LOBBY_STATE);
        // The loop's name comes from the soundtrack in the shared context, so the loop must be
        // stopped before the context is cleared.
        auto& context = SlotMachineSingleton::getInstance();
        if (context.soundtrack) {
            if (const auto loop =
                    context.soundtrack->getSoundStringForSound(GameConstants::SOUND_MACHINE_BACKGROUND)) {
                SoundPlayer::getInstance().StopLoopingSound(*loop);
            }
        }
        context.clearOut();
    });
}

void PlayState::showFriendPicker() {
    addChild(DialogInviteFriends::create());
}

// Until the move-on dialog is built, the player stays at the machine.
void PlayState::setTournament(std::int64_t tournamentId, std::int64_t secondsLeft) {
    tournamentId_ = static_cast<double>(tournamentId);
    // The remaining time is turned into an end date, so it counts down without a timer: 90 seconds
    // left on entry read as 60 half a minute later.
    tournamentEndDate_ = engine::Clock::wallTimeAfter(GameServices::clock()->wallTime(), secondsLeft);
}

double PlayState::secondsRemainingInTournament() const {
    return GameHelpers::SecondsBetweenDates(GameServices::clock()->wallTime(), tournamentEndDate_);
}

void PlayState::shake() {
    // The state jumps 5 units in a random direction and glides back within 0.2 seconds; 90
    // degrees, for example, puts it at about (0, 5). The position is set and not added to, so
    // shakes in quick succession do not carry it away.
    const double angle = GameHelpers::RandomBetween(1, 360) * 3.14159265358979323846 / 180.0;
    // The state's rest place is the stage origin.
    setPosition(kShakeDistance * static_cast<float>(std::cos(angle)),
                kShakeDistance * static_cast<float>(std::sin(angle)));
    GameServices::juggler()
        .tween(std::static_pointer_cast<engine::Sprite>(shared_from_this()), kShakeSeconds)
        .moveTo(0, 0);
}

// In the order a machine is left; every pending call, tween and subscription of the visit ends
// here, so nothing that fires later reaches the state.
void PlayState::destroy() {
    // A second call must do nothing, because the objects below are already torn down by then.
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    if (screen_) {
        screen_->removeArrow(false);
    }
    if (road_) {
        // The road goes before the screen it works on.
        road_->destroy();  // the held objective data and rows, the winning-line cycle, late replies
    }
    if (screen_) {
        screen_->destroyLeaderboardPanel();
    }
    shakeSubscription_.cancel();
    soundSubscription_.cancel();
    if (screen_) {
        screen_->destroy();
    }
    machineItemsData_.clear();
    // Emptied by hand because the objective data is shared: the reset below drops only this
    // state's hold on it.
    if (objectiveInfo_ && objectiveInfo_->reelItemDefinitions) {
        objectiveInfo_->reelItemDefinitions->reelItemArray.clear();
    }
    objectiveInfo_.reset();
    removeLoadingDialog();
    if (loadingMachineImage_) {
        loadingMachineImage_->removeFromParent(true);
        loadingMachineImage_.reset();
    }
    // Placed after the teardown above, so it also catches whatever those steps scheduled for this
    // state.
    GameServices::juggler().removeAllOf(weak_from_this());
    removeFromParent(true);
    engine::Sprite::destroy();
}
