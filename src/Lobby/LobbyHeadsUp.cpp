/*
 * Builds the widgets drawn over the lobby, places them from the screen's size and takes them down
 * again. The constructor nests two layers in a content layer and makes the meter, bar and counter
 * without a parent; layout() places what the player may see, and addPlayerWidgets() can follow
 * later, once the player has an id. The "Wins" button must be placed before the social or gifts
 * button, whose height is measured from it. Button taps are held as subscriptions, which destroy()
 * cancels before it lets the buttons go.
 */
#include "Lobby/LobbyHeadsUp.h"

#include "Assets.h"

#include <algorithm>
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "Lobby/MailboxIndicator.h"
#include "Lobby/StarCounter.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/ExperienceMeter.h"
#include "UserInfo.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/events/Event.h"
#include "engine/textures/Texture.h"

namespace {

constexpr std::uint32_t kWinsTint = 0x425885;
constexpr float kWinsFontSize = 17.0f;
constexpr float kPrizeScale = 0.4f;
constexpr float kPrizeGap = 2.0f;
constexpr float kFacebookLoginScale = 0.6f;
constexpr float kAdminScale = 0.5f;
constexpr double kMeterFillSeconds = 0.25;
constexpr float kEdgeMargin = 5.0f;
constexpr float kSocialButtonGap = 4.0f;

}  // namespace

LobbyHeadsUp::LobbyHeadsUp(engine::DisplayObjectContainer& lobby, Taps taps,
                           std::weak_ptr<BalanceManagerDelegate> balanceOwner)
    : taps_(std::move(taps)),
      contentLayer_(engine::Sprite::create()),
      contentLayerBottom_(engine::Sprite::create()),
      contentLayerRight_(engine::Sprite::create()),
      experienceMeter_(ExperienceMeter::create()),
      balanceManager_(BalanceManager::create()),
      starCounter_(StarCounter::create()) {
    balanceManager_->setDelegate(std::move(balanceOwner));
    lobby.addChild(contentLayer_);
    // The right layer is added second and so is drawn in front of the bottom one.
    contentLayer_->addChild(contentLayerBottom_);
    contentLayer_->addChild(contentLayerRight_);
}

// The meter and bar exist from construction, so this may run before layout(); after destroy()
// their pointers are null and it must not.
void LobbyHeadsUp::showPlayerProgress() {
    const UserInfo& user = UserInfo::getInstance();
    balanceManager_->updateWithBalance();
    experienceMeter_->setExperienceLevelXP(user.experienceLevelXP, user.experienceLevelRange,
                                           user.experienceLevel, 0.0, kMeterFillSeconds);
}

// destroy() may already have been called; a second run finds the pointers null and has nothing
// left to take away.
LobbyHeadsUp::~LobbyHeadsUp() {
    destroy();
}

void LobbyHeadsUp::layout(engine::DisplayObjectContainer& lobby) {
    const UserInfo& user = UserInfo::getInstance();
    if (user.isDeveloper()) {
        // This button is a child of the lobby, not of contentLayer_, so destroy() has to remove it
        // separately.
        addAdminButton(lobby);
    }
    starCounter_->setPosition(44.0f, 45.0f);
    starCounter_->updateCount();
    contentLayerBottom_->addChild(starCounter_);
    if (user.hasPlayerId()) {
        addPlayerWidgets();
    }
    contentLayerBottom_->setPosition(0.0f, 0.0f);
    contentLayerRight_->setPosition(0.0f, 0.0f);
}

void LobbyHeadsUp::addPlayerWidgets() {
    // A second call returns here, so no button or tap subscription is made twice.
    if (hasPlayerWidgets()) {
        return;
    }
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    experienceMeter_->setPosition(48.0f, screenHeight - 93.0f);
    // Indexes 0 and 1 put the meter and then the bar behind the star counter, which layout() has
    // already added.
    contentLayerBottom_->addChildAt(experienceMeter_, 0);
    balanceManager_->setPosition(55.0f, screenHeight - 26.0f);
    contentLayerBottom_->addChildAt(balanceManager_, 1);
    // Comes before the social or gifts button, because socialButtonFloor() reads this button's
    // bounds.
    addTournamentResultsButton();
    if (UserInfo::getInstance().facebookEnabled()) {
        addMailboxIndicator();
    } else {
        addFacebookLoginButton();
    }
}

// The bar stands for the whole group, since addPlayerWidgets() adds it together with the rest. It
// has no parent before that, and the pointer is null after destroy().
bool LobbyHeadsUp::hasPlayerWidgets() const {
    return balanceManager_ && balanceManager_->parent() != nullptr;
}

void LobbyHeadsUp::addTournamentResultsButton() {
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    tournamentResultsButton_ = engine::Button::create(Assets::GetTexture("button_blank"), "Wins");
    tournamentResultsButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL));
    tournamentResultsButton_->setFontSize(kWinsFontSize);
    tournamentResultsButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    tournamentResultsButton_->setColor(kWinsTint);
    GameDisplayHelpers::SetPivotPointToCenter(*tournamentResultsButton_);
    // Without the texture the button simply has no medal.
    if (const auto prizeTexture = Assets::GetTexture("prize_silver")) {
        auto prize = engine::Image::create(prizeTexture);
        prize->setScale(kPrizeScale);
        // The medal's pivot is the middle of its lower edge. A child's coordinates start at the
        // button's top left corner, so the centred button's pivotX is its middle, and -kPrizeGap
        // lifts the medal 2 points above the top edge.
        prize->setPivotX(prizeTexture->width() / 2.0f);
        prize->setPivotY(prizeTexture->height());
        prize->setPosition(tournamentResultsButton_->pivotX(), -kPrizeGap);
        // The medal lies inside the button's tree but takes no touches itself.
        prize->setTouchable(false);
        tournamentResultsButton_->addChild(prize);
    }
    // Our button is wider than the spot was made for: it keeps a margin from the screen's edge.
    tournamentResultsButton_->setPosition(
        std::max(45.0f, kEdgeMargin + tournamentResultsButton_->width() / 2.0f), screenHeight - 140.0f);
    contentLayerRight_->addChild(tournamentResultsButton_);
    winsTap_ = onTap(tournamentResultsButton_, taps_.wins);
}

