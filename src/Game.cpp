/*
 * Runs the game from its loading screen to its teardown. start puts up the background and the
 * loading bar and begins loading; the bar's completion callback leads to init, which builds the
 * modal layer and the curtain, starts the outside services and enters the lobby. After that
 * changeState swaps the one current state, which is kept as an owning pointer, a raw pointer and a
 * number that are set and cleared together. Event handlers hold a plain pointer to the game, so
 * destroy cancels their subscriptions before it takes anything else down.
 */
#include "Game.h"

#include <algorithm>

#include "AppStore.h"
#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "LoadingBar.h"
#include "QuillmoorFontFix.h"
#include "SoundPlayer.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/TimedDialog.h"
#include "engine/animation/BoundCallback.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Image.h"
#include "engine/ext/AdNetwork.h"
#include "engine/ext/Analytics.h"
#include "engine/runtime/Log.h"
#include "interfaces/IState.h"
#include "payments/PaymentControllerFactory.h"
#include "social/FacebookHelper.h"

namespace {

constexpr const char* kStorageFailureText =
    "This device is full: the game cannot save\nits settings. Free some space to keep them.";

constexpr float kToastFontSize = 12.0f;
// Only the storage failure toast passes a fixed box; developer toasts leave the size to
// TimedDialog.
constexpr TimedDialog::Size kStorageFailureBox{280.0f, 36.0f};

}  // namespace

Game::Game() : Game(StateTable{}) {}

Game::Game(StateTable states)
    : states_(std::move(states)),
      ads_(std::make_unique<engine::LoggingAdNetwork>()),
      analytics_(std::make_unique<engine::LoggingAnalytics>()) {}

void Game::setExtensions(std::unique_ptr<engine::AdNetwork> ads,
                         std::unique_ptr<engine::Analytics> analytics) {
    // init dereferences both pointers without a check, so neither may be null. It is also the only
    // place that starts them: services handed in after it has run are never started.
    ads_ = std::move(ads);
    analytics_ = std::move(analytics);
}

bool Game::isLoadingAssets() const {
    // The bar is null before start and again once loading has completed, so at those times the
    // answer rests on the asset loaders alone.
    return (loadingBar_ && !loadingBar_->hasSeenCompletion()) || engine::AssetManager::anyLoading();
}

// Defaulted here because the header only forward-declares LoadingBar, AdNetwork and Analytics, and
// the unique_ptr members need the complete types to delete them.
Game::~Game() = default;

void Game::start(std::shared_ptr<engine::Texture> background, std::shared_ptr<engine::Texture> barBackground,
                 std::shared_ptr<engine::Texture> barFill) {
    // The store reports a refused write once per run, perhaps before the lobby exists.
    storageFailureSubscription_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::STORAGE_WRITE_FAILED,
        [this](const QuillmoorEvent&) { showToast(kStorageFailureText, kStorageFailureBox); });
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    if (background) {
        loadingImage_ = engine::Image::create(std::move(background));
        loadingImage_->setPivot(loadingImage_->quadWidth() / 2.0f, loadingImage_->quadHeight() / 2.0f);
        // The larger ratio makes the picture cover the whole screen and lets the other axis
        // overhang. On a 480 by 320 screen a 960 by 480 picture gives 0.5 and 0.667; scaled by
        // 0.667 it is 640 by 320, with 80 cut off at each side. The floor of 1 keeps an empty
        // picture from dividing by zero.
        const float cover = std::max(screen.width / std::max(1.0f, loadingImage_->quadWidth()),
                                     screen.height / std::max(1.0f, loadingImage_->quadHeight()));
        loadingImage_->setScale(cover);
        loadingImage_->setPosition(screen.width / 2.0f, screen.height / 2.0f);
        addChild(loadingImage_);
    }
    // Created before Assets::init is called, because a progress report that finds no bar is
    // dropped.
    loadingBar_ = std::make_unique<LoadingBar>(*this, std::move(barBackground), std::move(barFill),
                                               screen.width, GameServices::juggler(), [this] {
                                                   loadingBar_.reset();
                                                   init();
                                               });
    // Bound through a weak handle, so a running load does not own the game. This needs the game to
    // be held by a shared_ptr, as create arranges.
    Assets::init(engine::boundTo(weak_from_this(), [this](double ratio) {
        if (loadingBar_) {
            loadingBar_->reportProgress(ratio);
        }
    }));
}

void Game::init() {
    if (initialized_) {
        return;
    }
    // Set before the work below, so isInitialized already answers true while the lobby is being
    // built.
    initialized_ = true;
    QuillmoorFontFix::init();

    modalLayer_ = engine::Sprite::create();
    // Appended above the loading picture. States go in at index 0, which keeps them beneath this
    // layer.
    addChild(modalLayer_);

    developerLogSubscription_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::DEVELOPER_LOG, [this](const QuillmoorEvent& event) {
            // The payload must be an object with a string under "text"; anything else is ignored
            // rather than converted.
            if (event.data().is_object() && event.data().contains("text") &&
                event.data()["text"].is_string()) {
                showDeveloperToast(event.data()["text"].get<std::string>());
            }
        });

    engine::Log::debug("Game", "PLAYER_ID: " + DataStore::readText(DataStore::PLAYER_ID).value_or(""));

    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    // Needs the modal layer from above, which it takes by reference, and the packaged textures,
    // which is why init waits for the loading to complete.
    curtain_ = std::make_unique<CloudCurtain>(*modalLayer_, Assets::GetTexture("cloud_left"),
                                              Assets::GetTexture("cloud_right"), Assets::GetTexture("title"),
                                              screen.width, screen.height, GameServices::juggler());

    const std::string store = AppStore::CURRENT_STORE();
    engine::Log::debug("Game", "CURRENT APP_STORE: " + store);
    PaymentControllerFactory::GetPaymentController();
    FacebookHelper::initSocialExtension();
    FacebookHelper::installMailbox();

    engine::AdNetwork& ads = *ads_;
    engine::Analytics& analytics = *analytics_;
    if (ads.isSupported()) {
        const engine::Settings& settings = GameServices::settings();
        // For these two stores the setting names are the store's own text followed by a suffix
        // such as "_AD_APP_ID". For any other store the network starts with an empty id and
        // signature.
        const bool storeHasSettings = store == AppStore::GOOGLE_PLAY_STORE || store == AppStore::AMAZON_STORE;
        const std::string appId = storeHasSettings ? settings.text(store + "_AD_APP_ID") : std::string();
        const std::string signature =
            storeHasSettings ? settings.text(store + "_AD_APP_SIGNATURE") : std::string();
        if (storeHasSettings) {
            analytics.setApiKey(settings.text(store + "_ANALYTICS_API_KEY"));
        }
        ads.start(appId, signature);
    }
    analytics.startSession();

    // Comes last, so that the lobby is built with the modal layer, the curtain and the services
    // already in place.
    changeState(LOBBY_STATE);
}

