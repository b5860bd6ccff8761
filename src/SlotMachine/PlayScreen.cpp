/*
 * Assembles the play view and gives its owner the calls that drive it: reels, pay lines, bets,
 * balance, experience, tournament panel and dialogs. The constructor builds what needs no layout,
 * such as the balance bar and the store host; layoutMachine then builds the reels and controls on
 * machineLayer_. Methods such as startSpinPresentation and showWinningLine use those widgets
 * unchecked, so they need a layout that returned true. Figures come from UserInfo and from the
 * owner's state, and destroy takes the parts down in a fixed order.
 */
#include "SlotMachine/PlayScreen.h"

#include "Assets.h"
#include "Game.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "InAppPurchaseManager/StoreScreenHost.h"
#include "Leaderboard/LeaderboardManager.h"
#include "Leaderboard/TournamentRun.h"
#include "SlotMachine/AudioButton.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/BetLineManager.h"
#include "SlotMachine/BetManager.h"
#include "SlotMachine/ExperienceMeter.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachine/PlayBalanceAnswers.h"
#include "SlotMachine/PlayPowerups.h"
#include "SlotMachine/PlaySaleBundle.h"
#include "SlotMachine/PlayScreenOwner.h"
#include "SlotMachine/PostSpinChain.h"
#include "SlotMachine/SpinButton.h"
#include "SlotMachine/SpinRoad.h"
#include "SlotMachine/WheelManager.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundtrackDefinitions.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogRateUs.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "quests/ObjectiveButton.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectivesOwner.h"

namespace {

void raise(std::string_view type) {
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(type);
}

std::shared_ptr<const SoundTrackDefinition> machineSoundtrack() {
    // A machine without a soundtrack of its own plays the default one, and every role lookup here
    // goes through this choice.
    const auto& own = SlotMachineSingleton::getInstance().soundtrack;
    return own ? std::shared_ptr<const SoundTrackDefinition>(own)
               : SoundtrackDefinitions::getInstance().getDefaultSoundtrack();
}

void playRole(std::string_view role) {
    // A role the soundtrack has no sound for is passed over silently.
    if (const auto name = machineSoundtrack()->getSoundStringForSound(role)) {
        SoundPlayer::playEffect(*name);
    }
}

}  // namespace

// The layer callbacks read machineLayer_ and the state when they are called, not now, so the
// balance answers can be built before the layout has made a machine layer.
PlayScreen::PlayScreen(PlayScreenOwner& state, Game& game)
    : state_(state),
      game_(game),
      balanceManager_(BalanceManager::create()),
      balanceAnswers_(std::make_unique<PlayBalanceAnswers>(
          balanceManager_,
          PlayBalanceAnswers::Places{
              .machineLayer = [this] { return machineLayer_.get(); },
              .stateLayer = [this]() -> engine::DisplayObjectContainer& { return state_.stateLayer(); }},
          [this] { purchaseCredits(false); })),
      experienceMeter_(ExperienceMeter::create()),
      objectivesOwner_(std::make_shared<ObjectivesOwner>()) {
    // Set before the layout, because the objective button is created from this owner there.
    objectivesOwner_->objectiveInfo = state_.objectiveInfo();
    startTournamentRun();
    answerTheStore();
}

// The store shows over the machine, its result dialogs over the whole play screen.
void PlayScreen::answerTheStore() {
    const engine::OwnerToken alive = alive_.token();
    storeHost_ = std::make_unique<StoreScreenHost>(StoreScreenHost::Calls{
        .storeLayer = [this]() -> std::shared_ptr<engine::DisplayObjectContainer> { return machineLayer_; },
        .resultLayer =
            [this] {
                // shared_from_this needs the state's layer to be held by a shared_ptr already, so
                // the owner must have created it that way before the store shows a result.
                return std::static_pointer_cast<engine::DisplayObjectContainer>(
                    state_.stateLayer().shared_from_this());
            },
        .balanceManager = [this] { return balanceManager_; },
        .mayOpen = {},
        .showFriendPicker = engine::boundTo(alive, [this] { state_.showFriendPicker(); }),
        .facebookLoginOptionSelected =
            engine::boundTo(alive, [this] { state_.facebookLoginOptionSelected(); })});
}

