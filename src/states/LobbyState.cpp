#include "states/LobbyState.h"

#include <chrono>

#include "Database.h"
#include "Game.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "Lobby/AccountLink.h"
#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/LobbySky.h"
#include "Lobby/MachinePictureDownload.h"
#include "UserInfo.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLoading.h"
#include "dialogs/DialogOutOfDate.h"
#include "engine/animation/BoundCallback.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kLogPrefix = "LobbyState";

}  // namespace

LobbyState::LobbyState(Game& game) : game_(game) {
    addedToStage_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        addedToStage_.cancel();
        init();
    });
}

LobbyState::~LobbyState() = default;

void LobbyState::init() {
    if (!UserInfo::getInstance().hasPlayerId()) {
        showLoginDialog_ = QuillmoorEventDispatcher::getInstance().addEventListener(
            QuillmoorEvent::SHOW_LOGIN_DIALOG, [](const QuillmoorEvent&) {
                engine::Log::debug(kLogPrefix, "the log-in dialog is not built yet");
            });
    }
    initialLoad();
}

// Also the retry after a failed load: what the failed attempt built goes first, so no old bar or
// layer is left listening behind the new ones.
void LobbyState::initialLoad() {
    clearLayers();
    towerLayer_ = engine::Sprite::create();
    addChild(towerLayer_);
    const engine::OwnerToken owner = weak_from_this();
    headsUp_ = std::make_unique<LobbyHeadsUp>(
        *this, LobbyHeadsUp::Taps{.wins = engine::boundTo(owner, [] {}),
                                  .facebookLogin = engine::boundTo(owner, [this] { facebookLoginTouched(); }),
                                  .admin = engine::boundTo(owner, [this] { enterAdmin(); })});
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
    tournamentResults_ = lobby.tournamentResults;
    recordTopFloor(UserInfo::getInstance().topFloorReached() == 0);
    imagesToDownload_ = MachinePictureDownload::missingPictures(floors_);
    dailyBonusInfo_ = lobby.dailyBonus;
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
        if (!floor.isLocked() && floor.floorNumber() > user.topFloorReached()) {
            user.setTopFloorReached(floor.floorNumber());
        }
    }
}

void LobbyState::onLoadLobbyError(const DatabaseError& error) {
    engine::Log::debug(kLogPrefix, "lobby load failed with code " + std::to_string(error.errorID));
    auto dialog = DialogError::create(error.errorID);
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
    removeLoadingDialog();
    game_.addItemToModalLayer(
        DialogOutOfDate::create(engine::boundTo(weak_from_this(), [this] { game_.quit(); })));
}

void LobbyState::downloadPictures() {
    downloader_.reset();
    imagesToDownload_ = GameHelpers::filterDuplicates(imagesToDownload_);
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
    if (dialogLoading_) {
        dialogLoading_->showProgressBar(true);
    }
    downloader_->start();
}

void LobbyState::onPicturesDownloaded() {
    GameServices::juggler().delayedCall(weak_from_this(), kDownloadSettleSeconds, [this] {
        downloader_.reset();
        assetsLoadedAndReady();
    });
}

void LobbyState::onPictureDownloadError() {
    auto dialog = DialogError::create(ErrorCodes::IMAGE_DOWNLOAD_INTERRUPTED);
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
    sky_ = std::make_unique<LobbySky>(*this, 0.0f);
    // Until the tower exists nothing waits for machine pictures.
    GameServices::juggler().delayedCall(weak_from_this(), engine::Frames{1}, [this] { towerReady(); });
}

void LobbyState::towerReady() {
    game_.moveCloudsOut(0.25, 0.75);
    if (sky_) {
        sky_->fadeInClouds();
    }
}

void LobbyState::onMapViewPortChanged(float mapX, float mapY, float scale) {
    if (!sky_) {
        return;
    }
    (void)scale;
    sky_->followMap({mapX, mapY}, 1.0f);
}

void LobbyState::roomSelected(const MachineInfo& machine,
                              const std::shared_ptr<engine::DisplayObject>& picture) {
    (void)machine;
    (void)picture;
}

void LobbyState::facebookLoginTouched() {
    if (isTouchLocked()) {
        return;
    }
    if (!accountLink_) {
        accountLink_ = std::make_unique<AccountLink>(
            std::static_pointer_cast<engine::DisplayObjectContainer>(shared_from_this()),
            engine::boundTo(weak_from_this(), [this] { game_.changeState(Game::LOBBY_STATE); }));
    }
    accountLink_->start();
}

void LobbyState::enterAdmin() {
    GameServices::juggler().delayedCall(weak_from_this(), kAdminDelay,
                                        [this] { game_.changeState(Game::ADMIN_STATE); });
}

bool LobbyState::isTouchLocked() const {
    return handingOff_;
}

void LobbyState::removeLoadingDialog() {
    if (dialogLoading_) {
        dialogLoading_->removeFromParent(true);
        dialogLoading_->destroy();
        dialogLoading_.reset();
    }
}

void LobbyState::clearLayers() {
    downloader_.reset();
    sky_.reset();
    headsUp_.reset();
    if (towerLayer_) {
        towerLayer_->removeFromParent(true);
        towerLayer_.reset();
    }
}

void LobbyState::destroy() {
    addedToStage_.cancel();
    showLoginDialog_.cancel();
    GameServices::juggler().removeAllOf(weak_from_this());
    accountLink_.reset();
    clearLayers();
    removeLoadingDialog();
    engine::Sprite::destroy();
}
