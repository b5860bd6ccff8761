/*
 * Tells the player that a floor is ready or a machine is mastered and asks whether to go to the
 * tower. The reason given to the constructor selects both the wording and the stars: one turning
 * star with a count, or three still ones. Both buttons go through close(), but only "To Tower"
 * runs the owner's completion. The stars are kept in a list because the turning one has an endless
 * tween, which destroy() must stop.
 */
#include "dialogs/DialogMoveOn.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "dialogs/DialogParts.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTitleHeight = 40.0f;
constexpr float kTextWidth = 210.0f;
constexpr float kTextHeight = 40.0f;
constexpr float kTextsInset = 40.0f;
constexpr float kCountBox = 50.0f;
constexpr float kButtonBottomInset = 12.0f;

struct Wording {
    const char* title;
    const char* text;
};

// An unknown reason gives empty strings, not null, so the text fields can still be built. The
// constructor then adds no stars either, and the dialog shows the builder and both buttons.
Wording wordingFor(int reason) {
    switch (reason) {
        case DialogMoveOn::FLOOR_READY:
            return {"New Floor Ready!", "Great Job! You've got enough\nstars to deliver a new floor!"};
        case DialogMoveOn::MACHINE_MASTERED:
            return {"Machine Mastered!", "Fantastic! You've got all the stars\nneeded for this machine!"};
        default:
            return {"", ""};
    }
}

}  // namespace

DialogMoveOn::DialogMoveOn(int reason, int clientStarsEarned) : reason_(reason) {
    // Nothing is dimmed behind this dialog. The parts below are added from back to front, so the
    // texts, stars and buttons lie over the background and the builder.
    setModalBackgroundOpacity(0.0f);
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);

    auto builder = engine::Image::create(Assets::GetTexture("man_heel_kick"));
    GameDisplayHelpers::SetPivotPointToCenter(*builder);
    builder->setX(kBuilderX);
    addChild(builder);

    addTexts(background->width());
    // The star count matters only for a ready floor; for a mastered machine it is ignored.
    if (reason == FLOOR_READY) {
        addTurningStar(clientStarsEarned);
    } else if (reason == MACHINE_MASTERED) {
        addMasteredStars();
    }
    addButtons(background->height());
}

void DialogMoveOn::addTexts(float backgroundWidth) {
    const Wording wording = wordingFor(reason_);
    // The inset is shared by both sides: a background 400 wide gives a title box of 360, so 20
    // points stay free at each end.
    title_ =
        DialogParts::centredText(backgroundWidth - kTextsInset, kTitleHeight, wording.title,
                                 GameConstants::FONT_CANDAL_SHADOW_STROKE, 28, GameConstants::COLOR_PLATINUM);
    title_->setY(kTitleY);
    addChild(title_);
    // Between the builder on the left and the stars on the right; each line of the text is one line.
    text_ = DialogParts::centredText(kTextWidth, kTextHeight, wording.text, GameConstants::FONT_HELVETICA, 12,
                                     GameConstants::COLOR_GREY);
    addChild(text_);
}

std::shared_ptr<engine::Image> DialogMoveOn::addStar(float x, float y, float degrees) {
    auto star = engine::Image::create(Assets::GetTexture("star_large"));
    // The size is read before the scale is set, so the pivot comes from the unscaled picture. It
    // lies a little below the middle of the picture, and the star both turns about that point and
    // is positioned by it.
    star->setPivotX(star->width() / 2.0f);
    star->setPivotY(star->height() / 2.0f + kStarPivotBelowCentre);
    star->setScale(kStarScale);
    star->setPosition(x, y);
    star->setRotation(degrees);
    addChild(star);
    // Every star is recorded here, still or turning, so destroy() can treat them all alike.
    stars_.push_back(star);
    return star;
}

void DialogMoveOn::addTurningStar(int clientStarsEarned) {
    const auto star = addStar(kStarsX, 0.0f, 0.0f);
    // 0 and 360 degrees look the same, so each turn starts again from 0 without a jump.
    GameServices::juggler()
        .tween(star, kStarTurnSeconds, engine::Ease::linear)
        .rotateTo(360.0f)
        .repeat(engine::Tween::forever);
    // The count stays upright on the turning star, so it can be read.
    starCount_ =
        DialogParts::centredText(kCountBox, kCountBox, GameHelpers::AddCommas(clientStarsEarned),
                                 GameConstants::FONT_CANDAL_SHADOW_STROKE, 30, GameConstants::COLOR_PLATINUM);
    starCount_->setX(kStarsX);
    // The count is a child of the dialog, not of the star, and is added after it; as a child of
    // the star it would turn along with it.
    addChild(starCount_);
}

void DialogMoveOn::addMasteredStars() {
    // Each star moves on by one step in x, y and angle: the first stands upright at the start
    // position, the second is one step along and the third two, turned by twice
    // kMasteredStepDegrees. Later stars are drawn over earlier ones.
    for (int i = 0; i < 3; ++i) {
        const auto step = static_cast<float>(i);
        addStar(kStarsX + kMasteredStepX * step, kMasteredTopY + kMasteredStepY * step,
                kMasteredStepDegrees * step);
    }
}

void DialogMoveOn::addButtons(float backgroundHeight) {
    const std::uint32_t color = DialogParts::machineColor();
    toTower_ = DialogParts::button("To Tower", color);
    stayHere_ = DialogParts::button("Stay Here", color);
    // Both buttons are placed by the size of "To Tower": a width of 100 puts the centres 50 plus
    // kButtonGap to either side of the middle. The y keeps the lower edge 12 points above the
    // background's.
    const float offset = toTower_->width() / 2.0f + kButtonGap;
    const float y = backgroundHeight / 2.0f - toTower_->height() / 2.0f - kButtonBottomInset;
    toTower_->setPosition(-offset, y);
    stayHere_->setPosition(offset, y);
    addChild(toTower_);
    addChild(stayHere_);
    toTowerPressed_ =
        toTower_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { close(true); });
    stayHerePressed_ =
        stayHere_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { close(false); });
}

void DialogMoveOn::close(bool toTower) {
    // The first press decides: once the dialog is closing, a tap on the other button neither
    // dismisses it again nor runs the completion.
    if (isClosing() || isFinished()) {
        return;
    }
    const auto self = shared_from_this();  // the completion may let go of the dialog
    dismissDialog(true);
    // "Stay Here" only dismisses. The unused completion stays in its member until destroy() drops
    // it.
    if (!toTower) {
        return;
    }
    // Taking the completion out of the member first means it runs at most once and survives a
    // destroy() made from inside it.
    if (auto completion = std::move(completionBlock)) {
        completionBlock = nullptr;
        completion();
    }
}

void DialogMoveOn::destroy() {
    for (const auto& star : stars_) {
        // The turning tween repeats for ever and would not end by itself, so it is removed while
        // the list still holds the star.
        GameServices::juggler().removeTweens(star);
        star->removeFromParent(true);
    }
    stars_.clear();
    // The press handlers capture a bare `this` and are cancelled before the buttons are let go.
    toTowerPressed_.cancel();
    stayHerePressed_.cancel();
    completionBlock = nullptr;
    title_.reset();
    text_.reset();
    starCount_.reset();
    toTower_.reset();
    stayHere_.reset();
    ModalDialog::destroy();
}