// The run and its panel need each other, so they are tied in three steps: the run is built from
// these callbacks, the panel from the run's host, and the panel is then handed to the run. The
// callbacks read the state at each call, so a tournament id set later is seen at once.
void PlayScreen::startTournamentRun() {
    TournamentRun::Owner owner;
    owner.tournamentId = [this] { return static_cast<std::int64_t>(state_.tournamentId()); };
    owner.setTournament = [this](std::int64_t id, std::int64_t seconds) {
        state_.setTournament(id, seconds);
    };
    owner.secondsRemainingInTournament = [this] { return state_.secondsRemainingInTournament(); };
    owner.tierPercentages = [this] { return state_.tierPercentages(); };
    // This screen keeps the tier counts, and the run reads and writes them through these two
    // callbacks. processLeaderboardLoad and processLeaderboardSpin write the same array.
    owner.tierCounts = [this] { return tierCounts_; };
    owner.setTierCounts = [this](const std::array<nlohmann::json, 4>& counts) { tierCounts_ = counts; };
    owner.refreshAllowed = [this] { return leaderboardRefreshAllowed(); };
    owner.rebuildPanel = [this] { return rebuildLeaderboard(); };
    tournamentRun_ = std::make_unique<TournamentRun>(std::move(owner));
    leaderboardManager_ = LeaderboardManager::create(tournamentRun_->host());
    tournamentRun_->setPanel(leaderboardManager_);
}

// No refresh happens before the reels exist. Without a tournament (id 0 or below) it is then
// allowed whatever the reels do; in a tournament it waits until no wheel turns and the spin road
// no longer holds back leaderboard rows.
bool PlayScreen::leaderboardRefreshAllowed() const {
    if (!wheelManager_) {
        return false;
    }
    const auto* road = state_.spinRoad();
    return state_.tournamentId() <= 0 || (!isAnyWheelSpinning() && !(road && road->holdsLeaderboardRows()));
}

// A new tournament gets a new panel in the old one's place.
std::shared_ptr<LeaderboardManager> PlayScreen::rebuildLeaderboard() {
    auto fresh = LeaderboardManager::create(tournamentRun_->host());
    if (auto* parent = leaderboardManager_->parent()) {
        // The index is read while the old panel is still in its parent, so the new one takes the
        // same place in the drawing order. A panel without a parent has not been laid out, and
        // layoutMachine will style and place its successor.
        const int index = parent->getChildIndex(leaderboardManager_.get());
        fresh->setStyle();
        fresh->setPosition(leaderboardManager_->x(), leaderboardManager_->y());
        parent->addChildAt(fresh, index);
    }
    // Destroyed only after its position and index have been copied. The new panel is also
    // returned, for the run that asked for it.
    leaderboardManager_->destroy();
    leaderboardManager_ = fresh;
    return fresh;
}

void PlayScreen::removeLeaderboardRefreshNotification() {
    tournamentRun_->removeRefreshNotice();
}

PlayScreen::~PlayScreen() = default;

// Keeps ordinary symbols only, by the same three tests the payouts panel uses for its rows. A list
// of one ordinary, one scatter and one minigame item yields a single entry, and the order of the
// items is kept.
std::vector<ObjectiveReply::CollectableSymbol> PlayScreen::collectableSymbols(
    const std::vector<std::shared_ptr<ItemData>>& items) {
    std::vector<ObjectiveReply::CollectableSymbol> symbols;
    for (const auto& item : items) {
        if (!item->isMinigame() && !item->isScatter() && !item->isWinOnly()) {
            symbols.push_back({item->itemId(), item->imageURLFilenameLocal()});
        }
    }
    return symbols;
}

void PlayScreen::startLeaderboardTimer() {
    if (state_.tournamentId() != 0) {
        leaderboardManager_->startTimer();
    }
}

