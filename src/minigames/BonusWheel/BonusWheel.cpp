/*
 * The outcome is drawn first and the animation is computed to match it. The constructor builds a
 * still wheel with a layer of slices inside, and only that layer turns. A tap leads to spinWheel,
 * which fixes the winning slice and the total angle; turn() then chains a steady tween and a
 * slowing one, both driving the pointer's ticks, and the end of the second submits the result.
 * Callbacks are tied to alive(), and destroy() removes the tweens before it lets go of what they
 * move.
 */
#include "minigames/BonusWheel/BonusWheel.h"

#include <algorithm>
#include <cmath>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "minigames/BonusWheel/WheelPiece.h"

namespace {

constexpr std::uint32_t kSpinButtonColor = 0x425885;
constexpr std::uint32_t kPointerColor = 0xB10E23;
constexpr float kSpinFontSize = 18.0f;
constexpr float kPulseScale = 1.1f;
constexpr double kPulseGrowSeconds = 0.4;
constexpr double kPulseShrinkSeconds = 0.05;
constexpr float kPegSwingDegrees = -20.0f;
constexpr double kPegSwingSeconds = 0.05;
constexpr double kPegReturnSeconds = 0.1;
constexpr int kMinTurns = 3;
constexpr int kMaxTurns = 5;

std::shared_ptr<engine::Image> centredImage(const char* name) {
    auto image = engine::Image::create(Assets::GetTexture(name));
    image->setPivot(image->width() / 2.0f, image->height() / 2.0f);
    return image;
}

}  // namespace

BonusWheel::BonusWheel(const MinigameInfo& minigameInfo, bool isDailyBonusWheel)
    : Minigame(minigameInfo), isDailyBonusWheel_(isDailyBonusWheel) {
    if (isDailyBonusWheel_) {
        buildWheel(0.0f, 0.0f);
        return;
    }
    addCommonFrame("Spin to Win!", kTitleY, kTitleHeight);
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    buildWheel(centre.x, centre.y + kCentreBelowMiddle);
    // Needs the finished wheel, because it measures the bounds of everything in it.
    fitWheelUnderTitle();
}

// Our wheel's rim is larger than the space between the title and the screen's bottom edge: the
// whole wheel shrinks about its centre until it clears both.
void BonusWheel::fitWheelUnderTitle() {
    // Measured in the wheel's own coordinates, so the rim's top is negative and reach is the
    // longer way from the centre, up or down. On a screen 320 high the centre is at 160 + 18 = 178
    // and the title ends at 32 + 20 = 52, so room is min(126, 142) = 126; a reach of 140 gives a
    // scale of 0.9. A wheel that already fits is never enlarged.
    const engine::Rectangle rim = wheel_->getBounds(wheel_.get());
    const float room = std::min(wheel_->y() - (kTitleY + kTitleHeight / 2.0f),
                                GameDisplayHelpers::ScreenSize().height - wheel_->y());
    const float reach = std::max(-rim.y, rim.y + rim.height);
    if (reach > room) {
        wheel_->setScale(room / reach);
    }
}

std::shared_ptr<BonusWheel> BonusWheel::create(const MinigameInfo& minigameInfo, bool isDailyBonusWheel) {
    return std::make_shared<BonusWheel>(minigameInfo, isDailyBonusWheel);
}

// The order of adding is the order of drawing: base, slices, bevel, button, pointer. Button and
// pointer hang on the wheel and not on the slice layer, so they stay put while the slices turn.
void BonusWheel::buildWheel(float centreX, float centreY) {
    wheel_ = engine::Sprite::create();
    wheel_->setPosition(centreX, centreY);
    addChild(wheel_);
    wheel_->addChild(centredImage("wheel_base"));
    addSlices();
    wheel_->addChild(centredImage("wheel_bevel"));

    spinButton_ = engine::Button::create(Assets::GetTexture("wheel_center"), "Spin!");
    spinButton_->setColor(kSpinButtonColor);
    spinButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    spinButton_->setFontSize(kSpinFontSize);
    spinButton_->setFontColor(0xFFFFFF);
    spinButton_->setPivot(spinButton_->width() / 2.0f, spinButton_->height() / 2.0f);
    spinButton_->setPosition(1.0f, 1.0f);
    wheel_->addChild(spinButton_);
    spinTapped_ =
        spinButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { spinWheel(); });

    pointer_ = centredImage("wheel_indicator");
    pointer_->setColor(kPointerColor);
    pointer_->setPosition(kPointerDistance, 0.0f);
    wheel_->addChild(pointer_);
    startPulse();
}

