/*
 * Puts a red number badge on a button and keeps that number in step with the mailbox list held by
 * UserInfo. No count is stored here: pendingCount() reads the model whenever one is needed. The
 * constructor only builds the pictures; create() then calls start(), which hooks up the repeating
 * bounce and the change announcement before it asks for a reload. Each announcement runs
 * onMailboxChanged(), which refreshes the badge and brings it to the front.
 */
#include "Lobby/MailboxIndicator.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"

namespace {

const engine::Rectangle kSwatchSlices{2.0f, 2.0f, 2.0f, 2.0f};
constexpr float kCountBox = 20.0f;
constexpr float kBadgeHeight = 12.0f;
constexpr float kCountY = 1.0f;
constexpr float kBadgeInset = 10.0f;  // from the right end of the button picture

}  // namespace

MailboxIndicator::MailboxIndicator() {
    button_ = engine::Button::create(Assets::GetTexture("button_blank"), "Gifts");
    button_->setColor(GameConstants::COLOR_GREEN_BRIGHT);
    button_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL));
    button_->setFontSize(17);
    button_->setFontColor(GameConstants::COLOR_PLATINUM);
    addChild(button_);
    tapped_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        const auto self = shared_from_this();  // the lobby may let go of the indicator
        // The handler is copied before the call because destroy() sets mailboxTouched to null, and
        // a tap that leads there would otherwise clear the function while it is running.
        if (auto touched = mailboxTouched) {
            touched();
        }
    });

    // The badge joins the indicator with the first announcement, so a count from before the
    // reload below never shows.
    badge_ = engine::Sprite::create();
    badge_->setTouchable(false);
    badgeBackground_ = GameDisplayHelpers::slicedPicture("color_swatch_red", kSwatchSlices);
    badge_->addChild(badgeBackground_);
    count_ =
        engine::TextField::create(kCountBox, kCountBox, "0", std::string(GameConstants::FONT_CANDAL_TINY), 10,
                                  GameConstants::COLOR_PLATINUM);
    count_->setHorizontalAlign(engine::HorizontalAlign::Center);
    count_->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*count_);
    count_->setY(kCountY);
    badge_->addChild(count_);
    updateBadge();
}

std::shared_ptr<MailboxIndicator> MailboxIndicator::create() {
    auto indicator = std::make_shared<MailboxIndicator>();
    indicator->start();
    return indicator;
}

void MailboxIndicator::start() {
    GameServices::juggler().repeatingCall(alive_.token(), kBounceInterval, [this] { bounce(); });
    // The listener is in place before the load is requested, so an announcement made during that
    // call is not missed.
    mailboxChanged_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED, [this](const QuillmoorEvent&) { onMailboxChanged(); });
    UserInfo::getInstance().loadMailboxNotifications();
}

std::size_t MailboxIndicator::pendingCount() {
    return UserInfo::getInstance().mailboxNotifications().size();
}

void MailboxIndicator::updateBadge() {
    const std::size_t count = pendingCount();
    badge_->setVisible(count > 0);
    // An empty mailbox leaves the old text in place on the hidden badge.
    if (count == 0) {
        return;
    }
    count_->setText(std::to_string(count));
    badgeBackground_->setWidth(count_->boxWidth());
    badgeBackground_->setHeight(kBadgeHeight);
    // The badge's origin is its middle: with a count box 20 wide and a height of 12, the red
    // picture starts at (-10, -6).
    badgeBackground_->setPosition(-count_->boxWidth() / 2.0f, -kBadgeHeight / 2.0f);
    // At scale 1, a button 120 wide puts the badge's middle at x = 110.
    const float buttonWidth = button_->width() / button_->scaleX();
    badge_->setPosition(buttonWidth - kBadgeInset, kBadgeY);
}

void MailboxIndicator::onMailboxChanged() {
    updateBadge();
    engine::Log::debug("MailboxIndicator", "the gifts badge counts " + std::to_string(pendingCount()));
    if (badge_->parent() == this) {
        setChildIndex(badge_.get(), numChildren() - 1);
    } else {
        addChild(badge_);
    }
}

void MailboxIndicator::bounce() {
    if (pendingCount() == 0) {
        return;
    }
    auto& juggler = GameServices::juggler();
    // The first tween lifts the badge from y 6 to -4 in 0.1 s and the second, delayed by as long,
    // brings it back. Both targets are absolute, so repeated bounces do not add up to a drift.
    juggler.tween(badge_, kBounceStepSeconds).yTo(kBadgeY - kBounceHeight);
    juggler.tween(badge_, kBounceStepSeconds).delay(kBounceStepSeconds).yTo(kBadgeY);
}

void MailboxIndicator::destroy() {
    mailboxTouched = nullptr;
    tapped_.cancel();
    mailboxChanged_.cancel();
    // Ends the repeating bounce, which would otherwise run on with a badge that is released below.
    alive_.invalidate();
    if (badge_) {
        GameServices::juggler().removeTweens(badge_);
    }
    removeFromParent();
    removeChildren(true);
    // If no announcement ever came, the badge is not a child and removeChildren() does not reach
    // it; this drops the indicator's own hold on it.
    badge_.reset();
    badgeBackground_.reset();
    count_.reset();
    button_.reset();
    engine::Sprite::destroy();
}