void Game::leaveCurrentState() {
    if (!stateHolder_) {
        return;
    }
    // The state lets go of its subscriptions and delayed calls before its pictures go.
    const std::shared_ptr<IState> leaving = std::move(stateHolder_);
    // Cleared before destroy runs, so a call back into the game from there finds no current state
    // and cannot destroy it a second time. The local pointer keeps the object alive until this
    // method returns.
    state_ = nullptr;
    stateNumber_.reset();
    leaving->destroy();
    // Destroyed once, above: taking it off the screen must not dispose it again.
    if (const auto view = std::dynamic_pointer_cast<engine::DisplayObject>(leaving); view && view->parent()) {
        view->removeFromParent(false);
    }
}

void Game::changeState(int state) {
    // The old state is gone before the new one is built, even when both have the same number, so
    // currentState is null while the factory runs. If the factory returns nothing, the game stays
    // without a state.
    leaveCurrentState();
    stateHolder_ = states_.build ? states_.build(state, *this) : nullptr;
    if (stateHolder_) {
        state_ = stateHolder_.get();
        stateNumber_ = state;
        if (const auto view = std::dynamic_pointer_cast<engine::DisplayObject>(stateHolder_)) {
            addChildAt(view, 0);
        }
    }
    // The first change of state ends the loading screen; until then the picture still covers the
    // state being put in beneath it.
    if (loadingImage_) {
        loadingImage_->removeFromParent(true);
        loadingImage_.reset();
    }
}

void Game::changeStateToSlotMachine(const MachineInfo& machine,
                                    std::shared_ptr<engine::DisplayObject> picture) {
    changeState(PLAY_STATE);
    // If the factory built no play state, or the table has no enterMachine, the machine and its
    // picture are dropped.
    if (stateHolder_ && stateNumber_ == PLAY_STATE && states_.enterMachine) {
        // Keeps the state alive even if entering the machine leaves it at once.
        const std::shared_ptr<IState> play = stateHolder_;
        states_.enterMachine(*play, machine, std::move(picture));
    }
}

void Game::addItemToModalLayer(std::shared_ptr<engine::DisplayObject> item) {
    // An item offered before init has made the layer is dropped, not kept for later.
    if (modalLayer_ && item) {
        modalLayer_->addChild(std::move(item));
    }
}

void Game::moveCloudsIn(double delay, double duration) {
    // There is no curtain before init or after destroy; the cloud and logo calls then do nothing.
    if (curtain_) {
        curtain_->moveCloudsIn(delay, duration);
    }
}

void Game::moveCloudsOut(double delay, double duration) {
    if (curtain_) {
        curtain_->moveCloudsOut(delay, duration);
    }
}

void Game::setLogoVisibility(bool visible) {
    if (curtain_) {
        curtain_->setLogoVisibility(visible);
    }
}

void Game::update() {
    if (state_) {
        state_->update();
    }
}

void Game::toggleStats() {
    if (statsToggle_) {
        statsToggle_();
    }
}

void Game::quit() {
    if (quitHandler_) {
        engine::Log::debug("Game", "quit");
        // Called through a copy, because the handler may lead to destroy, which clears
        // quitHandler_ while the call is still running.
        const auto handler = quitHandler_;
        handler();
    }
}

void Game::onDeactivate() {
    SoundPlayer::getInstance().StopLoopingSoundChannels();
}

void Game::showDeveloperToast(const std::string& text) {
    // Only this path checks for a developer; the storage failure notice calls showToast directly
    // and reaches every player.
    if (UserInfo::getInstance().isDeveloper()) {
        showToast(text);
    }
}

void Game::showToast(const std::string& text, std::optional<TimedDialog::Size> box) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    auto toast = TimedDialog::create(nullptr, text, kToastFontSize, box);
    toast->setPosition(screen.width / 2.0f, screen.height / 2.0f);
    // Added to the game itself and not to the modal layer, so a toast can appear before init and
    // lies above what is already on the screen.
    addChild(toast);
}

void Game::destroy() {
    developerLogSubscription_.cancel();
    storageFailureSubscription_.cancel();
    quitHandler_ = nullptr;
    // Runs before the base class teardown, so that the state is destroyed once and its view is
    // already off the display tree.
    leaveCurrentState();
    loadingBar_.reset();
    // Goes before the base class teardown because it was built on a reference to the modal layer.
    curtain_.reset();
    engine::Sprite::destroy();
}
