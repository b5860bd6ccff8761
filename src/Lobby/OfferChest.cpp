/*
 * Runs a repeating show on a chest made of a base picture, an invisible button and a three-frame
 * lid. Two chains of timers run side by side: PlayOpenAnimation() schedules the steps of one cycle
 * and then itself, and checkExpiry() keeps asking whether the offer lasts until shrinkAway() takes
 * over. A tap or the end of the shrinking leads to destroy(). The delayed steps are tied to
 * alive_, so invalidating it there ends both chains at once.
 */
#include "Lobby/OfferChest.h"

#include <array>
#include <vector>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr double kLidFps = 10.0;
constexpr float kCoinScale = 0.5f;
constexpr float kBadgeScale = 0.35f;
constexpr float kSplashStartY = -3.0f;
constexpr double kFlightSeconds = 0.9;
constexpr double kFrontAfter = 0.2;  // a flying item or a rising title comes forward this late
constexpr engine::Point kTitleStart{2.0f, 7.0f};
constexpr float kTitleRise = 30.0f;
constexpr double kTitleRiseSeconds = 0.4;
constexpr double kTitleFadeSeconds = 0.2;
constexpr double kTitleRemovalAfterFade = 0.5;
constexpr float kSpecialLandingY = 8.0f;
constexpr float kKindLandingY = 21.0f;
// makeSplashItem() picks from this list with the indexes 0 to 3, so the list's length and that
// range must change together.
constexpr std::array<const char*, 4> kPowerups = {"MULTIPLIER_X2", "MULTIPLIER_X3", "MULTIPLIER_X4",
                                                  "MULTIPLIER_X5"};

}  // namespace

SpecialChest::SpecialChest(std::function<void()> onClick, int repeatInterval, bool forBonus,
                           std::optional<LimitedBonusInfo> limitedBonusInfo)
    : onClick_(std::move(onClick)),
      repeatInterval_(repeatInterval),
      forBonus_(forBonus),
      limitedBonusInfo_(std::move(limitedBonusInfo)) {
    build();
}

std::shared_ptr<SpecialChest> SpecialChest::create(std::function<void()> onClick, int repeatInterval,
                                                   bool forBonus,
                                                   std::optional<LimitedBonusInfo> limitedBonusInfo) {
    auto chest = std::make_shared<SpecialChest>(std::move(onClick), repeatInterval, forBonus,
                                                std::move(limitedBonusInfo));
    // Both need the chest in its shared_ptr: the steps are bound to it.
    chest->PlayOpenAnimation();
    // The first check runs at once, so a chest made for an offer that is already over starts to
    // shrink right away.
    chest->checkExpiry();
    return chest;
}

void SpecialChest::build() {
    base_ = engine::Image::create(Assets::GetTexture("chest_base"));
    GameDisplayHelpers::SetPivotPointToCenter(*base_);
    base_->setTouchable(false);

    button_ = engine::Button::create(Assets::GetTexture("button_blank"));
    // The button is invisible and only catches taps. The base and the lid lie over it and are
    // untouchable, so that they do not take the taps from it.
    button_->setAlpha(0.0f);
    button_->setWidth(base_->width());
    button_->setHeight(base_->height());
    // The pivot is in the button's unscaled units, while the width set above includes its scale: a
    // width of 100 at scale 2 gives a pivot of 25, the middle of a picture 50 wide.
    button_->setPivot(button_->width() / 2.0f / button_->scaleX(),
                      button_->height() / 2.0f / button_->scaleY());
    tapped_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onTapped(); });

    std::vector<std::shared_ptr<engine::Texture>> frames;
    for (const char* name : {"chest_open1", "chest_open2", "chest_open3"}) {
        frames.push_back(Assets::GetTexture(name));
    }
    lid_ = engine::MovieClip::create(std::move(frames), kLidFps);
    // The lid opens once per cycle, three frames at 10 frames a second, and then waits for
    // PlaceLid().
    lid_->setLoop(false);
    GameDisplayHelpers::SetPivotPointToCenter(*lid_);
    lid_->setTouchable(false);
    GameServices::juggler().addWeak(lid_);

    addChild(button_);
    addChild(base_);
    addChild(lid_);
}

// Ties a delayed step to alive_, so that steps which capture the bare `this` do not run once
// destroy() has invalidated it.
template <class Action>
void SpecialChest::later(double seconds, Action action) {
    GameServices::juggler().delayedCall(alive_.token(), seconds, std::move(action));
}

