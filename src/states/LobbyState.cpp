/*
 * Builds the lobby behind the closed curtain through a chain of callbacks, then hands the player's
 * taps on to dialogs, the store or a machine. initialLoad makes the display helpers and sends the
 * request; the reply fills floors_ and leads through the picture download to buildLayout, and the
 * map then reports that it is ready. Failures show a dialog that re-enters the chain at
 * initialLoad or downloadPictures, or ends the game when asking again is pointless. Taps that need
 * the tower go through isTouchLocked, which counts a lobby without a tower as locked. Work that
 * finishes later is tied to a weak owner token, because the lobby can be gone by then.
 */
#include "states/LobbyState.h"

#include <chrono>

#include "Assets.h"
#include "Database.h"
#include "Game.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "InAppPurchaseManager/StoreScreenHost.h"
#include "Lobby/AccountLink.h"
#include "Lobby/BeginningAnimationSteps.h"
#include "Lobby/LobbyArrival.h"
#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/LobbySky.h"
#include "Lobby/LobbyTournaments.h"
#include "Lobby/MachineHandOff.h"
#include "Lobby/MachinePictureDownload.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/BalanceManagerDelegate.h"
#include "Tower/MapState.h"
#include "Tower/MapStateDelegate.h"
#include "UserInfo.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogInviteFriends.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogLogIn.h"
#include "dialogs/DialogNameEntry.h"
#include "dialogs/DialogOutOfDate.h"
#include "dialogs/DialogPurchaseBundleComplete.h"
#include "dialogs/ModalDialog.h"
#include "engine/animation/BoundCallback.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "payments/PurchaseResume.h"

namespace {

constexpr std::string_view kLogPrefix = "LobbyState";

}  // namespace

// Setup waits for the stage instead of running here, because weak_from_this is still empty inside
// a constructor and init hands that token to its callbacks. The subscription is cancelled before
// init runs, so adding the lobby to a stage again does not set it up twice.
LobbyState::LobbyState(Game& game) : game_(game) {
    addedToStage_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        addedToStage_.cancel();
        init();
    });
}

// Defaulted here and not in the header, since the unique_ptr members point to types that are
// complete only in this file.
LobbyState::~LobbyState() = default;

void LobbyState::init() {
    // The callback tables must exist before initialLoad, which passes balanceAnswers_ to the
    // heads-up display, and before buildTower, which passes mapAnswers_ to the map.
    answerTheWidgets();
    // Without a stored player id the introduction may ask for the log-in. The subscription belongs
    // to the lobby and not to its layers, so it outlives a retried load and ends in destroy.
    if (!UserInfo::getInstance().hasPlayerId()) {
        showLoginDialog_ = QuillmoorEventDispatcher::getInstance().addEventListener(
            QuillmoorEvent::SHOW_LOGIN_DIALOG, [this](const QuillmoorEvent&) { onShowLoginDialog(); });
    }
    initialLoad();
}

// Runs once per lobby. clearLayers leaves these tables alone, so the bar and the map built by a
// retry are given the same ones.
void LobbyState::answerTheWidgets() {
    const engine::OwnerToken owner = weak_from_this();
    mapAnswers_ = std::make_shared<MapStateDelegate>();
    mapAnswers_->towerReady = engine::boundTo(owner, [this] { towerReady(); });
    mapAnswers_->onMapViewPortChanged =
        engine::boundTo(owner, [this](float x, float y, float scale) { onMapViewPortChanged(x, y, scale); });
    mapAnswers_->onTouchLockedChanged = engine::boundTo(owner, [this] { onTouchLockedChanged(); });
    mapAnswers_->roomSelected =
        engine::boundTo(owner, [this](const MachineInfo& machine, std::shared_ptr<engine::Sprite> picture) {
            roomSelected(machine, picture);
        });
    balanceAnswers_ = std::make_shared<BalanceManagerDelegate>();
    balanceAnswers_->purchaseCredits = engine::boundTo(owner, [this] { purchaseCredits(); });
    balanceAnswers_->collectButtonClicked = engine::boundTo(owner, [this] { openCollectDialog(false); });
    // The ordinary and the limited collect finish in the same way, so both report their amount
    // through this one handler.
    const auto completed = [this](std::int64_t amount) { collectDialog_.completed(amount); };
    balanceAnswers_->collectActionCompleted = engine::boundTo(owner, completed);
    balanceAnswers_->collectLimitedActionCompleted = engine::boundTo(owner, completed);
    balanceAnswers_->collectActionError =
        engine::boundTo(owner, [this](const std::shared_ptr<DialogError>& dialog) {
            collectDialog_.failed();
            addChild(dialog);
        });
    giftCenterAnswers_ = std::make_shared<DialogRequests::Lobby>();
    giftCenterAnswers_->showFriendPicker = engine::boundTo(owner, [this] { showFriendPicker(); });
    answerTheStore();
}

