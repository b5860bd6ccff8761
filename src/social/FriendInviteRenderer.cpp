#include "social/FriendInviteRenderer.h"

#include <vector>

#include "Assets.h"
#include "Friend.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/display/TouchEvent.h"
#include "engine/events/Event.h"
#include "engine/text/DeviceTextField.h"

namespace {

constexpr const char* kEllipsis = "\u2026";

// Where each UTF-8 character of the text begins, so that a cut never splits one.
std::vector<std::size_t> characterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            starts.push_back(at);
        }
    }
    return starts;
}

}  // namespace

FriendInviteRenderer::FriendInviteRenderer(float width) : rowWidth_(width) {
    build();
    touchSubscription_ = addEventListener<engine::TouchEvent>(
        engine::TouchEvent::TOUCH, [this](engine::TouchEvent& event) { onTouch(event); });
    // Reused for another friend or scrolled away: the finger that came down on it no longer
    // points at the friend it showed.
    leftStage_ = addEventListener(engine::Event::REMOVED_FROM_STAGE, [this](engine::Event&) { dropTouch(); });
}

void FriendInviteRenderer::build() {
    backgroundSkin_ = GameDisplayHelpers::entryPlate();
    const float height = backgroundSkin_->height();
    backgroundSkin_->setWidth(rowWidth_);
    addChild(backgroundSkin_);

    checkboxBox_ = engine::Image::create(Assets::GetTexture("checkbox_box"));
    checkboxBox_->setPosition(rowWidth_ - kPadding - checkboxBox_->width(),
                              (height - checkboxBox_->height()) / 2.0f);
    checkboxBox_->setTouchable(false);
    addChild(checkboxBox_);
    checkboxCheck_ = engine::Image::create(Assets::GetTexture("checkbox_check"));
    checkboxCheck_->setPosition(checkboxBox_->x(), checkboxBox_->y());
    checkboxCheck_->setTouchable(false);
    checkboxCheck_->setVisible(false);
    addChild(checkboxCheck_);

    // The name takes what the check box leaves, 5 points in from the row's edges and the box.
    const float nameWidth = checkboxBox_->x() - 2.0f * kPadding;
    nameField_ =
        engine::DeviceTextField::create(GameServices::assets().renderer, nameWidth, height - 2.0f * kPadding,
                                        "", kFontName, kFontSize, kNameColor);
    nameField_->setHorizontalAlign(engine::HorizontalAlign::Left);
    nameField_->setVerticalAlign(engine::VerticalAlign::Center);
    nameField_->setWordWrap(false);
    nameField_->setPosition(kPadding, kPadding);
    nameField_->setTouchable(false);
    addChild(nameField_);
}

const Friend* FriendInviteRenderer::friendShown() const {
    return index() >= 0 ? dataAs<Friend>() : nullptr;
}

void FriendInviteRenderer::setEnabled(bool enabled) {
    enabled_ = enabled;
    setTouchable(enabled);
    if (!enabled) {
        dropTouch();
    }
}

void FriendInviteRenderer::dataChanged() {
    dropTouch();
    const Friend* shown = friendShown();
    showName(shown ? shown->displayName() : std::string());
}

// A name longer than its box ends in an ellipsis rather than running under the check box.
void FriendInviteRenderer::showName(const std::string& name) {
    nameField_->setText(name);
    const float room = nameField_->boxWidth();
    if (nameField_->textBounds().width <= room) {
        return;
    }
    const std::vector<std::size_t> cuts = characterStarts(name);
    std::size_t fits = 0;  // characters known to fit with the ellipsis
    std::size_t tooMany = cuts.size();
    while (tooMany - fits > 1) {
        const std::size_t tried = (fits + tooMany) / 2;
        nameField_->setText(name.substr(0, cuts[tried]) + kEllipsis);
        (nameField_->textBounds().width <= room ? fits : tooMany) = tried;
    }
    nameField_->setText(name.substr(0, cuts[fits]) + kEllipsis);
}

void FriendInviteRenderer::selectionChanged() {
    const bool selected = isSelected();
    backgroundSkin_->setTint(selected ? kSelectedTint : 0xFFFFFF);
    nameField_->setColor(selected ? kSelectedNameColor : kNameColor);
    checkboxCheck_->setVisible(selected);
}

void FriendInviteRenderer::onTouch(engine::TouchEvent& event) {
    if (!enabled_) {
        return;
    }
    // A new finger takes over: one whose end never reached the row must not block it.
    if (const auto began = event.getTouch(this, engine::TouchPhase::Began)) {
        touchId_ = began->id();
        scrolledSinceTouch_ = false;
        return;
    }
    if (touchId_ < 0) {
        return;
    }
    const auto touch = event.getTouch(this, std::nullopt, touchId_);
    if (!touch) {
        return;
    }
    // The list's scroller hears the touch after the row; while it drags, the finger scrolls.
    if (engine::ScrollContainer::isDraggedAbove(*this)) {
        scrolledSinceTouch_ = true;
    }
    if (touch->phase() == engine::TouchPhase::Ended) {
        onTouchEnded(*touch);
    }
}

void FriendInviteRenderer::onTouchEnded(const engine::Touch& touch) {
    const bool scrolled = scrolledSinceTouch_;
    dropTouch();
    const auto* space = parent();
    if (scrolled || !space || !visible() || !getBounds(space).contains(touch.getLocation(space))) {
        return;
    }
    // The list's change listeners may rebuild the rows; stay alive until they return.
    const auto self = shared_from_this();
    setSelected(!isSelected());
}

void FriendInviteRenderer::dropTouch() {
    touchId_ = -1;
    scrolledSinceTouch_ = false;
}

void FriendInviteRenderer::destroy() {
    touchSubscription_.cancel();
    leftStage_.cancel();
    dropTouch();
    engine::ListItemRenderer::destroy();
}
