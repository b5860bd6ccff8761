/*
 * Builds a two-sided card and animates its turns by narrowing one side to nothing and then
 * widening the other. A tap on the back only reports to the game through the delegate; once the
 * game calls flipCard, two tween stages lead to turnComplete, which reports back. faceHidden_
 * switches as the turn begins, so during the animation it already tells which side will show at
 * the end.
 */
#include "minigames/matchGame/MatchGameCard.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "minigames/matchGame/MatchGameDelegate.h"

namespace {

constexpr float kBadgeAboveCentre = 15.0f;
constexpr float kLabelBelowCentre = 26.0f;
constexpr float kLabelWidth = 50.0f;
constexpr float kLabelHeight = 40.0f;
constexpr float kLabelFontSize = 52.0f;

}  // namespace

MatchGameCard::MatchGameCard(std::string rewardType, std::int64_t rewardValue,
                             std::weak_ptr<MatchGameDelegate> delegate)
    : rewardType_(std::move(rewardType)), rewardValue_(rewardValue), delegate_(std::move(delegate)) {
    buildFace();
    // The face starts with no width, just as a turn face down leaves it, so the first flip needs
    // no special case.
    face_->setScaleX(0.0f);
    cardBack_ = engine::Button::create(Assets::GetTexture("cardback"));
    cardBack_->setPivot(cardBack_->width() / 2.0f, cardBack_->height() / 2.0f);
    addChild(cardBack_);
    tapped_ =
        cardBack_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onBackTapped(); });
}

std::shared_ptr<MatchGameCard> MatchGameCard::create(std::string rewardType, std::int64_t rewardValue,
                                                     std::weak_ptr<MatchGameDelegate> delegate) {
    return std::make_shared<MatchGameCard>(std::move(rewardType), rewardValue, std::move(delegate));
}

void MatchGameCard::buildFace() {
    face_ = engine::Sprite::create();
    auto front = engine::Image::create(Assets::GetTexture("cardfront"));
    front->setPivot(front->width() / 2.0f, front->height() / 2.0f);
    face_->addChild(front);
    const bool credits = rewardType_ == GameConstants::CREDITS;
    auto picture = RewardImage::getRewardImage(rewardType_, rewardValue_);
    picture->setY(credits ? 0.0f : -kBadgeAboveCentre);
    face_->addChild(picture);
    if (!credits) {
        auto label = engine::TextField::create(
            kLabelWidth, kLabelHeight, "x" + GameHelpers::AddCommas(static_cast<double>(rewardValue_)),
            std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kLabelFontSize, 0xFFFFFF);
        label->setAutoScale(true);
        // Centres the label box 26 below the middle: at 50 by 40 its corner lands on (-25, 6). The
        // powerup's picture was moved up 15 to make room, while credits have no label and stay
        // centred.
        label->setPosition(-kLabelWidth / 2.0f, kLabelBelowCentre - kLabelHeight / 2.0f);
        face_->addChild(label);
    }
    // Only the back takes taps, so a card lying face up cannot be picked.
    face_->setTouchable(false);
    addChild(face_);
}

void MatchGameCard::onBackTapped() {
    const auto game = delegate_.lock();
    if (game && game->cardTouched) {
        game->cardTouched(*this);
    }
}

void MatchGameCard::flipCard() {
    if (!cardBack_) {
        return;
    }
    const bool turningUp = faceHidden_;
    if (turningUp) {
        SoundPlayer::playEffect("card_flip");
    }
    faceHidden_ = !faceHidden_;
    // Button and Sprite pointers need the cast to a shared base for both branches of the
    // conditional to agree on a type.
    const std::shared_ptr<engine::DisplayObject> showing =
        turningUp ? std::static_pointer_cast<engine::DisplayObject>(cardBack_) : face_;
    const std::shared_ptr<engine::DisplayObject> coming =
        turningUp ? face_ : std::static_pointer_cast<engine::DisplayObject>(cardBack_);
    // Taps are shut off as an upward turn starts and allowed again as a downward one starts; until
    // that one ends, the game's lock turns them away.
    cardBack_->setTouchable(!turningUp);
    auto& juggler = GameServices::juggler();
    // One side narrows while rising 10, then the other widens while sinking back to 0; at 0.12
    // seconds a stage, a turn takes 0.24.
    juggler.tween(showing, kStageSeconds)
        .scaleXTo(0.0f)
        .yTo(-kLift)
        .onComplete(weak_from_this(), [this, coming] {
            coming->setScaleX(0.0f);
            coming->setY(-kLift);
            GameServices::juggler()
                .tween(coming, kStageSeconds)
                .scaleXTo(1.0f)
                .yTo(0.0f)
                .onComplete(weak_from_this(), [this] { turnComplete(); });
        });
}

void MatchGameCard::turnComplete() {
    // The side that went away settles back flat for the next turn.
    (faceHidden_ ? face_ : std::static_pointer_cast<engine::DisplayObject>(cardBack_))->setY(0.0f);
    const auto game = delegate_.lock();
    if (game && game->cardFlipAnimationComplete) {
        game->cardFlipAnimationComplete(*this);
    }
}

void MatchGameCard::animateCardMatched() {
    // From here on the game's cardTouched ignores this card.
    matched_ = true;
    SoundPlayer::playEffect("positive_chime_short");
    face_->setAlpha(kMatchedOpacity);
}

void MatchGameCard::setPressScale(float scale) {
    if (cardBack_) {
        cardBack_->setScaleWhenDown(scale);
    }
}

void MatchGameCard::destroy() {
    tapped_.cancel();
    delegate_.reset();
    auto& juggler = GameServices::juggler();
    // The tweens run on the two sides, not on the card, so each side is cleared as well. Resetting
    // cardBack_ makes later calls to flipCard and setPressScale do nothing.
    juggler.removeAllOf(weak_from_this());
    if (cardBack_) {
        juggler.removeTweens(cardBack_);
        removeChild(cardBack_, true);
        cardBack_.reset();
    }
    if (face_) {
        juggler.removeTweens(face_);
    }
    engine::Sprite::destroy();
}
