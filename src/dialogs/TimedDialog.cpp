/*
 * A text toast lives between two stage events: arrival queues both fades on the juggler, and the
 * end of the second fade destroys the toast. Departure ends it early. Both endings go through
 * releaseContent, which cancels the subscriptions and the tweens, so neither ending can set off
 * the other. A picture toast leaves the constructor before it subscribes, so none of this timing
 * applies to it.
 */
#include "dialogs/TimedDialog.h"

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

// Totals for both sides together: 8 left and right of the text, 5 above and below it.
constexpr float kBackingExtraWidth = 16.0f;
constexpr float kBackingExtraHeight = 10.0f;

}  // namespace

TimedDialog::TimedDialog(std::shared_ptr<engine::Texture> image, const std::string& message, float fontSize,
                         std::optional<Size> size) {
    if (image) {
        auto picture = engine::Image::create(std::move(image));
        GameDisplayHelpers::SetPivotPointToCenter(*picture);
        addChild(picture);
        return;
    }
    const Size box = size.value_or(Size{});
    message_ =
        engine::TextField::create(box.width, box.height, message, std::string(GameConstants::FONT_HELVETICA),
                                  fontSize, GameConstants::COLOR_PLATINUM);
    GameDisplayHelpers::SetPivotPointToCenter(*message_);

    // The backing hugs the drawn text, not the text's box.
    const engine::Rectangle drawn = message_->textBounds();
    auto backing = GameDisplayHelpers::slicedPicture("scale_black_rounded_20", {10, 10, 2, 2});
    backing->setSize(drawn.width + kBackingExtraWidth, drawn.height + kBackingExtraHeight);
    backing->setPivot(backing->quadWidth() / 2.0f, backing->quadHeight() / 2.0f);
    // The drawn bounds are in the text field's own coordinates, whose pivot lies on the toast's
    // origin; subtracting the pivot converts them. In a box 200 wide the pivot is at 100, so text
    // drawn from 40 to 160 puts the backing's centre at 100 - 100 = 0.
    backing->setPosition(drawn.x + drawn.width / 2.0f - message_->pivotX(),
                         drawn.y + drawn.height / 2.0f - message_->pivotY());
    // Added before the message so that the text is drawn over it.
    addChild(backing);
    addChild(message_);

    arrival_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) { onArrival(); });
    departure_ =
        addEventListener(engine::Event::REMOVED_FROM_STAGE, [this](engine::Event&) { onDeparture(); });
}

std::shared_ptr<TimedDialog> TimedDialog::showNearTop(engine::DisplayObjectContainer& container,
                                                      const std::string& message, float fontSize, Size size,
                                                      float centreFromTop) {
    auto toast = create(nullptr, message, fontSize, size);
    toast->setPosition(GameDisplayHelpers::ScreenSize().width / 2.0f, centreFromTop);
    container.addChild(toast);
    return toast;
}

// Runs from the stage event and not from the constructor because shared_from_this needs a
// shared_ptr that already owns the toast. The arrived_ flag keeps a second arrival from queuing
// the fades twice.
void TimedDialog::onArrival() {
    if (arrived_ || destroyed_) {
        return;
    }
    arrived_ = true;
    auto& juggler = GameServices::juggler();
    const auto self = std::static_pointer_cast<TimedDialog>(shared_from_this());
    setAlpha(0.0f);
    juggler.tween(self, fadeInDuration).fadeTo(1.0f);
    // Both tweens start now, so the delay counts from arrival and includes the fade-in: with 0.25,
    // 2.5 and 0.25 the toast is fully opaque for 2.25 s. A displayDuration shorter than
    // fadeInDuration would make the fades overlap.
    juggler.tween(self, fadeOutDuration).delay(displayDuration).fadeTo(0.0f).onComplete(self, [this] {
        destroy();
    });
}

void TimedDialog::releaseContent() {
    destroyed_ = true;
    arrival_.cancel();
    departure_.cancel();
    GameServices::juggler().removeAllOf(shared_from_this());
    message_.reset();
}

void TimedDialog::onDeparture() {
    // Its parent is taking it away right now; what is left is to let go of everything else.
    const auto self = shared_from_this();
    releaseContent();
    removeChildren(true);
}

void TimedDialog::destroy() {
    // A second call has nothing left to do once the toast is also off its parent, which is the
    // state onDeparture leads to.
    if (destroyed_ && parent() == nullptr) {
        return;
    }
    const auto self = shared_from_this();
    // Must come before the removal: it cancels the departure subscription, so removeFromParent
    // does not run onDeparture in the middle of this.
    releaseContent();
    removeFromParent();
    engine::Sprite::destroy();
}