void PlayScreen::stopLeaderboardForMinigame() {
    tournamentRun_->machineSlidOut();
}

void PlayScreen::resumeLeaderboardAfterMinigame() {
    tournamentRun_->machineSlidBack();
}

void PlayScreen::showModelBalanceAndLevel() {
    // The balance is set from the model with no roll up, unlike balanceRollUp.
    balanceManager_->updateWithBalance();
    const auto& user = UserInfo::getInstance();
    experienceMeter_->setExperienceLevelXP(user.experienceLevelXP, user.experienceLevelRange,
                                           user.experienceLevel, 0, 0.25);
}

// The tier counts and the panel's fields are filled before processNewData runs, so that it works
// on one load and not on a mix of old and new figures.
void PlayScreen::processLeaderboardLoad(const std::vector<LeaderboardEntryData>& rows,
                                        std::int64_t entryCount,
                                        const std::array<nlohmann::json, 4>& winnerTiers) {
    for (std::size_t tier = 0; tier < tierCounts_.size(); ++tier) {
        tierCounts_[tier] = state_.tierCounts()[tier];
    }
    leaderboardManager_->entriesForUpdate = rows;
    leaderboardManager_->entryCount = entryCount;
    leaderboardManager_->winnerTiers = winnerTiers;
    leaderboardManager_->processNewData();
}

// Returns false when the items give no wheels or the bet amounts are refused. By then nothing has
// been added to the content layer, but wheelManager_ may already be set while the bet, line and
// spin widgets are still null. Past that check, children go in from back to front: the reels
// first, the pay lines over them, the controls later.
bool PlayScreen::layoutMachine(engine::Sprite& contentLayer) {
    const auto slotMachine = state_.slotMachine();
    wheelManager_ = WheelManager::create(state_.machineItemsData());
    if (!wheelManager_ || BetManager::refusalFor(state_.betAmounts())) {
        return false;
    }
    wheelManager_->delegate = slotMachine;
    playBackgroundLoop();
    leaderboardManager_->setStyle();
    addBackground(contentLayer);
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    const float w = screen.width;
    const float h = screen.height;
    machineLayer_ = engine::Sprite::create();
    contentLayer.addChild(machineLayer_);

    wheelLayer_ = engine::Sprite::create();
    wheelLayer_->setPosition(w / 2 - 230, h / 2);
    wheelLayer_->addChild(wheelManager_);
    machineLayer_->addChild(wheelLayer_);
    betManager_ = BetManager::create(slotMachine);
    // The bet bar's own height enters here: a screen 320 high and a bar 40 high give y = 320 - 25
    // - 20 + 1 = 276. The spin button takes this same y in addControls.
    betManager_->setPosition(w / 2 - 235, h - 25 - betManager_->height() / 2 + 1);
    machineLayer_->addChild(betManager_);
    // The number of lines comes from the bet manager, which therefore has to be created first.
    betLineManager_ = BetLineManager::create(betManager_->lineAmount());
    addHomeButton();
    lineLayer_ = engine::Sprite::create();
    // Shares the wheel layer's origin, so the pay lines fall on the symbols.
    lineLayer_->setPosition(wheelLayer_->x(), wheelLayer_->y());
    lineLayer_->addChild(betLineManager_);
    machineLayer_->addChild(lineLayer_);
    experienceMeter_->setPosition(w / 2 - 138, 13);
    machineLayer_->addChild(experienceMeter_);
    leaderboardManager_->setPosition(w / 2 + 120, 11);
    machineLayer_->addChild(leaderboardManager_);
    balanceManager_->setPosition(w / 2 - 34, 25);
    machineLayer_->addChild(balanceManager_);
    objectiveButton_ = ObjectiveButton::create(objectivesOwner_);
    objectiveButton_->setPosition(w / 2 + 49, 2.5f);
    machineLayer_->addChild(objectiveButton_);
    // Needs the bet manager in place, since the spin button and the powerup button are both placed
    // from it.
    addControls();
    // Follows the objective button and the controls, because the chain is given copies of those
    // pointers and would otherwise keep nulls.
    buildPostSpinChain(contentLayer);
    evalArrow();
    // Comes after the leaderboard and the spin button are placed: saleChestRoom measures both, and
    // the chest's place is fixed when this object is built.
    saleBundle_ = std::make_unique<PlaySaleBundle>(state_.stateLayer(), machineLayer_, spinButton_,
                                                   balanceManager_, saleChestRoom());
    if (const auto& sale = UserInfo::getInstance().bundleSale) {
        // A sale not yet presented opens as the purchase screen; one already presented shows just
        // the chest.
        saleBundle_->showSaleBundle(!sale->hasBeenPresentedModally);
    }
    return true;
}