void LobbyState::answerTheStore() {
    const engine::OwnerToken owner = weak_from_this();
    // The strong pointer is made only when the host asks for a layer. Storing one in the host,
    // which the lobby owns, would form a cycle and keep the lobby alive.
    auto self = [this] {
        return std::static_pointer_cast<engine::DisplayObjectContainer>(shared_from_this());
    };
    storeHost_ = std::make_unique<StoreScreenHost>(StoreScreenHost::Calls{
        .storeLayer = self,
        .resultLayer = self,
        .balanceManager = [this] { return headsUp_ ? headsUp_->balanceManager() : nullptr; },
        .mayOpen = [this] { return !isTouchLocked(); },
        .showFriendPicker = engine::boundTo(owner, [this] { showFriendPicker(); }),
        .facebookLoginOptionSelected = engine::boundTo(owner, [this] { facebookLoginOptionSelected(); })});
}

void LobbyState::showFriendPicker() {
    addChild(DialogInviteFriends::create());
}

void LobbyState::purchaseCredits() {
    if (storeHost_) {
        storeHost_->purchaseCredits();
    }
}

// A purchase credited while no screen waited for it shows in the bar at once.
void LobbyState::resumePendingPurchases() {
    PurchaseResume::afterLobbyLoad(engine::boundTo(weak_from_this(), [this] {
        // The bar is tested when the callback runs, since clearLayers may have taken the heads-up
        // display away in the meantime.
        if (headsUp_ && headsUp_->balanceManager()) {
            headsUp_->balanceManager()->balanceRollUp();
        }
    }));
}

// Also the retry after a failed load: what the failed attempt built goes first, so no old bar or
// layer is left listening behind the new ones.
void LobbyState::initialLoad() {
    clearLayers();
    // The tower's layer goes in first and still empty. buildTower fills it later without changing
    // its place behind what is added to the lobby afterwards.
    towerLayer_ = engine::Sprite::create();
    addChild(towerLayer_);
    const engine::OwnerToken owner = weak_from_this();
    headsUp_ = std::make_unique<LobbyHeadsUp>(
        *this,
        LobbyHeadsUp::Taps{
            .wins = engine::boundTo(owner, [this] { tournaments_ ? tournaments_->winsTapped() : void(); }),
            .facebookLogin = engine::boundTo(owner, [this] { facebookLoginTouched(); }),
            .admin = engine::boundTo(owner, [this] { enterAdmin(); }),
            .mailbox = engine::boundTo(owner, [this] { mailboxTouched(); })},
        balanceAnswers_);
    // headsUp_ has to exist already, because its right-hand layer is passed in here. The arrival
    // and the tournaments call each other through lambdas that read the members at call time, so
    // either could be built first, but neither may use those calls until both exist.
    arrival_ = std::make_unique<LobbyArrival>(
        std::static_pointer_cast<engine::DisplayObjectContainer>(shared_from_this()),
        headsUp_->contentLayerRight(),
        LobbyArrival::LobbyCalls{
            .touchLocked = [this] { return isTouchLocked(); },
            .startSocialLogin = [this] { facebookLoginTouched(); },
            .showFriendPicker = [this] { showFriendPicker(); },
            .collectLimited = [this] { collectLimitedButtonClicked(); },
            .purchaseBundleCompleted = [this](const BundleInfo& bundle) -> std::shared_ptr<ModalDialog> {
                auto result = DialogPurchaseBundleComplete::create(
                    bundle, headsUp_ ? headsUp_->balanceManager() : nullptr);
                addChild(result);
                return result;
            },
            .towerRight = [this] { return towerMap_ ? towerMap_->floorsRight() : 0.0f; },
            .showTournamentResults = [this] { tournaments_->showTournamentResults(); },
            .showTourneyOver =
                [this](const TournamentResultInfo& result) { tournaments_->ShowTourneyOver(result); },
            .balanceBar = [this] { return headsUp_ ? headsUp_->balanceManager() : nullptr; }});
    tournaments_ = std::make_unique<LobbyTournaments>(LobbyTournaments::LobbyCalls{
        .touchLocked = [this] { return isTouchLocked(); },
        .queue = [this](const std::shared_ptr<ModalDialog>& dialog) { arrival_->queue(dialog); },
        .balanceBar = [this] { return headsUp_ ? headsUp_->balanceManager() : nullptr; }});
    // clearLayers does not remove the loading dialog, so a retry finds the old one and reuses it.
    // The parent test below keeps it from being added to the modal layer a second time.
    if (!dialogLoading_) {
        dialogLoading_ = DialogLoading::create(false);
    }
    game_.moveCloudsIn(0, 0);
    game_.setLogoVisibility(true);
    if (!dialogLoading_->parent()) {
        game_.addItemToModalLayer(dialogLoading_);
    }
    sendLobbyRequest();
}