void BonusWheel::addSlices() {
    sliceLayer_ = engine::Sprite::create();
    wheel_->addChild(sliceLayer_);
    // The fallback makes a missing offer an empty one; value_or returns a copy, which this
    // reference keeps alive until the function ends.
    const auto& options = minigameInfo().options.value_or(std::vector<MinigameOption>{});
    std::int64_t topPrize = 0;
    for (const auto& option : options) {
        if (option.type == GameConstants::CREDITS) {
            topPrize = std::max(topPrize, option.amount);
        }
    }
    // Options past the twelfth get no slice. Fewer than twelve leave gaps, since a slice keeps its
    // 30 degrees whatever the count.
    const std::size_t count = std::min<std::size_t>(options.size(), kSlots);
    for (std::size_t k = 0; k < count; ++k) {
        auto piece = WheelPiece::create(options[k].type, options[k].amount);
        // Credit slices that tie for the highest amount all get the top colour; with no positive
        // credits none does.
        if (topPrize > 0 && options[k].type == GameConstants::CREDITS && options[k].amount == topPrize) {
            piece->applyCustomBgColor(WheelPiece::kTopPrizeColor);
        }
        piece->setRotation(kSlotDegrees * static_cast<float>(k));
        sliceLayer_->addChild(piece);
        pieces_.push_back(std::move(piece));
    }
    startOffset_ = GameHelpers::RandomBetween(0, kSlots - 1);
    // Slice k rests at 90 + 30 * (k + startOffset_) degrees, clockwise from straight up, where 90
    // is the pointer. With an offset of 2, slice 0 stands at 150 and slice 10 at 450, which is
    // under the pointer.
    sliceLayer_->setRotation(kPointerDegrees + kSlotDegrees * static_cast<float>(startOffset_));
}

void BonusWheel::startPulse() {
    // The shrink starts where the growth ends, which makes a beat of 0.45 s that repeats until
    // stopWaiting or destroy stops it.
    pulse_ = GameServices::juggler().timeline(alive());
    pulse_->tween(0.0, spinButton_, kPulseGrowSeconds).scaleTo(kPulseScale);
    pulse_->tween(kPulseGrowSeconds, spinButton_, kPulseShrinkSeconds).scaleTo(1.0f);
    pulse_->repeatForever();
}

void BonusWheel::stopWaiting() {
    spinTapped_.cancel();
    spinButton_->setEnabled(false);
    spinButton_->setText("");
    if (pulse_) {
        pulse_->stop();
        pulse_.reset();
    }
    // The pulse may have been stopped halfway through a beat, so the size is put back by hand.
    spinButton_->setScale(1.0f);
}

void BonusWheel::spinWheel() {
    if (spun_ || isDestroyed()) {
        return;
    }
    spun_ = true;
    stopWaiting();
    const int turns = GameHelpers::RandomBetween(kMinTurns, kMaxTurns);
    const int sliceCount = static_cast<int>(pieces_.size());
    if (sliceCount == 0) {
        spinWheelStopped();  // nothing to land on: the empty tally
        return;
    }
    // Slot p wins slice 13 - p; drawing p only where a slice stands keeps a short offer off the
    // empty slots (for a full wheel this is the draw over all twelve).
    const int slot = GameHelpers::RandomBetween(kSlots + 1 - sliceCount, kSlots);
    // Slot 12 is index 0. With eight slices the slot is drawn from 5 to 12, which gives indexes 7
    // down to 0.
    winningPiece_ = pieces_[static_cast<std::size_t>(kSlots - slot)];
    tallyOption({winningPiece_->rewardType(), winningPiece_->rewardValue()});

    const int slotAngle = static_cast<int>(kSlotDegrees) * slot;
    const int landing = GameHelpers::RandomBetween(slotAngle - kLandingSpread, slotAngle + kLandingSpread);
    // Taking off the start offset makes the winner end at the pointer wherever the wheel stood.
    // Slot 9 (index 3), offset 2, 4 turns and landing 275 give 1440 + 275 - 60 = 1655; the layer
    // goes from 150 to 1805, and slice 3 ends at 1895, or 95 degrees, 5 past the pointer. The
    // spread of 14 stays inside the half slot of 15, so the wheel never rests on a border. The
    // smallest total is 1080 + 16 - 330 = 766, so it always turns forwards.
    const int total = 360 * turns + landing - static_cast<int>(kSlotDegrees) * startOffset_;
    turn(static_cast<float>(total), total / kDegreesPerSecond);
}