void PlayScreen::addControls() {
    const float w = GameDisplayHelpers::ScreenSize().width;
    spinButton_ = SpinButton::create(state_.slotMachine());
    // Placed before the powerup button is built, because that one measures the spin button's left
    // edge to find its own width.
    spinButton_->placeOnScreen(w / 2 + 104, betManager_->y());
    machineLayer_->addChild(spinButton_);
    powerups_ = std::make_unique<PlayPowerups>(machineLayer_, spinButton_, wheelManager_,
                                               betManager_->getBounds(machineLayer_.get()));
    audioButton_ = AudioButton::create();
    audioButton_->setPosition(w / 2 + 210, 2);
    machineLayer_->addChild(audioButton_);
}

// Right of the tournament rows' texts and above the spin button: where the screen is wide enough
// the chest covers nothing there, and where it is not, only the right end of the lowest rows.
engine::Rectangle PlayScreen::saleChestRoom() const {
    // The room runs from the top of the screen down to the spin button's upper edge, in machine
    // layer coordinates. It may be narrow on a small screen; chestPlaceIn then holds the chest at
    // its smallest scale.
    const float left = leaderboardManager_->x() + LeaderboardManager::kRowsRight;
    const float bottom = spinButton_->getBounds(machineLayer_.get()).y;
    return {left, 0.0f, GameDisplayHelpers::ScreenSize().width - left, bottom};
}

void PlayScreen::addBackground(engine::Sprite& contentLayer) {
    // A machine without this picture simply gets no background, and the layout goes on.
    auto texture = SlotMachineSingleton::getInstance().assetManager().getTexture("bg");
    if (!texture) {
        return;
    }
    background_ = engine::Image::create(texture);
    GameDisplayHelpers::SetPivotPointToCenter(*background_);
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    // The larger ratio fills the screen and lets the rest hang over. A 400 by 320 picture on a 480
    // by 320 screen takes max(1.2, 1.0) = 1.2 and becomes 480 by 384, with 32 cut off above and
    // below.
    const float cover = std::max(screen.width / background_->width(), screen.height / background_->height());
    background_->setScale(cover);
    background_->setPosition(screen.width / 2, screen.height / 2);
    // Index 0 puts it behind whatever the content layer already holds.
    contentLayer.addChildAt(background_, 0);
}

void PlayScreen::addHomeButton() {
    const float w = GameDisplayHelpers::ScreenSize().width;
    auto& loader = SlotMachineSingleton::getInstance().assetManager();
    backItem_ = engine::Button::create(loader.getTexture("button_blank_square"));
    backItem_->setColor(SlotMachineSingleton::getInstance().machineColors()[4]);
    GameDisplayHelpers::SetPivotPointToCenter(*backItem_);
    auto icon = engine::Image::create(Assets::GetTexture("icon_home"));
    GameDisplayHelpers::SetPivotPointToCenter(*icon);
    icon->setPosition(backItem_->width() / 2, backItem_->height() / 2);
    // Lets a tap on the icon count as a tap on the button beneath it.
    icon->setTouchable(false);
    backItem_->addChild(icon);
    backItem_->setPosition(w / 2 - 212, 25);
    machineLayer_->addChild(backItem_);
    // The handler captures a bare this, so the subscription is kept in listeners_, which destroy
    // clears before the button is removed.
    listeners_.push_back(backItem_->addEventListener(engine::Event::TRIGGERED,
                                                     [this](engine::Event&) { state_.homeButtonTouched(); }));
}