void LobbyState::sendLobbyRequest() {
    const engine::OwnerToken owner = weak_from_this();
    auto onComplete = [this](LobbyResult lobby) { onLoadLobbyComplete(lobby); };
    auto onError = [this](const DatabaseError& error) { onLoadLobbyError(error); };
    // The id is read anew for each attempt, so a retry follows the account as it is then. Both
    // requests answer to the same two handlers.
    if (UserInfo::getInstance().hasPlayerId()) {
        Database::loadLobby(owner, {}, onComplete, onError);
    } else {
        Database::loadLobbyFirstTimePlayer(owner, {}, onComplete, onError);
    }
}

void LobbyState::onLoadLobbyComplete(const LobbyResult& lobby) {
    // The wall time lets the start-up benchmark tell the lobby from the process exit.
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    engine::Log::debug(kLogPrefix, "lobby loaded: " + std::to_string(lobby.floors.size()) +
                                       " floors, at wall time " + std::to_string(wallMs) + " ms");
    floors_ = lobby.floors;
    tournaments_->setResults(lobby.tournamentResults);
    // The stored value is read before anything is recorded and must be settled before buildTower
    // makes the map.
    recordTopFloor(UserInfo::getInstance().topFloorReached() == 0);
    imagesToDownload_ = MachinePictureDownload::missingPictures(floors_);
    headsUp_->showPlayerProgress();
    // The daily bonus is only kept here. onTouchLockedChanged passes it to the arrival once the
    // map takes touches.
    dailyBonusInfo_ = lobby.dailyBonus;
    arrival_->createBonus(lobby.limitedBonus);
    resumePendingPurchases();
    // Stays last: when no picture is missing, this call goes straight on to build the tower, which
    // needs the floors and results stored above.
    downloadPictures();
}

// A device that never recorded a top floor takes the highest unlocked one of the reply, so the
// map does not deliver floors the player already has with an animation.
void LobbyState::recordTopFloor(bool storedTopFloorWasZero) {
    if (!storedTopFloorWasZero) {
        return;
    }
    UserInfo& user = UserInfo::getInstance();
    for (const FloorInfo& floor : floors_) {
        // Comparing with the value just stored makes the order of the floors irrelevant. With
        // nothing stored and floors 1 and 2 open but 3 locked, the record goes from 0 to 1 to 2
        // and stops there. If every floor is locked it stays at 0.
        if (!floor.isLocked() && floor.floorNumber() > user.topFloorReached()) {
            user.setTopFloorReached(floor.floorNumber());
        }
    }
}

void LobbyState::onLoadLobbyError(const DatabaseError& error) {
    engine::Log::debug(kLogPrefix, "lobby load failed with code " + std::to_string(error.errorID));
    auto dialog = DialogError::create(error.errorID);
    // The code is copied into the callback because the error is only a reference here and the
    // player may close the dialog much later. The loading dialog stays up meanwhile, ready for the
    // retry.
    dialog->completionBlock = engine::boundTo(weak_from_this(), [this, code = error.errorID] {
        if (DialogError::retryCanSucceed(code)) {
            initialLoad();
        } else {
            showOutOfDate();
        }
    });
    game_.addItemToModalLayer(dialog);
}

// Asking again would meet the same refusal: the player learns why and can only leave.
void LobbyState::showOutOfDate() {
    engine::Log::debug(kLogPrefix, "this version of the game is no longer served");
    // No further load follows that would take the loading dialog away, so it goes here.
    removeLoadingDialog();
    game_.addItemToModalLayer(
        DialogOutOfDate::create(engine::boundTo(weak_from_this(), [this] { game_.quit(); })));
}