void SpecialChest::PlayOpenAnimation() {
    if (destroyed_) {
        return;
    }
    // The stop before the play lets a clip that has already run to its end start over.
    lid_->stop();
    lid_->play();
    // With the default interval of 7 s, the splash comes at 0.1 s, the titles at 0.9 s, the wiggle
    // at 3 s and the next cycle at 7 s.
    later(kSplashAt, [this] { SplashCoins(); });
    later(kTitlesAt, [this] {
        ShowTitle("Special", kSpecialLandingY);
        ShowTitle(forBonus_ ? "Bonus" : "Offer", kKindLandingY);
    });
    later(kWiggleAt, [this] { GameDisplayHelpers::wiggleMe(shared_from_this()); });
    later(repeatInterval_, [this] { PlayOpenAnimation(); });
}

std::shared_ptr<engine::DisplayObject> SpecialChest::makeSplashItem() const {
    // RandomBetween's ends are half as likely as its middle: 5 comes one time in eight.
    if (!forBonus_ && GameHelpers::RandomBetween(1, 5) == 5) {
        // With the ends half as likely, MULTIPLIER_X2 and MULTIPLIER_X5 each come one time in six
        // and the two between them one time in three.
        auto badge = RewardImage::getRewardImage(kPowerups[GameHelpers::RandomBetween(0, 3)], 0);
        badge->setScale(kBadgeScale);
        return badge;
    }
    auto holder = engine::Sprite::create();
    auto coin = engine::Image::create(Assets::GetTexture("icon_coin"));
    GameDisplayHelpers::SetPivotPointToCenter(*coin);
    holder->addChild(coin);
    holder->setScale(kCoinScale);
    return holder;
}

void SpecialChest::SplashCoins() {
    if (destroyed_) {
        return;
    }
    // At an interval of 7 the resting items stay 6 s and go 6.1 s into the cycle, before the next
    // splash at 7.1 s adds 50 more.
    const double stayFor = repeatInterval_ - 1.0;
    for (int i = 0; i < kSplashItems; ++i) {
        auto item = makeSplashItem();
        item->setTouchable(false);
        item->setPosition(static_cast<float>(GameHelpers::RandomBetween(-20, 20)), kSplashStartY);
        addChild(item);
        // The first 30 items fly out; the other 20 lie in the chest until the lid goes back.
        if (i < kFlyingItems) {
            flyAway(item);
        } else {
            later(stayFor, [item] { item->removeFromParent(true); });
        }
    }
    // The new items were added on top of the base. Moving the base in front of them makes them
    // look as if they lie inside the chest.
    bringToFront(base_);
    later(stayFor, [this] { PlaceLid(); });
}

void SpecialChest::flyAway(const std::shared_ptr<engine::DisplayObject>& item) {
    // Take-off is spread from 0.21 s to 0.6 s after the splash, so the last item lands at 1.5 s.
    const double start = 0.2 + GameHelpers::RandomBetween(1, 40) / 100.0;
    const float tx = static_cast<float>(GameHelpers::RandomBetween(-60, 60));
    const float ty = static_cast<float>(GameHelpers::RandomBetween(55, 80));
    const float x = item->x();
    const float y = item->y();
    const float arc = static_cast<float>(GameHelpers::RandomBetween(20, 40));
    const float turn = static_cast<float>(GameHelpers::RandomBetween(-60, 60));
    // The path goes through a point halfway across and `arc` above the start: from (0, -3) to (40,
    // 60) with an arc of 30, it passes (20, -33).
    GameServices::juggler()
        .tween(item, kFlightSeconds, engine::Ease::linear)
        .delay(start)
        .moveAlong({{x + (tx - x) / 2.0f, y - arc}, {tx, ty}})
        .rotateBy(turn)
        .onComplete(alive_.token(), [item] { item->removeFromParent(true); });
    // The item starts behind the base and comes in front of it only once it has risen a little.
    later(start + kFrontAfter, [this, item] { bringToFront(item); });
}