// Gives the button's centre in global coordinates, or nothing while the button is missing or off
// the stage, where such a point would have no meaning.
std::optional<engine::Point> PlayScreen::spinButtonPoint() const {
    if (!spinButton_ || !spinButton_->stage()) {
        return std::nullopt;
    }
    return spinButton_->localToGlobal({spinButton_->width() / 2, spinButton_->height() / 2});
}

void PlayScreen::playBackgroundLoop() {
    if (const auto loop =
            machineSoundtrack()->getSoundStringForSound(GameConstants::SOUND_MACHINE_BACKGROUND)) {
        SoundPlayer::getInstance().PlayLoopingSound(*loop);
    }
}

// This and the three getters after it may be asked before the layout: they answer false or 0 while
// their widget does not exist.
bool PlayScreen::isAnyWheelSpinning() const {
    return wheelManager_ && wheelManager_->isAnyWheelSpinning();
}

std::int64_t PlayScreen::totalBet() const {
    return betManager_ ? betManager_->totalBet() : 0;
}

int PlayScreen::lineAmount() const {
    return betManager_ ? betManager_->lineAmount() : 0;
}

std::int64_t PlayScreen::betAmount() const {
    return betManager_ ? betManager_->betAmount() : 0;
}

// Written directly, not through setBetsLocked: the buttons keep their look while taps are ignored.
void PlayScreen::setBetsLocked(bool locked) {
    if (betManager_) {
        betManager_->betsLocked = locked;
    }
}

void PlayScreen::purchaseCredits(bool outOfCredits) {
    // Auto spin is stopped first, so that no further spin starts behind the store.
    raise(QuillmoorEvent::AUTOSPIN_CANCEL);
    storeHost_->purchaseCredits(outOfCredits);
}

// Starts everything the player sees of a spin before its result is known. It needs the laid out
// widgets; the stops follow separately through setStopItems, or stopWheelsWithError ends the spin.
void PlayScreen::startSpinPresentation(int lineCount, std::int64_t totalBet, std::int64_t previewXP) {
    betLineManager_->highlightAllLinesUpTo(0, 0);
    // The played lines light up with no fade in and, by the next call, fade out again after a
    // hold, which makes them flash as the reels start.
    betLineManager_->highlightAllLinesUpTo(lineCount, 0);
    betLineManager_->unhighlightAllLines(kLineFadeSeconds, kLineFlashHold);
    wheelManager_->spinWheels();
    playRole(GameConstants::SOUND_PULL_HANDLE);
    powerups_->onHandlePull();
    if (const auto name = machineSoundtrack()->getSoundStringForSound(GameConstants::SOUND_WHEEL_SPIN)) {
        // The playing sound is kept on the singleton, where it can be reached beyond this method.
        // A soundtrack without a spin sound leaves the earlier value there.
        SlotMachineSingleton::getInstance().soundSpin = SoundPlayer::playEffect(*name);
    }
    // A bet of 500 goes in as -500, so the bar shows the cost at once; settleBalance brings the
    // bar and the model together later.
    balanceManager_->modifyBalanceByAmount(-totalBet);
    experienceMeter_->setExperienceLevelXP(previewXP);
    // Stays stopped until startLeaderboardTimer is called again.
    leaderboardManager_->stopTimer();
}

void PlayScreen::setStopItems(const std::array<int, 9>& items) {
    wheelManager_->setStopItems(items[0], items[1], items[2], items[3], items[4], items[5], items[6],
                                items[7], items[8]);
}

void PlayScreen::stopWheelsWithError() {
    wheelManager_->stopWheelsWithError();
}