// Serves both the first download and the retry after an interrupted one. The old downloader goes
// first, so that two never run side by side.
void LobbyState::downloadPictures() {
    downloader_.reset();
    // Machines may share a picture: a list of a, b, a becomes a, b, so nothing is fetched twice.
    // The result is stored back, and a retry starts from the shortened list.
    imagesToDownload_ = GameHelpers::filterDuplicates(imagesToDownload_);
    // With nothing to fetch there is no progress bar and no settling delay; the layout follows
    // within this same call.
    if (imagesToDownload_.empty()) {
        assetsLoadedAndReady();
        return;
    }
    engine::Log::debug(kLogPrefix,
                       "fetching " + std::to_string(imagesToDownload_.size()) + " machine pictures");
    const engine::OwnerToken owner = weak_from_this();
    downloader_ = std::make_unique<MachinePictureDownload>(
        imagesToDownload_,
        MachinePictureDownload::Handlers{
            .onProgress = engine::boundTo(owner,
                                          [this](double ratio) {
                                              if (dialogLoading_) {
                                                  dialogLoading_->reportProgress(static_cast<float>(ratio));
                                              }
                                          }),
            .onComplete = engine::boundTo(owner, [this] { onPicturesDownloaded(); }),
            .onError = engine::boundTo(owner, [this] { onPictureDownloadError(); })});
    // The bar is made visible before the start, so that the first progress report already has a
    // bar to move.
    if (dialogLoading_) {
        dialogLoading_->showProgressBar(true);
    }
    // Starting is a step of its own so that downloader_ is assigned before any handler can run.
    downloader_->start();
}

void LobbyState::onPicturesDownloaded() {
    // The half second also takes the reset out of the downloader's own callback, where it would
    // destroy the object that is still calling.
    GameServices::juggler().delayedCall(weak_from_this(), kDownloadSettleSeconds, [this] {
        downloader_.reset();
        assetsLoadedAndReady();
    });
}

void LobbyState::onPictureDownloadError() {
    auto dialog = DialogError::create(ErrorCodes::IMAGE_DOWNLOAD_INTERRUPTED);
    // Only the pictures are asked for again. The floors and the rest of the lobby reply are kept,
    // unlike after a failed lobby load.
    dialog->completionBlock = engine::boundTo(weak_from_this(), [this] { downloadPictures(); });
    game_.addItemToModalLayer(dialog);
}

void LobbyState::assetsLoadedAndReady() {
    removeLoadingDialog();
    buildLayout();
}

void LobbyState::buildLayout() {
    buildTower();
    headsUp_->layout(*this);
}

void LobbyState::buildTower() {
    // towerMap_ is still null while create runs, so whatever the map reports during its
    // construction meets a locked lobby without a tower.
    towerMap_ = MapState::create(mapAnswers_, floors_);
    // Puts the map's origin on the bottom edge of the screen: on a screen 768 high, its y is 768.
    towerMap_->setY(GameDisplayHelpers::ScreenSize().height);
    towerLayer_->addChild(towerMap_);
    clearMapTouchCatcher();
    // The sky needs the finished map's height, so it comes after the tower.
    sky_ = std::make_unique<LobbySky>(*this, towerMap_->height());
}

// The map catches touches in the empty sky with a plain white sheet that it leaves opaque, which
// would hide the sky behind the tower; it only has to be hit, not seen.
void LobbyState::clearMapTouchCatcher() {
    const auto blank = Assets::GetTexture("blank_square");
    // The sheet is found by its texture, which works as long as the lookup gives the same texture
    // object the map uses. The test of blank matters: if the texture were missing, images without
    // a texture would compare equal to it and be hidden.
    for (int i = 0; blank && i < towerMap_->numChildren(); ++i) {
        if (const auto image = std::dynamic_pointer_cast<engine::Image>(towerMap_->childAt(i));
            image && image->texture() == blank) {
            image->setAlpha(0.0f);
        }
    }
}

void LobbyState::towerReady() {
    game_.moveCloudsOut(0.25, 0.75);
    if (sky_) {
        sky_->fadeInClouds();
    }
    // The zoom starts a frame later, and the map is tested again then because the layers may have
    // been cleared in between.
    GameServices::juggler().delayedCall(weak_from_this(), engine::Frames{1}, [this] {
        if (towerMap_) {
            towerMap_->initialTowerZoom(kTowerIntroSeconds);
        }
    });
}