// The first half of the angle takes baseSeconds at a steady speed, the second half eight times as
// long while slowing down. For 1655 degrees that is about 1.2 s and then 9.5 s. Both targets are
// reckoned from the captured start, so the second stage ends exactly on the drawn angle.
void BonusWheel::turn(float totalDegrees, double baseSeconds) {
    auto& juggler = GameServices::juggler();
    const float start = sliceLayer_->rotation();
    juggler.tween(sliceLayer_, baseSeconds, engine::Ease::linear)
        .rotateTo(start + totalDegrees / 2.0f)
        .onUpdate(alive(), [this] { spinWheelUpdate(); })
        .onComplete(alive(), [this, start, totalDegrees, baseSeconds] {
            GameServices::juggler()
                .tween(sliceLayer_, kSlowStageFactor * baseSeconds, engine::Ease::quartOut)
                .rotateTo(start + totalDegrees)
                .onUpdate(alive(), [this] { spinWheelUpdate(); })
                .onComplete(alive(), [this] { spinWheelStopped(); });
        });
}

void BonusWheel::spinWheelUpdate() {
    if (!sliceLayer_) {
        return;
    }
    const double angle = sliceLayer_->rotation();
    // Gives a multiple of 30 only in the 15 degrees after a border reaches the pointer: at 104 the
    // result is 105 and nothing happens, from 105 to just under 120 it is 120 and ticks once. The
    // initial lastTickValue_ of 999 is no multiple of 15, so it cannot hide the first tick.
    const int value = static_cast<int>(std::lround((angle + 7.5) / 15.0)) * 15;
    if (value == lastTickValue_ || value % 30 != 0) {
        return;
    }
    lastTickValue_ = value;
    tickPointer();
}

void BonusWheel::tickPointer() {
    ++ticks_;
    auto& juggler = GameServices::juggler();
    // In the steady stage, at 700 degrees per second, a border passes about every 0.04 s, while
    // one flick takes 0.2 s (swing, pause, return). The unfinished flick is dropped and the
    // pointer set upright so that each tick starts from the same place.
    juggler.removeTweens(pointer_);
    pointer_->setRotation(0.0f);
    juggler.tween(pointer_, kPegSwingSeconds).rotateTo(kPegSwingDegrees).onComplete(alive(), [this] {
        GameServices::juggler().tween(pointer_, kPegReturnSeconds).delay(kPegSwingSeconds).rotateTo(0.0f);
    });
    SoundPlayer::playEffect("wheel_peg");
}

void BonusWheel::spinWheelStopped() {
    if (isDailyBonusWheel_) {
        sendDailyRewardToServer();
    } else {
        sendRewardToServer();
    }
}

void BonusWheel::destroy() {
    auto& juggler = GameServices::juggler();
    if (pulse_) {
        pulse_->stop();
        pulse_.reset();
    }
    spinTapped_.cancel();
    if (sliceLayer_) {
        juggler.removeTweens(sliceLayer_);
    }
    if (pointer_) {
        juggler.removeTweens(pointer_);
    }
    // This is one of pieces_, so just the reference is dropped; the loop below destroys the slice
    // itself.
    winningPiece_.reset();
    for (const auto& piece : pieces_) {
        piece->destroy();
    }
    pieces_.clear();
    removeChildren(true);
    // Cleared after the tweens are gone; spinWheelUpdate checks this pointer and does nothing once
    // it is null.
    sliceLayer_.reset();
    spinButton_.reset();
    pointer_.reset();
    wheel_.reset();
    Minigame::destroy();
}