void SpecialChest::ShowTitle(const std::string& text, float landingY) {
    if (destroyed_) {
        return;
    }
    auto title =
        engine::TextField::create(80, 50, text, std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL),
                                  13, GameConstants::COLOR_PLATINUM);
    title->setAutoScale(true);
    title->setHorizontalAlign(engine::HorizontalAlign::Center);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    title->setScale(titleScale_);
    title->setTouchable(false);
    title->setPosition(kTitleStart.x, kTitleStart.y);
    addChild(title);

    // The times follow from the interval: at 7 s a title rises for 0.4 s, rests for 4 s, fades by
    // 4.6 s and is removed at 5.1 s. Counted from the cycle's start that is 6 s, before the next
    // titles. An interval of 3 or less would leave no time at rest.
    const double shownFor = repeatInterval_ - 3.0;
    auto& juggler = GameServices::juggler();
    // Grown titles keep their spacing on the screen too.
    const float landing = kTitleStart.y + (landingY - kTitleStart.y) * titleScale_;
    juggler.tween(title, kTitleRiseSeconds, engine::Ease::linear)
        .moveAlong({{kTitleStart.x, kTitleStart.y - kTitleRise * titleScale_}, {kTitleStart.x, landing}});
    // The last flying item comes forward by 0.9 s into the cycle and this runs at 1.1 s, so the
    // titles end up above them.
    later(kFrontAfter, [this, title] { bringToFront(title); });
    juggler.tween(title, kTitleFadeSeconds).delay(kTitleRiseSeconds + shownFor).fadeTo(0.0f);
    later(kTitleRiseSeconds + shownFor + kTitleFadeSeconds + kTitleRemovalAfterFade,
          [title] { title->removeFromParent(true); });
}

void SpecialChest::PlaceLid() {
    if (!destroyed_) {
        lid_->stop();
    }
}

void SpecialChest::bringToFront(const std::shared_ptr<engine::DisplayObject>& child) {
    // A delayed call can find its child already taken out of the chest, and such a child has no
    // index to change here.
    if (child->parent() == this) {
        setChildIndex(child.get(), numChildren() - 1);
    }
}

// A bonus chest made without its bonus details counts as run out. For a bundle, the model is asked
// to bring its expiry up to date before the sale is read.
bool SpecialChest::offerLasts() const {
    if (forBonus_) {
        if (!limitedBonusInfo_) {
            return false;
        }
        const double left =
            GameHelpers::SecondsBetweenDates(GameServices::clock()->wallTime(), limitedBonusInfo_->expDate);
        // Whole seconds count: with 0.9 s left the bonus is already over.
        return static_cast<std::int64_t>(left) > 0;
    }
    UserInfo& user = UserInfo::getInstance();
    user.evaluateBundleExpiration();
    return user.bundleSale.has_value();
}

// Checks twice a second by scheduling itself again, and stops for good once the shrinking has
// begun.
void SpecialChest::checkExpiry() {
    if (destroyed_ || shrinking_) {
        return;
    }
    if (offerLasts()) {
        later(kExpiryCheckSeconds, [this] { checkExpiry(); });
    } else {
        shrinkAway();
    }
}

void SpecialChest::shrinkAway() {
    shrinking_ = true;
    // From here on the chest takes no taps, so onClick cannot run for an offer that has just
    // ended.
    tapped_.cancel();
    button_->setTouchable(false);
    GameServices::juggler()
        .tween(std::static_pointer_cast<SpecialChest>(shared_from_this()), kShrinkSeconds,
               engine::Ease::backIn)
        .scaleTo(0.0f)
        .onComplete(alive_.token(), [this] { destroy(); });
}

void SpecialChest::onTapped() {
    if (tapAllowed_ && !tapAllowed_()) {
        return;
    }
    const auto self = shared_from_this();  // the click may let go of the chest
    // Cancelled before the click runs, so a further trigger during it cannot run the click twice.
    tapped_.cancel();
    // The function is copied because destroy(), which the click itself may call, clears the
    // member. In that case the destroy() below returns at once.
    if (auto onClick = onClick_) {
        onClick();
    }
    destroy();
}

void SpecialChest::destroy() {
    if (destroyed_) {
        return;
    }
    // Set first, so that a call coming back in during the teardown returns at the check above.
    destroyed_ = true;
    tapped_.cancel();
    onClick_ = nullptr;
    tapAllowed_ = nullptr;
    alive_.invalidate();
    auto& juggler = GameServices::juggler();
    // weak_from_this() gives an empty pointer instead of throwing when no shared_ptr owns the
    // chest.
    juggler.removeTweens(weak_from_this());
    // The children's tweens are removed while the list still holds them; after removeChildren()
    // there would be nothing left to walk through.
    for (const auto& child : children()) {
        juggler.removeTweens(child);
    }
    if (lid_) {
        juggler.remove(*lid_);
    }
    removeChildren(true);
    button_.reset();
    base_.reset();
    lid_.reset();
    engine::Sprite::destroy();
}