// Keeps the hint arrow in step with the model and can be called at any time: at level 1 with no
// experience the arrow is shown, and the first call after some has been earned fades it out.
void PlayScreen::evalArrow() {
    if (!machineLayer_ || !spinButton_) {
        return;
    }
    const auto& user = UserInfo::getInstance();
    if (user.experienceLevel == 1 && user.experienceLevelXP < 1) {
        // An arrow already there is left alone, so calls in a row do not pile up arrows and
        // tweens.
        if (arrow_) {
            return;
        }
        const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
        arrow_ = engine::Image::create(Assets::GetTexture("arrow"));
        GameDisplayHelpers::SetPivotPointToCenter(*arrow_);
        arrow_->setScale(0.9f);
        // The arrow stands relative to the middle of the screen: on 480 by 320 it is at (355,
        // 245).
        const float x = screen.width / 2 + 115;
        const float y = screen.height / 2 + 85;
        // The screen's width moves the spin button about; the arrow's tip follows it.
        const engine::Rectangle button = spinButton_->getBounds(machineLayer_.get());
        arrow_->setRotation(GameDisplayHelpers::degreesToward(
            {x, y}, {button.x + button.width / 2, button.y + button.height / 2}));
        arrow_->setPosition(x, y);
        machineLayer_->addChild(arrow_);
        // Swings 30 units up and left while narrowing to 0.8, then back, without end. As it never
        // completes by itself, removeArrow has to take it off the juggler.
        GameServices::juggler()
            .tween(arrow_, kArrowLoopSeconds)
            .moveTo(x - 30, y - 30)
            .scaleXTo(0.8f)
            .reverse()
            .repeat(engine::Tween::forever);
    } else if (arrow_) {
        removeArrow(true);
    }
}

void PlayScreen::removeArrow(bool fadeOut) {
    if (!arrow_) {
        return;
    }
    // The member is emptied at once, so evalArrow sees no arrow while the old one is still fading.
    // The local pointer, captured by the completion below, keeps the image alive until then.
    auto arrow = std::move(arrow_);
    // The endless swing goes before the fade starts; otherwise it would keep moving the arrow
    // after its removal.
    GameServices::juggler().removeTweens(arrow);
    if (!fadeOut) {
        arrow->removeFromParent(true);
        return;
    }
    GameServices::juggler().tween(arrow, kArrowFadeSeconds).fadeTo(0).onComplete([arrow] {
        arrow->removeFromParent(true);
    });
}

void PlayScreen::clearDeductionSimulation() {
    balanceManager_->clearDeductionSimulation();
}

void PlayScreen::balanceRollUp() {
    balanceManager_->balanceRollUp();
}

void PlayScreen::settleBalance() {
    // The bar never counts down by itself: a balance below the shown one (a refused bonus, a
    // server that paid less than previewed) is shown at once, one above it rolls up.
    if (balanceManager_->getUserInfoCreditBalanceAdjForDeduction() < balanceManager_->creditBalance()) {
        balanceManager_->updateWithBalance();
    } else {
        balanceManager_->balanceRollUp();
    }
}

void PlayScreen::flyCoinsIn(const std::vector<CoinGroupAt>& groups) {
    const float w = GameDisplayHelpers::ScreenSize().width;
    std::vector<CoinGroup> coins;
    for (const CoinGroupAt& group : groups) {
        // The groups differ only in height: x is the same for all, 240 - 14 = 226 on a screen 480
        // wide. The points are turned from the state's layer into global ones, since the balance
        // bar has its own coordinates.
        coins.push_back({group.amt, state_.stateLayer().localToGlobal({w / 2 - 14, group.y})});
    }
    balanceManager_->flyCoinsIn(coins);
}

void PlayScreen::tournamentEndSequence() {
    tournamentRun_->tournamentEndSequence();
}