void LobbyState::onMapViewPortChanged(float mapX, float mapY, float scale) {
    // The map reports once while it is being built, before there is a sky to move.
    if (!sky_ || !towerMap_) {
        return;
    }
    // The sky gets the zoom relative to the smallest scale, so a map zoomed fully out counts as 1
    // and one at twice that scale as 2. Its answer decides whether the map has to work out again
    // which floors are visible.
    if (sky_->followMap({mapX, mapY}, scale / MapState::SCALE_MIN)) {
        towerMap_->updateFloorVisibility();
    }
}

void LobbyState::roomSelected(const MachineInfo& machine,
                              const std::shared_ptr<engine::DisplayObject>& picture) {
    // A second tap while the first machine is on its way would start a second hand-off.
    if (handingOff_ || !picture || !picture->stage() || !towerMap_) {
        return;
    }
    // Set before the map is locked, so that a lock report coming back at once already sees the
    // lobby as locked. It is not cleared again: from here on this lobby takes no more taps.
    handingOff_ = true;
    towerMap_->lockTouch();
    engine::Log::debug(kLogPrefix, "machine " + std::to_string(machine.machineId) + " chosen");
    MachineHandOff::start(game_, *towerMap_, machine, picture, weak_from_this());
}

void LobbyState::mailboxTouched() {
    if (isTouchLocked()) {
        return;
    }
    // Each tap builds a new gift center from the mailbox as it stands at that moment.
    auto giftCenter = DialogRequests::create(UserInfo::getInstance().mailboxNotifications(),
                                             headsUp_ ? headsUp_->balanceManager() : nullptr);
    giftCenter->lobby = giftCenterAnswers_;
    addChild(giftCenter);
}

std::optional<engine::Point> LobbyState::machineCentreOnScreen(std::int64_t machineId) const {
    return towerMap_ ? towerMap_->machineCenterOnStage(machineId) : std::nullopt;
}

std::optional<engine::Point> LobbyState::builderButtonCentreOnScreen() const {
    return towerMap_ ? towerMap_->builderButtonCenterOnStage() : std::nullopt;
}

void LobbyState::facebookLoginTouched() {
    if (isTouchLocked()) {
        return;
    }
    // Made at the first tap and kept, so later taps start the same link again. Its callback asks
    // for the lobby state anew, which loads the lobby from the beginning.
    if (!accountLink_) {
        accountLink_ = std::make_unique<AccountLink>(
            std::static_pointer_cast<engine::DisplayObjectContainer>(shared_from_this()),
            engine::boundTo(weak_from_this(), [this] { game_.changeState(Game::LOBBY_STATE); }));
    }
    accountLink_->start();
}

// The map unlocks once per arrival in the ordinary course: after its first zoom, after a floor
// delivery or at the end of the introduction.
void LobbyState::onTouchLockedChanged() {
    // The map reports locking as well as unlocking; only an unlock continues.
    if (isTouchLocked()) {
        return;
    }
    completeHeadsUpForNewPlayer();
    // One test covers both objects, because arrival_ and tournaments_ are built together in
    // initialLoad and cleared together in clearLayers.
    if (arrival_) {
        arrival_->evalUserWants(dailyBonusInfo_, tournaments_->currentResults());
    }
}

void LobbyState::completeHeadsUpForNewPlayer() {
    // This runs at every unlock. The widget test makes it take effect once, and the id test holds
    // it back until the new player has an account.
    if (!headsUp_ || headsUp_->hasPlayerWidgets() || !UserInfo::getInstance().hasPlayerId()) {
        return;
    }
    headsUp_->addPlayerWidgets();
    headsUp_->showPlayerProgress();
    // The new account's balance is the server's; the lobby reply was for no account.
    Database::reloadBalance(
        weak_from_this(),
        [this](bool) {
            if (headsUp_ && headsUp_->balanceManager()) {
                headsUp_->balanceManager()->updateWithBalance();
            }
        },
        [](const DatabaseError& error) {
            // The failure is only logged, and the bar keeps what it already shows.
            engine::Log::debug(kLogPrefix,
                               "the new balance failed with code " + std::to_string(error.errorID));
        });
}

// A second request replaces the open log-in, it never stacks.
void LobbyState::onShowLoginDialog() {
    removeIntroDialog(loginDialog_);
    engine::Log::debug(kLogPrefix, "the log-in dialog opens");
    loginDialog_ = DialogLogIn::create(engine::boundTo(weak_from_this(), [this] { onLoginComplete(); }));
    addChild(loginDialog_);
}