void LobbyHeadsUp::addFacebookLoginButton() {
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    facebookLoginButton_ = engine::Button::create(Assets::GetTexture("fb_login"));
    facebookLoginButton_->setScale(kFacebookLoginScale);
    // The y is the button's top edge, as its pivot is not centred. On a screen 320 high the wanted
    // top is 120; with the floor at 110 and a scaled height of 40 the button moves up to 70. The
    // scale is set first so that height() already includes it.
    facebookLoginButton_->setPosition(
        kEdgeMargin, std::min(screenHeight - 200.0f, socialButtonFloor() - facebookLoginButton_->height()));
    contentLayerRight_->addChild(facebookLoginButton_);
    facebookLoginTap_ = onTap(facebookLoginButton_, taps_.facebookLogin);
}

void LobbyHeadsUp::addAdminButton(engine::DisplayObjectContainer& lobby) {
    adminButton_ = engine::Button::create(Assets::GetTexture("button_blank"), "admin");
    adminButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    adminButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    adminButton_->setColor(GameConstants::COLOR_NEGATIVE_RED);
    GameDisplayHelpers::SetPivotPointToCenter(*adminButton_);
    adminButton_->setScale(kAdminScale);
    // The pivot is centred, so this is the button's middle: 30 points from the right edge and 15
    // from the top.
    adminButton_->setPosition(GameDisplayHelpers::ScreenSize().width - 30.0f, 15.0f);
    lobby.addChild(adminButton_);
    adminTap_ = onTap(adminButton_, taps_.admin);
}

void LobbyHeadsUp::addMailboxIndicator() {
    mailboxIndicator_ = MailboxIndicator::create();
    // The indicator takes the handler directly, so there is no subscription for it among the
    // members; its own destroy() is called when the display goes.
    mailboxIndicator_->mailboxTouched = taps_.mailbox;
    contentLayerRight_->addChild(mailboxIndicator_);
    // Placed by its edges: its left side at x 5, its middle at h - 200.
    const engine::Rectangle bounds = mailboxIndicator_->getBounds(contentLayerRight_.get());
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    // The bounds were taken before a position was set, so they are offsets from the indicator's
    // origin. With a screen 320 high, the floor at 110, bounds.y -10 and height 40, the middle is
    // min(120, 90) = 90 and the origin goes to 80, which puts the lower edge at 110.
    const float centreY = std::min(screenHeight - 200.0f, socialButtonFloor() - bounds.height / 2.0f);
    mailboxIndicator_->setPosition(kEdgeMargin - bounds.x, centreY - (bounds.y + bounds.height / 2.0f));
}

// The social button stands above the "Wins" button's medal, never over it.
float LobbyHeadsUp::socialButtonFloor() const {
    // With no "Wins" button the floor is the screen's bottom edge.
    if (!tournamentResultsButton_) {
        return GameDisplayHelpers::ScreenSize().height;
    }
    // The bounds include the medal, a child of the button, so the gap is measured from the medal's
    // top.
    return tournamentResultsButton_->getBounds(contentLayerRight_.get()).y - kSocialButtonGap;
}

engine::Subscription LobbyHeadsUp::onTap(const std::shared_ptr<engine::Button>& button,
                                         const std::function<void()>& tap) {
    // The handler is copied into the listener, which therefore does not depend on taps_; an empty
    // handler makes a tap do nothing. The caller stores the returned subscription so that
    // destroy() can cancel it.
    return button->addEventListener(engine::Event::TRIGGERED, [tap](engine::Event&) {
        if (tap) {
            tap();
        }
    });
}

void LobbyHeadsUp::destroy() {
    winsTap_.cancel();
    facebookLoginTap_.cancel();
    adminTap_.cancel();
    // This only lets go of the two buttons: they are still children of the right layer and leave
    // with contentLayer_ at the end.
    tournamentResultsButton_.reset();
    facebookLoginButton_.reset();
    // The widgets with subscriptions and timers of their own end them before they go.
    for (const std::shared_ptr<engine::Sprite>& widget :
         std::initializer_list<std::shared_ptr<engine::Sprite>>{experienceMeter_, balanceManager_,
                                                                starCounter_, mailboxIndicator_}) {
        // The mailbox is null for a player who got the log-in button or no player widgets at all.
        // The list holds its own references, so each widget lives through its removal and
        // destroy().
        if (widget) {
            widget->removeFromParent();
            widget->destroy();
        }
    }
    experienceMeter_.reset();
    balanceManager_.reset();
    starCounter_.reset();
    mailboxIndicator_.reset();
    if (adminButton_) {
        adminButton_->removeFromParent(true);
        adminButton_.reset();
    }
    contentLayerBottom_.reset();
    contentLayerRight_.reset();
    if (contentLayer_) {
        // Comes last, after the widgets have ended themselves, and takes both inner layers and the
        // remaining buttons with it.
        contentLayer_->removeFromParent(true);
        contentLayer_.reset();
    }
}
