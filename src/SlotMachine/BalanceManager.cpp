/*
 * Keeps a displayed credit value and moves it toward the stored balance as coins land, spins are
 * charged and bonuses are collected. The target is recomputed from UserInfo plus the simulated
 * deduction at each step, and creditBalance_ records what the label shows or is counting to. A
 * self-renewing tick switches the bar between countdown and collect button, stops once the bonus
 * is due and is started again by a successful collect. Collect replies update UserInfo first, then
 * inform the delegate, then restart the tick. After destroy, destroyed_ turns late calls into
 * no-ops.
 */
#include "SlotMachine/BalanceManager.h"

#include <cmath>
#include <limits>

#include "Assets.h"
#include "Database.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "SlotMachine/SpentTag.h"
#include "UserInfo.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogError.h"
#include "dialogs/TimedDialog.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "widgets/IncrementingTextField.h"

namespace {

const engine::Rectangle kRoundedCentre{10.0f, 10.0f, 2.0f, 2.0f};
constexpr float kPanelWidth = 100.0f;
constexpr float kPanelHeight = 30.0f;
constexpr engine::Point kPanelCentre{0.0f, -7.0f};
constexpr float kStripY = 10.0f;
constexpr float kTitleLeft = -34.0f;
constexpr float kTitleMiddle = -8.0f;
constexpr float kTitleWidth = 70.0f;
constexpr float kTitleHeight = 20.0f;
constexpr float kCoinInset = 5.0f;
constexpr float kLabelRight = 25.0f;
constexpr float kLabelMiddle = 10.5f;
constexpr int kLabelWidth = 50;
constexpr int kLabelHeight = 15;
constexpr engine::Point kButtonCentre{53.0f, -1.0f};
constexpr float kPlusIconRaise = 1.0f;
// The packaged gold button is drawn for dialogs; the bar's end takes it at three quarters, so it
// leaves the countdown and the number uncovered.
constexpr float kButtonScale = 0.75f;

// The collect button's pulse: two beats and a rest, 1.4 s a cycle.
constexpr float kGlowScale = 1.1f;
constexpr double kGlowBeat = 0.1;
constexpr double kSecondBeatAt = 0.4;
constexpr double kGlowCycle = 1.4;

// The model keeps credits as a real number that is not a number until the first reply.
std::int64_t wholeCredits(double credits) {
    if (!std::isfinite(credits)) {
        return 0;
    }
    // As a double the largest int64 rounds up to 2^63, which no longer fits the integer. Hence the
    // test is "at or above" and returns the integer limit without casting, while -2^63 is
    // representable and can be cast.
    constexpr auto kMost = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    return credits >= kMost ? std::numeric_limits<std::int64_t>::max()
                            : static_cast<std::int64_t>(std::max(credits, -kMost));
}

// Zero counts as due, and so does a negative remainder.
bool bonusIsDue() {
    return UserInfo::getInstance().secondsUntilNextCreditBonus() <= 0;
}

}  // namespace

// The fly-in takes its token from alive_ during construction, so alive_ must stay declared before
// coinFlyIn_. The callbacks read coinIcon_, which buildPanel creates later; that works because
// they are only stored here and first run when coins fly.
BalanceManager::BalanceManager()
    : coinFlyIn_(*this, alive_.token(),
                 {.iconPosition =
                      [this] {
                          return engine::Point{coinIcon_->x(), coinIcon_->y()};
                      },
                  .iconScale = [this] { return coinIcon_->scaleX(); },
                  .balanceUpTick = [this] { balanceUpTick(); },
                  .balanceRollUp = [this] { balanceRollUp(); }}) {
    // Must precede buildPanel, which writes this value into the new label.
    creditBalance_ = getUserInfoCreditBalanceAdjForDeduction();
    buildPanel();
    buildButtons();

    auto& bus = QuillmoorEventDispatcher::getInstance();
    subscriptions_.push_back(
        bus.addEventListener(QuillmoorEvent::MACHINE_SPIN_START,
                             [this](const QuillmoorEvent&) { coinFlyIn_.hurryWaitingCoins(); }));
    // Once the spin has stopped, the target is the stored balance alone again.
    subscriptions_.push_back(bus.addEventListener(
        QuillmoorEvent::MACHINE_SPIN_STOP, [this](const QuillmoorEvent&) { clearDeductionSimulation(); }));
    // The countdown starts the first time the bar is shown, and only then.
    firstShown_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        firstShown_.cancel();
        onTick();
    });
}

