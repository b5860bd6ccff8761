/*
 * Draws the "Stars" button with its three small stars and fills them as they are earned.
 * highlighted_ records which stars are drawn full or are on their way there; buildStars() sets it
 * from the owner's objectiveInfo, leaving just-earned stars empty. Such a star is then filled by a
 * STAR_EARNED event or by updateStars(), whichever comes first, both through animateStarEarned().
 * A tap is passed to the owner, which is held weakly and may be gone.
 */
#include "quests/ObjectiveButton.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "ReplyReader.h"
#include "SlotMachineSingleton.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectivesOwner.h"
#include "quests/StarDrop.h"

namespace {

constexpr std::size_t kButtonColorIndex = 4;
// Star 1 stands in the middle of the stars' part of the button; 2 left and 3 right of it.
constexpr float kMiddleStarRight = 26.0f;
constexpr float kMiddleStarTop = 17.0f;
constexpr float kSideStarSpacing = 32.0f;
constexpr float kSideStarDrop = 3.0f;
constexpr float kSideStarTurn = 10.0f;
constexpr float kCaptionLeft = 47.0f;
constexpr float kCaptionDown = 7.0f;
constexpr float kCaptionSize = 18.0f;
constexpr StarDrop kFill{-40.0f, -60.0f, 1.0f, ObjectiveButton::kFillSeconds, engine::Ease::quartIn};

bool validStar(int starNumber) {
    return starNumber >= ObjectiveInfo::kCreditStar && starNumber <= ObjectiveInfo::kCollectionStar;
}

std::size_t slot(int starNumber) {
    return static_cast<std::size_t>(starNumber - 1);
}

}  // namespace

ObjectiveButton::ObjectiveButton(std::weak_ptr<ObjectivesOwner> owner) : owner_(std::move(owner)) {
    // Both listeners in this constructor hold a bare this, so destroy() has to cancel them.
    starEarned_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::STAR_EARNED, [this](const QuillmoorEvent& event) { onStarEarnedEvent(event); });

    button_ = engine::Button::create(Assets::GetTexture("button_blank_wide"));
    // The machine's colour list must have at least five entries.
    button_->setColor(SlotMachineSingleton::getInstance().machineColors()[kButtonColorIndex]);
    addChild(button_);
    tapped_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        const auto owner = owner_.lock();
        if (owner && owner->objectiveButtonTouched) {
            owner->objectiveButtonTouched();
        }
    });

    // Comes after the button is made, because the stars are placed by its width.
    buildStars();

    auto caption = engine::TextField::create(button_->width(), button_->height(), "Stars",
                                             std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL),
                                             kCaptionSize, GameConstants::COLOR_PLATINUM);
    caption->setX(-kCaptionLeft);
    caption->setY(kCaptionDown);
    // Caption and stars lie over the button as its siblings; left touchable, they would catch taps
    // meant for it.
    caption->setTouchable(false);
    addChild(caption);
}

void ObjectiveButton::buildStars() {
    const auto owner = owner_.lock();
    const auto info = owner ? owner->objectiveInfo : nullptr;
    const float middleX = button_->width() / 2.0f + kMiddleStarRight;
    // Indexed by slot, not from left to right: with a button 200 wide, star 1 stands at 126, star
    // 2 at 94 and star 3 at 158.
    const std::array<float, 3> xs = {middleX, middleX - kSideStarSpacing, middleX + kSideStarSpacing};
    const std::array<float, 3> turns = {0.0f, -kSideStarTurn, kSideStarTurn};
    for (int star = ObjectiveInfo::kCreditStar; star <= ObjectiveInfo::kCollectionStar; ++star) {
        // Without an owner or info all three stars are simply drawn empty.
        const bool full = info && info->earned(star) && !info->justEarned(star);
        highlighted_[slot(star)] = full;
        auto picture = engine::Image::create(Assets::GetTexture(full ? "star_full" : "star_empty"));
        GameDisplayHelpers::SetPivotPointToCenter(*picture);
        picture->setScale(kStarScale);
        picture->setX(xs[slot(star)]);
        picture->setY(kMiddleStarTop + (star == ObjectiveInfo::kCreditStar ? 0.0f : kSideStarDrop));
        picture->setRotation(turns[slot(star)]);
        picture->setTouchable(false);
        stars_[slot(star)] = std::move(picture);
    }
    // Left to right 2, 1, 3, with the middle star drawn over the other two.
    addChild(stars_[slot(ObjectiveInfo::kReelStar)]);
    addChild(stars_[slot(ObjectiveInfo::kCollectionStar)]);
    addChild(stars_[slot(ObjectiveInfo::kCreditStar)]);
}

// Goes by earned, not just-earned, so it also catches stars that came without an event. It only
// fills: a star already marked is skipped, and none is emptied.
void ObjectiveButton::updateStars() {
    const auto owner = owner_.lock();
    if (!owner || !owner->objectiveInfo) {
        return;
    }
    for (int star = ObjectiveInfo::kCreditStar; star <= ObjectiveInfo::kCollectionStar; ++star) {
        if (owner->objectiveInfo->earned(star) && !highlighted_[slot(star)]) {
            animateStarEarned(star);
        }
    }
}

void ObjectiveButton::animateStarEarned(int starNumber) {
    if (!validStar(starNumber) || !stars_[slot(starNumber)]) {
        return;
    }
    // Marked at the start of the flight, so an updateStars() call during those 0.8 s does not send
    // a second star. The mark is not checked here, so a direct call for a full star plays the
    // flight again.
    highlighted_[slot(starNumber)] = true;
    kFill.layOver(*stars_[slot(starNumber)]);
}

void ObjectiveButton::onStarEarnedEvent(const QuillmoorEvent& event) {
    const ReplyReader data(event.data());
    // An event without a number is ignored, and a number outside 1 to 3 is dropped by
    // animateStarEarned().
    if (data.has("starNumber")) {
        animateStarEarned(data.integer<int>("starNumber"));
    }
}

bool ObjectiveButton::isHighlighted(int starNumber) const {
    return validStar(starNumber) && highlighted_[slot(starNumber)];
}

const std::shared_ptr<engine::Image>& ObjectiveButton::star(int starNumber) const {
    static const std::shared_ptr<engine::Image> none;
    return validStar(starNumber) ? stars_[slot(starNumber)] : none;
}

void ObjectiveButton::destroy() {
    const auto self = shared_from_this();  // leaving the parent may let go of the last holder
    // Cancelled first, so that no event or tap reaches the button while it is being taken apart.
    starEarned_.cancel();
    tapped_.cancel();
    owner_.reset();
    removeFromParent();
    Sprite::destroy();
}