void PlayScreen::processLeaderboardSpin(const std::vector<LeaderboardEntryData>& rows,
                                        std::int64_t entryCount,
                                        const std::array<nlohmann::json, 4>& winnerTiers,
                                        std::int64_t winAmount, std::int64_t multiplierUsed) {
    // After a spin the tier counts come from the spin road, not from the state as in
    // processLeaderboardLoad. Without a road the earlier counts stay.
    if (const auto* road = state_.spinRoad()) {
        tierCounts_ = road->tierCounts();
    }
    leaderboardManager_->entriesForUpdate = rows;
    leaderboardManager_->entryCount = entryCount;
    leaderboardManager_->winnerTiers = winnerTiers;
    // Set to zero before the rows are processed, so the panel counts from this spin.
    leaderboardManager_->secondsSinceSpin = 0;
    leaderboardManager_->processNewDataWith(winAmount, multiplierUsed);
}

void PlayScreen::evaluateActivePowerupQuantity() {
    if (powerups_) {
        powerups_->evaluateActivePowerupQuantity();
    }
}

void PlayScreen::showSpinError(int errorCode) {
    // The spin is never sent again, so the button only closes, and says so.
    auto dialog = DialogError::create(errorCode, "OK");
    // The dialog holds its own completion block, so a shared pointer captured there would form a
    // cycle and the dialog would never be freed.
    std::weak_ptr<DialogError> weak = dialog;
    dialog->completionBlock = [weak] {
        if (const auto shown = weak.lock()) {
            shown->removeFromParent(true);
        }
    };
    state_.stateLayer().addChild(dialog);
}

void PlayScreen::showQuestPopups(const std::vector<QuestInfo>&) {}

void PlayScreen::playEffect(const char* role) {
    // Names starting with "SOUND_" are roles, looked up in the machine's soundtrack; anything else
    // is taken as the name of a sound and played directly.
    if (std::string_view(role).starts_with("SOUND_")) {
        playRole(role);
    } else {
        SoundPlayer::playEffect(role);
    }
}

void PlayScreen::showWinningLine(const WinningBetData& line) {
    engine::Log::debug("PlayScreen", "winning line " + std::to_string(line.lineNumber) + " shown");
    // Beneath the symbols while a win is shown, so the highlighted symbols stand out.
    wheelManager_->lineLayer()->addChild(betLineManager_);
    // All lines fade out before the winning one is lit; in the opposite order the winning line
    // would fade with the rest.
    betLineManager_->unhighlightAllLines(kOtherLinesFadeOut);
    betLineManager_->highlightLine(true, line.lineNumber, kWinningLineFadeIn);
    wheelManager_->highlightPositions(line.spots);
    wheelManager_->playItemSounds(line.spots);
}

void PlayScreen::hideWinningLines() {
    betLineManager_->unhighlightAllLines(kLineFadeSeconds);
    // An empty list of positions takes the highlight off every symbol. The lines themselves stay
    // beneath the symbols until returnLinesOverReels moves them.
    wheelManager_->highlightPositions({});
}

void PlayScreen::returnLinesOverReels() {
    if (betLineManager_ && lineLayer_) {
        // A display object has one parent at a time, so adding the lines here also takes them out
        // of the wheels' line layer, where showWinningLine put them.
        lineLayer_->addChild(betLineManager_);
    }
}

void PlayScreen::showPlayedLines(int lineCount) {
    // The lines may still be beneath the symbols from the last win, so they are brought back on
    // top before they are lit.
    returnLinesOverReels();
    betLineManager_->highlightAllLinesUpTo(lineCount, kLineFadeSeconds);
}

std::int64_t PlayScreen::meterLevel() const {
    return experienceMeter_->currentLevel();
}

void PlayScreen::showModelExperience(double firstDuration, double secondDuration) {
    const auto& user = UserInfo::getInstance();
    // Takes its figures from UserInfo like showModelBalanceAndLevel, but lets the caller choose
    // the two durations that are fixed at 0 and 0.25 there.
    experienceMeter_->setExperienceLevelXP(user.experienceLevelXP, user.experienceLevelRange,
                                           user.experienceLevel, firstDuration, secondDuration);
}

void PlayScreen::showLevelUp(std::function<void()> completion) {
    if (!machineLayer_) {
        // With no layer to show a dialog on, the completion runs straight away, so whatever waits
        // for it is not held up.
        completion();
        return;
    }
    auto dialog = DialogLevelUp::create();
    dialog->completionBlock = std::move(completion);
    levelUpDialog_ = dialog;
    machineLayer_->addChild(dialog);
}