// Children are added from back to front: the panel, the strip, the title, and then the coin and
// the number on top of the strip.
void BalanceManager::buildPanel() {
    auto panel = GameDisplayHelpers::slicedPicture("scale_white_rounded_20", kRoundedCentre);
    panel->setWidth(kPanelWidth);
    panel->setHeight(kPanelHeight);
    panel->setPosition(kPanelCentre.x - kPanelWidth / 2.0f, kPanelCentre.y - kPanelHeight / 2.0f);
    addChild(panel);

    strip_ = engine::Image::create(Assets::GetTexture("level_bar_bg"));
    GameDisplayHelpers::SetPivotPointToCenter(*strip_);
    strip_->setPosition(0.0f, kStripY);
    addChild(strip_);

    titleLabel_ = engine::TextField::create(kTitleWidth, kTitleHeight, "More",
                                            std::string(GameConstants::FONT_CANDAL_TINY), 10, 0x000000);
    titleLabel_->setHorizontalAlign(engine::HorizontalAlign::Left);
    titleLabel_->setPosition(kTitleLeft, kTitleMiddle - kTitleHeight / 2.0f);
    titleLabel_->setTouchable(false);
    addChild(titleLabel_);

    coinIcon_ = engine::Image::create(Assets::GetTexture("icon_coin"));
    GameDisplayHelpers::SetPivotPointToCenter(*coinIcon_);
    coinIcon_->setScale(kCoinScale);
    // The offset is taken from the strip's left edge, so the strip has to exist first; the coin's
    // centre sits 5 units inside that edge.
    coinIcon_->setPosition(kCoinInset - strip_->width() / 2.0f, kStripY);
    addChild(coinIcon_);

    balanceLabel_ = IncrementingTextField::create(
        kLabelWidth, kLabelHeight, GameHelpers::AddCommas(static_cast<double>(creditBalance_)),
        std::string(GameConstants::FONT_HELVETICA), 15, GameConstants::COLOR_PLATINUM);
    balanceLabel_->setHorizontalAlign(engine::HorizontalAlign::Right);
    balanceLabel_->setAutoScale(true);
    // The label is placed by its top left corner: 25 - 50 puts the left side at -25, and 10.5 -
    // 7.5 puts the top at 3. Right alignment then keeps the last digit near x = 25 however long
    // the number grows.
    balanceLabel_->setPosition(kLabelRight - static_cast<float>(kLabelWidth),
                               kLabelMiddle - static_cast<float>(kLabelHeight) / 2.0f);
    balanceLabel_->setTouchable(false);
    balanceLabel_->currentValue = creditBalance_;
    addChild(balanceLabel_);
}

// Both buttons occupy the same spot, so exactly one of them is made visible. The pulse is left to
// the first tick.
void BalanceManager::buildButtons() {
    creditAddButton_ = makeGoldButton("icon_plus");
    creditCollectButton_ = makeGoldButton("icon_collect");
    const bool due = bonusIsDue();
    creditCollectButton_->setVisible(due);
    creditAddButton_->setVisible(!due);
}

std::shared_ptr<engine::Button> BalanceManager::makeGoldButton(const char* iconName) {
    auto button = engine::Button::create(Assets::GetTexture("button_gold"));
    GameDisplayHelpers::SetPivotPointToCenter(*button);
    button->setPosition(kButtonCentre.x, kButtonCentre.y);
    button->setScale(kButtonScale);
    auto icon = engine::Image::create(Assets::GetTexture(iconName));
    GameDisplayHelpers::SetPivotPointToCenter(*icon);
    const bool plus = std::string_view(iconName) == "icon_plus";
    // Children of the button use its own coordinates, where the pivot marks the centre; the plus
    // sign sits one unit higher.
    icon->setPosition(button->pivotX(), button->pivotY() - (plus ? kPlusIconRaise : 0.0f));
    icon->setTouchable(false);
    button->addChild(icon);
    addChild(button);
    subscriptions_.push_back(button->addEventListener(
        engine::Event::TRIGGERED, [this](engine::Event&) { onCreditAddButtonTouched(); }));
    return button;
}

