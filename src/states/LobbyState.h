#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DailyBonusInfo.h"
#include "Tower/FloorInfo.h"
#include "common/EventSubscription.h"
#include "dialogs/CollectDialogHolder.h"
#include "dialogs/DialogRequests.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"
#include "interfaces/IState.h"

class AccountLink;
class DialogLoading;
class Game;
class LobbyArrival;
class LobbyHeadsUp;
class LobbySky;
class LobbyTournaments;
class MachinePictureDownload;
class MapState;
class StoreScreenHost;
struct BalanceManagerDelegate;
struct DatabaseError;
struct LobbyResult;
struct MachineInfo;
struct MapStateDelegate;

namespace engine {
class DisplayObject;
}

// Game state 1, the lobby: the player's tower over a drifting sky with the heads-up display in
// front. It loads behind the closed curtain ("LOAD_LOBBY" with a stored player id,
// "LOAD_LOBBY_NEW_PLAYER" without), fetches the machine pictures the storage folder lacks, lays
// out the sky, the tower and the heads-up display, and opens the curtain once the tower shows.
// From here the player links the account with the social network or picks a machine, which flies
// to the centre and is handed to the play state. `Game` owns it; everything it shows is its own.
class LobbyState : public engine::Sprite, public IState {
public:
    static constexpr double kDownloadSettleSeconds = 0.5;
    static constexpr double kAdminDelay = 0.1;
    static constexpr double kTowerIntroSeconds = 1.5;
    static constexpr double kNameEntryRemovalSeconds = 2.0;

    explicit LobbyState(Game& game);
    ~LobbyState() override;
    static std::shared_ptr<LobbyState> create(Game& game) { return std::make_shared<LobbyState>(game); }

    // Called once every machine picture on the tower shows: the curtain opens.
    void towerReady();
    // The map moved or zoomed: its origin on the screen and its scale.
    void onMapViewPortChanged(float mapX, float mapY, float scale);
    // A machine was tapped; its picture flies to the centre and the play state takes it over.
    void roomSelected(const MachineInfo& machine, const std::shared_ptr<engine::DisplayObject>& picture);
    // Where the first machine of that id shows on the screen now; none when it is not on the
    // tower or the tower is not laid out.
    std::optional<engine::Point> machineCentreOnScreen(std::int64_t machineId) const;
    // Where the button the builder on the tower offers shows on the screen now, if he offers one.
    std::optional<engine::Point> builderButtonCentreOnScreen() const;
    // Whether the tower is laid out and a tap on it would count.
    bool takesTouches() const { return !isTouchLocked(); }
    // The account link, from the social log-in button or a store screen's request.
    void facebookLoginTouched();
    void facebookLoginOptionSelected() { facebookLoginTouched(); }
    // A new friend picker straight over the lobby, outside the dialog queue and whatever the
    // map's lock: the gift center's ask row, the store's "Ask Friends", a wish to ask friends.
    void showFriendPicker();
    // The balance bar's "+": the credits store, unless the map is locked.
    void purchaseCredits();
    // The gifts button: the gift center over the lobby with the mailbox as it is now, unless the
    // map is locked.
    void mailboxTouched();

    // The introduction's account dialogs on show, or null.
    const std::shared_ptr<engine::Sprite>& loginDialog() const { return loginDialog_; }
    const std::shared_ptr<engine::Sprite>& nameEntryDialog() const { return nameEntryDialog_; }

    const std::vector<FloorInfo>& floors() const { return floors_; }
    const LobbyTournaments* tournaments() const { return tournaments_.get(); }
    const LobbyHeadsUp* headsUp() const { return headsUp_.get(); }
    const LobbySky* sky() const { return sky_.get(); }
    const LobbyArrival* arrival() const { return arrival_.get(); }
    const std::shared_ptr<engine::Sprite>& towerLayer() const { return towerLayer_; }
    const std::shared_ptr<MapState>& towerMap() const { return towerMap_; }
    const StoreScreenHost* storeHost() const { return storeHost_.get(); }

    void update() override {}
    void destroy() override;

private:
    void init();
    void answerTheWidgets();
    void initialLoad();
    void sendLobbyRequest();
    void onLoadLobbyComplete(const LobbyResult& lobby);
    void onLoadLobbyError(const DatabaseError& error);
    void recordTopFloor(bool storedTopFloorWasZero);
    void downloadPictures();
    void onPicturesDownloaded();
    void onPictureDownloadError();
    void assetsLoadedAndReady();
    void buildLayout();
    void buildTower();
    void clearMapTouchCatcher();
    void answerTheStore();
    void resumePendingPurchases();
    void enterAdmin();
    void onTouchLockedChanged();
    void collectLimitedButtonClicked();
    bool isTouchLocked() const;
    void openCollectDialog(bool limited);
    // The introduction's lobby side: the builder's "Next" asks for the log-in, whose end either
    // reloads the lobby for a found account or leads to the name entry.
    void onShowLoginDialog();
    void onLoginComplete();
    void onNameEntryComplete();
    void onNameEntryOauthError();
    void removeIntroDialog(std::shared_ptr<engine::Sprite>& dialog);
    // A new player who made an account in the introduction gets the rest of the heads-up display.
    void completeHeadsUpForNewPlayer();
    void showOutOfDate();
    void removeLoadingDialog();
    void clearLayers();

    Game& game_;
    std::shared_ptr<engine::Sprite> towerLayer_;
    std::unique_ptr<LobbyHeadsUp> headsUp_;
    std::unique_ptr<LobbySky> sky_;
    std::unique_ptr<LobbyArrival> arrival_;
    std::unique_ptr<LobbyTournaments> tournaments_;
    std::shared_ptr<MapState> towerMap_;
    // What the map and the balance bar call back; they hold these weakly, so once the lobby is
    // gone nothing reaches it.
    std::shared_ptr<MapStateDelegate> mapAnswers_;
    std::shared_ptr<BalanceManagerDelegate> balanceAnswers_;
    std::shared_ptr<DialogRequests::Lobby> giftCenterAnswers_;
    std::vector<FloorInfo> floors_;
    std::optional<DailyBonusInfo> dailyBonusInfo_;
    std::vector<std::string> imagesToDownload_;
    std::unique_ptr<MachinePictureDownload> downloader_;
    std::shared_ptr<DialogLoading> dialogLoading_;
    std::unique_ptr<AccountLink> accountLink_;
    std::unique_ptr<StoreScreenHost> storeHost_;
    CollectDialogHolder collectDialog_;
    std::shared_ptr<engine::Sprite> loginDialog_;
    std::shared_ptr<engine::Sprite> nameEntryDialog_;
    bool handingOff_ = false;
    engine::Subscription addedToStage_;
    EventSubscription showLoginDialog_;
};