// Its completion makes the machine ready again, whichever button closes it.
void PlayScreen::showRateUs(std::function<void()> completion) {
    if (!machineLayer_) {
        completion();
        return;
    }
    // A rating dialog still on screen is replaced, so two never overlap. The locked pointer keeps
    // it alive between its removal and the destroy call.
    if (const auto shown = rateUsDialog_.lock()) {
        shown->removeFromParent(true);
        shown->destroy();
    }
    auto dialog = DialogRateUs::create(balanceManager_);
    dialog->completionBlock = std::move(completion);
    rateUsDialog_ = dialog;
    machineLayer_->addChild(dialog);
}

// Does nothing before the layout, when there is no chain yet.
void PlayScreen::evalMinigameAndSpinPermission() {
    if (chain_) {
        chain_->evalMinigameAndSpinPermission();
    }
}

// Gathers the widgets and the minigame callbacks for the chain, which shares ownership of what it
// is given. The callbacks hold a bare this, so the chain must be stopped before this screen goes;
// destroy does that ahead of the other teardown.
void PlayScreen::buildPostSpinChain(engine::Sprite& contentLayer) {
    PostSpinChain::Widgets widgets{
        .objectivesOwner = objectivesOwner_,
        .dialogLayer = std::static_pointer_cast<engine::Sprite>(state_.stateLayer().shared_from_this()),
        .contentLayer = std::static_pointer_cast<engine::Sprite>(contentLayer.shared_from_this()),
        .machineLayer = machineLayer_,
        .wheels = wheelManager_,
        .stars = objectiveButton_,
        .spinButton = spinButton_};
    MinigameHandOff::Host host;
    // The tournament run also asks for the standings as the machine comes back.
    host.machineSlidOut = [this] { stopLeaderboardForMinigame(); };
    host.machineSlidBack = [this] { resumeLeaderboardAfterMinigame(); };
    host.gameLayerLeft = [this] { balanceManager_->balanceRollUp(); };
    chain_ = std::make_unique<PostSpinChain>(state_, std::move(widgets), std::move(host));
}

// The owner decides when the panel goes: destroy makes no call on leaderboardManager_ itself.
void PlayScreen::destroyLeaderboardPanel() {
    leaderboardManager_->destroy();
}

// The rest of the screen, in the order the play state leaves it: the chain's pending steps and
// what they hold first, then the notices, the balance bar, the home button, the pay lines and the
// controls.
void PlayScreen::destroy() {
    // Silences the callbacks bound to this token before any part they would reach is taken down.
    alive_.invalidate();
    if (chain_) {
        chain_->destroy();
    }
    storeHost_.reset();
    tournamentRun_->destroy();
    // The answers go before the bar, so the bar's own teardown finds nobody to call.
    balanceAnswers_->destroy();
    balanceManager_->destroy();
    listeners_.clear();
    if (backItem_) {
        backItem_->removeFromParent(true);
    }
    // Animations of the pay lines leave the juggler before the lines are destroyed, so no later
    // tick touches them.
    GameServices::juggler().removeAllOf(betLineManager_);
    for (const auto& widget :
         std::initializer_list<std::shared_ptr<engine::Sprite>>{betLineManager_, betManager_, spinButton_}) {
        // After a refused layout some of these were never created, so each is checked; destroy
        // then still works on a half built screen.
        if (widget) {
            widget->destroy();
        }
    }
    if (powerups_) {
        powerups_->destroy();
    }
    for (const auto& widget : std::initializer_list<std::shared_ptr<engine::Sprite>>{
             objectiveButton_, wheelManager_, experienceMeter_, audioButton_}) {
        if (widget) {
            widget->destroy();
        }
    }
    if (saleBundle_) {
        saleBundle_->destroy();
    }
    // Released last; from here on the callbacks that ask for the machine layer get null.
    machineLayer_.reset();
}