// The amount is negative for a cost, so it is added: 1000 stored credits with -50 simulated give a
// target of 950.
std::int64_t BalanceManager::getUserInfoCreditBalanceAdjForDeduction() const {
    const std::int64_t balance = wholeCredits(UserInfo::getInstance().creditBalance);
    return deductionSimulated_ ? balance + deductionSimulatedAmount_ : balance;
}

// A count still running on the label would otherwise overwrite the value shown here.
void BalanceManager::showAtOnce(std::int64_t value) {
    balanceLabel_->increment(value, value, 0.0);
}

void BalanceManager::updateWithBalance() {
    if (destroyed_) {
        return;
    }
    // Unlike a tick or a roll-up, this makes no comparison with the old value; the label jumps up
    // or down to the target.
    creditBalance_ = getUserInfoCreditBalanceAdjForDeduction();
    showAtOnce(creditBalance_);
}

void BalanceManager::balanceRollUp() {
    if (destroyed_) {
        return;
    }
    const std::int64_t target = getUserInfoCreditBalanceAdjForDeduction();
    // The record takes the target immediately while the label is still counting. Going from 100 to
    // 150, creditBalance() reports 150 from the start, and a coin tick during the count shows 150
    // at once.
    if (creditBalance_ < target) {
        balanceLabel_->increment(creditBalance_, target, kRollUpSeconds);
    } else {
        showAtOnce(target);
    }
    creditBalance_ = target;
}

void BalanceManager::balanceUpTick() {
    if (destroyed_) {
        return;
    }
    const std::int64_t target = getUserInfoCreditBalanceAdjForDeduction();
    // With a target of 100, a value of 99 becomes 100, and both 100 and 103 give 100. Extra coins
    // therefore cannot push the number past the target.
    creditBalance_ = creditBalance_ < target ? creditBalance_ + 1 : target;
    showAtOnce(creditBalance_);
}

void BalanceManager::modifyBalanceByAmount(std::int64_t amount) {
    if (destroyed_) {
        return;
    }
    // The value and the target drop together: from 1000 with -50 both become 950. Without the
    // simulated amount, the next tick or roll-up would bring the spent credits back while the
    // stored balance is still the old one.
    deductionSimulated_ = true;
    deductionSimulatedAmount_ = amount;
    creditBalance_ += amount;
    showAtOnce(creditBalance_);
    addChild(SpentTag::create(amount));
}

void BalanceManager::clearDeductionSimulation() {
    deductionSimulated_ = false;
    deductionSimulatedAmount_ = 0;
}

void BalanceManager::flyCoinsIn(const std::vector<CoinGroup>& groups) {
    if (!destroyed_) {
        coinFlyIn_.flyCoinsIn(groups);
    }
}

void BalanceManager::enableButtons() {
    // The hidden button is switched as well, because a tick may swap the two while they are
    // disabled.
    creditAddButton_->setEnabled(true);
    creditCollectButton_->setEnabled(true);
}

void BalanceManager::disableButtons() {
    creditAddButton_->setEnabled(false);
    creditCollectButton_->setEnabled(false);
}

engine::Point BalanceManager::getCoinLocation() const {
    // Converted to global coordinates, since callers place their coins outside the bar's own
    // space.
    return localToGlobal({coinIcon_->x(), coinIcon_->y()});
}

float BalanceManager::getCoinScale() const {
    return kCoinScale;
}

void BalanceManager::onTick() {
    if (destroyed_) {
        return;
    }
    // The next tick is scheduled before the display is updated because showDue cancels and clears
    // tick_. In the other order showDue could meet an empty handle, and the countdown would go on
    // after the bonus fell due.
    tick_ = GameServices::juggler().delayedCall(alive_.token(), kTickSeconds, [this] { onTick(); });
    const std::int64_t secondsLeft = UserInfo::getInstance().secondsUntilNextCreditBonus();
    if (secondsLeft <= 0) {
        showDue();
    } else {
        showCounting(secondsLeft);
    }
}