void LobbyState::onLoginComplete() {
    // A player id at this point means the log-in found an account: the introduction is marked
    // finished before the lobby is loaded again. Without one, the player goes on to choose a name.
    if (UserInfo::getInstance().hasPlayerId()) {
        BeginningAnimationSteps::moveTo(BeginningAnimationSteps::FINISHED);
        game_.changeState(Game::LOBBY_STATE);
        return;
    }
    removeIntroDialog(loginDialog_);
    removeIntroDialog(nameEntryDialog_);
    const engine::OwnerToken owner = weak_from_this();
    nameEntryDialog_ = DialogNameEntry::create(engine::boundTo(owner, [this] { onNameEntryComplete(); }),
                                               engine::boundTo(owner, [this] { onNameEntryOauthError(); }));
    addChild(nameEntryDialog_);
}

void LobbyState::onNameEntryComplete() {
    // Listeners hear of the finished name entry at once, while the dialog stays for two more
    // seconds.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::NAME_ENTRY_COMPLETE);
    // The dialog plays its closing animation meanwhile.
    GameServices::juggler().delayedCall(weak_from_this(), kNameEntryRemovalSeconds,
                                        [this] { removeIntroDialog(nameEntryDialog_); });
}

void LobbyState::onNameEntryOauthError() {
    removeIntroDialog(nameEntryDialog_);
    onShowLoginDialog();
}

// Takes the member by reference so that it becomes null itself. A repeated call then does nothing,
// and the accessors report that no dialog is open.
void LobbyState::removeIntroDialog(std::shared_ptr<engine::Sprite>& dialog) {
    if (dialog) {
        dialog->removeFromParent();
        dialog->destroy();
        dialog.reset();
    }
}

void LobbyState::collectLimitedButtonClicked() {
    openCollectDialog(true);
}

// The dialog asks the bar to collect once it has slid in; the tower must take touches.
void LobbyState::openCollectDialog(bool limited) {
    // A request that comes while the tower is locked or the bar is absent is dropped, not kept for
    // later.
    if (!isTouchLocked() && headsUp_ && headsUp_->balanceManager()) {
        collectDialog_.open(*this, headsUp_->balanceManager(), engine::Point{0.0f, 0.0f}, limited);
    }
}

void LobbyState::enterAdmin() {
    // The short delay lets the tap handler return before the state change, which would otherwise
    // replace the lobby in the middle of its own call.
    GameServices::juggler().delayedCall(weak_from_this(), kAdminDelay,
                                        [this] { game_.changeState(Game::ADMIN_STATE); });
}

bool LobbyState::isTouchLocked() const {
    // No tower means locked, so buttons of the heads-up display that ask here do nothing during
    // the load. A hand-off locks the lobby whatever the map says.
    return handingOff_ || !towerMap_ || towerMap_->touchLocked();
}

void LobbyState::removeLoadingDialog() {
    // Several paths end here, some after the dialog has already gone. The reset also tells
    // initialLoad to make a new one.
    if (dialogLoading_) {
        dialogLoading_->removeFromParent(true);
        dialogLoading_->destroy();
        dialogLoading_.reset();
    }
}

void LobbyState::clearLayers() {
    // The download stops first, so that it cannot report into a half-cleared lobby. The map
    // follows while the objects its callbacks reach still exist, and its layer goes last. The
    // delegates, the store host and the loading dialog stay for the next attempt.
    downloader_.reset();
    if (towerMap_) {
        towerMap_->destroy();
        towerMap_.reset();
    }
    sky_.reset();
    tournaments_.reset();
    arrival_.reset();
    headsUp_.reset();
    if (towerLayer_) {
        towerLayer_->removeFromParent(true);
        towerLayer_.reset();
    }
}

void LobbyState::destroy() {
    // What could start new work ends first: the subscriptions, then the delayed calls. Only then
    // do the objects go, with the store host before the heads-up display it asks for the bar. The
    // base class comes last, after the children have been taken out.
    addedToStage_.cancel();
    showLoginDialog_.cancel();
    GameServices::juggler().removeAllOf(weak_from_this());
    accountLink_.reset();
    storeHost_.reset();
    removeIntroDialog(loginDialog_);
    removeIntroDialog(nameEntryDialog_);
    clearLayers();
    removeLoadingDialog();
    engine::Sprite::destroy();
}