// Relies on tick_ being set, which onTick guarantees just before calling it.
void BalanceManager::showDue() {
    titleLabel_->setText("Ready");
    titleLabel_->setHorizontalAlign(engine::HorizontalAlign::Center);
    creditCollectButton_->setVisible(true);
    creditAddButton_->setVisible(false);
    startGlow();
    // The countdown rests until a collect succeeds.
    tick_->cancel();
    tick_.reset();
}

void BalanceManager::showCounting(std::int64_t secondsLeft) {
    // The pulse ends before the collect button is hidden, so the button returns at its normal size
    // next time.
    stopGlow();
    creditCollectButton_->setVisible(false);
    creditAddButton_->setVisible(true);
    titleLabel_->setText("More " + GameHelpers::getTimeStringFromSeconds(secondsLeft));
    titleLabel_->setHorizontalAlign(engine::HorizontalAlign::Left);
}

void BalanceManager::startGlow() {
    // A tick can find the bonus still due while the pulse is running; a second timeline would
    // fight the first over the button's scale.
    if (collectButtonGlowing_) {
        return;
    }
    collectButtonGlowing_ = true;
    glowTimeline_ = GameServices::juggler().timeline(alive_.token());
    constexpr float kBig = kGlowScale * kButtonScale;
    // The button grows from 0.75 to 0.825 in the first 0.1 s and shrinks back by 0.2 s; the second
    // beat runs from 0.4 to 0.6 s. The set length of 1.4 s then leaves 0.8 s of rest before the
    // cycle repeats.
    glowTimeline_->tween(0.0, creditCollectButton_, kGlowBeat).scaleTo(kBig);
    glowTimeline_->tween(kGlowBeat, creditCollectButton_, kGlowBeat).scaleTo(kButtonScale);
    glowTimeline_->tween(kSecondBeatAt, creditCollectButton_, kGlowBeat).scaleTo(kBig);
    glowTimeline_->tween(kSecondBeatAt + kGlowBeat, creditCollectButton_, kGlowBeat).scaleTo(kButtonScale);
    glowTimeline_->setLength(kGlowCycle).repeatForever();
}

void BalanceManager::stopGlow() {
    if (glowTimeline_) {
        glowTimeline_->stop();
        glowTimeline_.reset();
    }
    collectButtonGlowing_ = false;
    // A timeline stopped in mid-beat leaves the button at an in-between size, so the scale is
    // restored by hand. This also runs on each counting tick, where no timeline exists and the
    // call changes nothing.
    creditCollectButton_->setScale(kButtonScale);
}

// Which of the two the owner hears follows the timer at the tap, not the button: the plus button
// can still show for up to a tick after the bonus fell due.
void BalanceManager::onCreditAddButtonTouched() {
    const auto self = shared_from_this();  // the owner may let go of the bar
    // Holding the delegate strongly keeps it alive through the handler it is about to run. A
    // handler that is not set is skipped.
    const auto owner = delegate();
    if (!owner) {
        return;
    }
    if (!bonusIsDue()) {
        if (owner->purchaseCredits) {
            owner->purchaseCredits();
        }
    } else if (owner->collectButtonClicked) {
        owner->collectButtonClicked();
    }
}

void BalanceManager::collectCredits() {
    collect(Bonus::Timed, false);
}

void BalanceManager::collectBonus() {
    collect(Bonus::Limited, false);
}

// The afterError flag travels with the request into the completion callback, where it decides
// whether the bar itself announces the reward.
void BalanceManager::collect(Bonus bonus, bool afterError) {
    if (destroyed_) {
        return;
    }
    // The callbacks capture a bare this, so a weak owner goes with the request; it ties the
    // request to the bar without prolonging the bar's life.
    const engine::OwnerToken owner = weak_from_this();
    auto onComplete = [this, bonus, afterError](const CreditBonusResult& result) {
        onCollectComplete(bonus, afterError, result);
    };
    auto onError = [this, bonus](const DatabaseError& error) { onCollectError(bonus, error); };
    if (bonus == Bonus::Timed) {
        Database::collectCreditBonus(owner, onComplete, onError);
    } else {
        Database::collectCreditBonusLimited(owner, onComplete, onError);
    }
}

void BalanceManager::onCollectComplete(Bonus bonus, bool afterError, const CreditBonusResult& result) {
    if (destroyed_) {
        return;
    }
    // Stored before the delegate is told, so that whatever its handler triggers, such as coins
    // landing on the bar, already sees the new balance.
    UserInfo::getInstance().creditBalance = static_cast<double>(result.creditBalance);
    // The amount goes to the owner even when the server gave nothing: its dialog says so.
    if (const auto owner = delegate()) {
        const auto& completed =
            bonus == Bonus::Timed ? owner->collectActionCompleted : owner->collectLimitedActionCompleted;
        if (completed) {
            completed(result.creditAmount);
        }
    }
    // The handler may have destroyed the bar, in which case neither a toast nor a new tick may
    // follow.
    if (destroyed_) {
        return;  // the owner let go of the bar
    }
    if (afterError) {
        showRetriedReward(bonus, result.creditAmount);
    }
    // A tick now restarts the countdown from the timer the reply set.
    if (tick_) {
        tick_->cancel();
    }
    onTick();
}

// The error closed the collect dialog, whose coins would have brought the credits in; after a
// retry nobody else shows them, so the bar does.
void BalanceManager::showRetriedReward(Bonus bonus, std::int64_t amount) {
    // The number is brought up to date even when the bar is off the stage; only the toast needs a
    // stage.
    balanceRollUp();
    if (stage() == nullptr) {
        return;
    }
    // Zero has its own text for the limited bonus alone; a timed bonus of zero reads "0 Credits!".
    const std::string text = bonus == Bonus::Limited && amount == 0
                                 ? "Already Redeemed"
                                 : GameHelpers::AddCommas(static_cast<double>(amount)) + " Credits!";
    auto toast = TimedDialog::create(nullptr, text, 16, TimedDialog::Size{200.0f, 30.0f});
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    toast->setPosition(centre.x, centre.y);
    // The toast goes on the stage and not on the bar, since its position is the centre of the
    // screen.
    stage()->addChild(toast);
}

void BalanceManager::onCollectError(Bonus bonus, const DatabaseError& error) {
    if (destroyed_) {
        return;
    }
    engine::Log::debug("BalanceManager", "collect failed with code " + std::to_string(error.errorID));
    auto dialog = DialogError::create(error.errorID);
    // Only a lost connection is worth repeating: the server has refused anything else for good.
    if (error.errorID == ErrorCodes::CONNECTION) {
        // Closing the dialog repeats the same collect with afterError set. The flag is checked
        // besides the weak owner because a destroyed bar can still be held by someone. A retry
        // that loses the connection again comes back here and offers another.
        dialog->completionBlock = engine::boundTo(weak_from_this(), [this, bonus] {
            if (!destroyed_) {
                collect(bonus, true);
            }
        });
    }
    const auto owner = delegate();
    // The bar does not show the dialog itself; without a delegate or a handler the failure is only
    // logged.
    if (owner && owner->collectActionError) {
        owner->collectActionError(dialog);
    } else {
        engine::Log::debug("BalanceManager", "nobody shows the collect error");
    }
}

void BalanceManager::destroy() {
    if (destroyed_) {
        return;
    }
    // Set before anything is taken down, so that a callback set off by the teardown returns early
    // and a second destroy does nothing.
    destroyed_ = true;
    delegate_.reset();
    subscriptions_.clear();
    firstShown_.cancel();
    alive_.invalidate();  // the tick, the pulse, the coins' sequences, the roll-ups, the tag
    tick_.reset();
    glowTimeline_.reset();
    // Invalidating the lifetime silences the coins' callbacks but leaves their pictures in place;
    // this takes them off the bar and empties the list.
    coinFlyIn_.endAll();
    GameServices::juggler().removeTweens(creditCollectButton_);
    creditAddButton_->removeFromParent(true);
    creditCollectButton_->removeFromParent(true);
    GameServices::juggler().removeTweens(balanceLabel_);
    removeChildren(true);
    removeFromParent();
    // The base class is torn down last, after the children, tweens and subscriptions that depend
    // on the bar are gone.
    engine::Sprite::destroy();
}
