/*
 * Shows the builder as one picture with at most one speech line and one button, laid out as his
 * children. A scene method chooses a line, often with a new picture, and in the introduction adds
 * a button whose tap raises the event for the next step. say() clears the earlier words and
 * button, so offerButton() has to follow it, and the button is placed by the new words. His exit
 * runs on a timeline bound to the floor that sends him and holds him only weakly.
 */
#include "Tower/ConstructionMan.h"

#include <vector>

#include "Assets.h"
#include "GameConstants.h"
#include "GameHelpers.h"
#include "Lobby/BeginningAnimationSteps.h"
#include "SoundPlayer.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Timeline.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

// Layout of one speech line in the builder's own coordinates. The position is where the pivot
// lands: the middle of the box's right edge when pivotOnRightEdge is set, otherwise the middle of
// its left edge. Callers fill it by position in braces, so the order of the fields matters.
struct ConstructionMan::Speech {
    float width;
    float height;
    float fontSize;
    engine::HorizontalAlign horizontal;
    engine::VerticalAlign vertical;
    bool pivotOnRightEdge;
    engine::Point position;
    float tilt;
    bool autoScale;
};

namespace {

using H = engine::HorizontalAlign;
using V = engine::VerticalAlign;

constexpr const char* WELCOME_LINE =
    "I've got plans to build the tallest\n tower of slot machines ever!\nWill you help me?";
constexpr const char* LOW_CREDITS_LINE =
    "We're running out of coins!\nDid you know that friends can send you credits?";
constexpr const char* BASE_DROPPED_LINE = "What a great start!\nLet's set up your account and name!";
constexpr const char* NAME_ENTERED_LINE = "Nice to meet you!\nLet's deliver the first floor of machines!";
constexpr const char* FIRST_FLOOR_LINE =
    "For the next floor of machines,\n You'll need STARS!\nPlay machines to earn them!";
const std::vector<std::string> COMING_SOON_LINES = {
    "Check back later, a new floor is coming soon!",
    "I'm waiting on blueprints for future floors, check back later!"};
const std::vector<std::string> ENCOURAGING_LINES = {
    "You're doing great!\nKeep it up, boss.", "What a great day to\nbuild a vantorra!",
    "I wonder what machines\nare on the next floor...",
    "Don't forget to send credits to friends,\nthey just might return the favor!",
    "I just can't wait to see the next floor!"};
const std::vector<std::string> CHEER_LINES = {
    "The sky's the limit,\nget those stars!", "Awesome job, boss,\nnow start spinning!",
    "Fantastic,\nhow much higher\ncan you go?", "Wowzers, this tower's\ngettin tall!",
    "Well done!\nYou're a pro builder!"};

// The introduction's three lines after a landing share one box; so do its two buttons' offsets.
constexpr float kIntroLineWidth = 200;
constexpr engine::Point kIntroButtonOffset{-10, 60};
// The last line stands right of him: to his left the heads-up's buttons and the next floor's star
// would cover it. Narrow enough for the sky beside the tower on the 4:3 tablet, and deeper than
// the others for the lines it wraps into there.
constexpr float kLastLineWidth = 150;
constexpr float kLastLineHeight = 90;
constexpr float kLastLineGap = 4;

// The list must hold at least one line, since an empty one would ask for an index between 0 and
// -1.
const std::string& pick(const std::vector<std::string>& lines) {
    return lines[static_cast<std::size_t>(GameHelpers::RandomBetween(0, static_cast<int>(lines.size()) - 1))];
}

}  // namespace

ConstructionMan::ConstructionMan(const std::string& pictureName) {
    setImage(pictureName);
}

// Each call builds a new picture and adds it last, in front of any words already on show; calling
// it before say() leaves the words in front instead.
void ConstructionMan::setImage(const std::string& pictureName) {
    pictureName_ = pictureName;
    if (picture_) {
        picture_->removeFromParent(true);
    }
    picture_ = engine::Image::create(Assets::GetTexture(pictureName));
    picture_->setTouchable(false);
    addChild(picture_);
}

void ConstructionMan::welcomeMessage() {
    // With the pivot on the right edge at x 50, the 350 wide box reaches from -300 to 50, and from
    // -45 to 85 in height, before the tilt.
    say(WELCOME_LINE, {350, 130, 18, H::Center, V::Center, true, {50, 20}, -2, false});
    offerButton("Sure!", {-60, 70}, [this] { onSure(); });
}

void ConstructionMan::comingSoon() {
    say(pick(COMING_SOON_LINES), {350, 130, 18, H::Center, V::Center, false, {55, 70}, 2, false});
}

void ConstructionMan::normalState() {
    const bool lowCredits = UserInfo::getInstance().creditBalance < kLowCredits;
    const engine::Point textAt = lowCredits ? engine::Point{-180, -5} : engine::Point{-35, -30};
    // The line goes first and the picture after it, so the builder stands in front of his words.
    say(lowCredits ? LOW_CREDITS_LINE : encouragingLine(),
        {350, 70, 16, H::Left, V::Bottom, false, textAt, -3, true});
    setImage(lowCredits ? "man_empty" : "man_sitting");
    // On the scaffold's walkway, his feet on the floor picture's bottom, clear of the floor below.
    recommendedPoint = lowCredits ? engine::Point{280, 26} : engine::Point{40, 26};
}

void ConstructionMan::newFloorInCheer() {
    setImage("man_cheer");
    say(pick(CHEER_LINES), {250, 70, 16, H::Right, V::Bottom, true, {-10, 40}, -3, true});
}

void ConstructionMan::baseDropped() {
    setImage("man_plans_unrolled");
    say(BASE_DROPPED_LINE, {kIntroLineWidth, 70, 20, H::Center, V::Center, true, {0, 60}, -2, true});
    offerButton("Next", kIntroButtonOffset, [this] { onNext(); });
}

void ConstructionMan::nameEntryCompleted() {
    setImage("man_plans_unrolled");
    say(NAME_ENTERED_LINE, {kIntroLineWidth, 70, 20, H::Center, V::Center, true, {0, 60}, -2, true});
    offerButton("Bring it!", kIntroButtonOffset, [this] { onBringIt(); });
}

void ConstructionMan::firstFloorDropped() {
    setImage("man_plans_unrolled");
    BeginningAnimationSteps::moveTo(BeginningAnimationSteps::FINISHED);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MAP_UNLOCK_TOUCH);
    // The picture has to be set before this, because its width decides where the line begins.
    say(FIRST_FLOOR_LINE, {kLastLineWidth,
                           kLastLineHeight,
                           18,
                           H::Center,
                           V::Center,
                           false,
                           {picture_->width() + kLastLineGap, 50},
                           -2,
                           true});
    // Held weakly so that the callback does not keep the text alive, and compared with words_ so
    // that an old line's fade cannot remove a newer one. The line is gone 6.5 seconds after it
    // appears: 6 of waiting and 0.5 of fading.
    const std::weak_ptr<engine::TextField> line = words_;
    GameServices::juggler()
        .tween(words_, kLastLineFadeSeconds)
        .delay(kLastLineSeconds)
        .fadeTo(0)
        .onComplete(weak_from_this(), [this, line] {
            if (const auto faded = line.lock(); faded && faded == words_) {
                removeSpeech();
            }
        });
}

void ConstructionMan::onSure() {
    // The step moves on before the event goes out, so whoever handles the drop already reads
    // DROPPED_BASE.
    BeginningAnimationSteps::moveTo(BeginningAnimationSteps::DROPPED_BASE);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::TOWER_DROP_GROUND_FLOOR);
    removeSpeech();
    if (leaveFloor) {
        leaveFloor(kLeaveAtOnce);
    }
}

void ConstructionMan::onNext() {
    removeSpeech();
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::SHOW_LOGIN_DIALOG);
    // The introduction waits here until the name is entered; the subscription is kept in a member
    // so that destroy() can end it.
    nameEntry_ = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::NAME_ENTRY_COMPLETE, [this](const QuillmoorEvent&) { nameEntryCompleted(); });
}

void ConstructionMan::onBringIt() {
    BeginningAnimationSteps::moveTo(BeginningAnimationSteps::DROPPED_FIRST_FLOOR);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::TOWER_DROP_FIRST_FLOOR);
    removeSpeech();
    if (leaveFloor) {
        leaveFloor(kLeaveAtOnce);
    }
}

std::string ConstructionMan::encouragingLine() const {
    std::vector<std::string> lines = ENCOURAGING_LINES;
    const int stars = UserInfo::getInstance().starCount;
    const int required = towerFloorStarsRequired;
    // The two counting lines join the choice only while some stars are earned but not yet enough.
    // With 5 of 8 stars they say "3 stars", with 7 of 8 "1 star"; at 0 stars, or with no
    // requirement, the fixed lines stand alone.
    if (stars > 0 && required > 0 && stars < required) {
        const int left = required - stars;
        const std::string count = std::to_string(left) + (left == 1 ? " star" : " stars");
        lines.push_back("Keep at it!\nJust " + count + " to go!");
        lines.push_back("Just need " + count + "\nfor that next floor!");
    }
    return pick(lines);
}

void ConstructionMan::say(const std::string& line, const Speech& speech) {
    removeSpeech();
    words_ = engine::TextField::create(speech.width, speech.height, line,
                                       std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL),
                                       speech.fontSize, GameConstants::COLOR_PLATINUM);
    words_->setHorizontalAlign(speech.horizontal);
    words_->setVerticalAlign(speech.vertical);
    words_->setAutoScale(speech.autoScale);
    words_->setTouchable(false);
    words_->setPivot(speech.pivotOnRightEdge ? speech.width : 0.0f, speech.height / 2.0f);
    words_->setPosition(speech.position.x, speech.position.y);
    // Grows from nothing about the pivot, so the line unfolds from the edge chosen there; backOut
    // carries it a little past full size before it settles.
    words_->setScale(0);
    addChild(words_);
    GameServices::juggler()
        .tween(words_, kSpeechGrowSeconds, engine::Ease::backOut)
        .scaleTo(1)
        .rotateTo(speech.tilt);
}

// Placed by the words on show; the tap removes both before it acts.
void ConstructionMan::offerButton(const std::string& caption, engine::Point offset,
                                  std::function<void()> action) {
    button_ = engine::Button::create(Assets::GetTexture("button_blank"), caption);
    button_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL));
    button_->setFontSize(16);
    button_->setFontColor(GameConstants::COLOR_PLATINUM);
    button_->setColor(GameConstants::COLOR_GREEN_BRIGHT);
    button_->setPivot(button_->width(), button_->height() / 2.0f);
    button_->setRotation(-2);
    // Only scale and rotation of the words are animated, so their position is already final here.
    // For "Next" the words stand at (0, 60) and the offset (-10, 60) puts the middle of the
    // button's right edge at (-10, 120).
    button_->setPosition(words_->x() + offset.x, words_->y() + offset.y);
    addChild(button_);
    buttonPress_ = button_->addEventListener(engine::Event::TRIGGERED, [this, action](engine::Event&) {
        // The tap takes the button away while it is still being told of it.
        const auto self = shared_from_this();
        const auto pressed = button_;
        // Cancelling the subscription may destroy this handler with its captures, so the action is
        // copied to the stack first, beside the references that keep the builder and the button
        // alive until run() returns.
        const std::function<void()> run = action;
        buttonPress_.cancel();
        run();
    });
}

// Needs a builder owned by a shared_ptr. With `at` 1 the megaphone and whistle come at 1, the dash
// starts at 1.4, its picture follows at 1.5 and `gone` runs at 1.9. If he no longer exists when
// the dash is due, `gone` is not called.
void ConstructionMan::runOffScene(double at, engine::OwnerToken owner, std::function<void()> gone) {
    const std::weak_ptr<ConstructionMan> leaving =
        std::static_pointer_cast<ConstructionMan>(shared_from_this());
    const auto picture = [leaving](const char* name) {
        // The name is kept as a bare pointer until the call fires, so pass string literals only.
        return [leaving, name] {
            if (const auto man = leaving.lock()) {
                man->setImage(name);
            }
        };
    };
    auto timeline = GameServices::juggler().timeline(owner);
    timeline->call(at, picture("man_megaphone"));
    timeline->call(at, [] { SoundPlayer::playEffect("building_whistle"); });
    timeline->call(at + kDashAfter, [leaving, owner, gone = std::move(gone)] {
        const auto man = leaving.lock();
        if (!man) {
            return;
        }
        // Read when the dash starts, not when it is planned, so the hop begins wherever he then
        // stands: from (100, 200) it goes by (270, 140) to (440, 350).
        const float x = man->x();
        const float y = man->y();
        GameServices::juggler()
            .tween(man, kDashSeconds, engine::Ease::linear)
            .moveAlong({{x, y}, {x + 170, y - 60}, {x + 340, y + 150}})
            .onComplete(owner, gone);
    });
    timeline->call(at + kDashPictureAfter, picture("man_dash"));
}

void ConstructionMan::removeSpeech() {
    const auto takeOff = [](auto& shown) {
        if (shown) {
            // Growth and fade are stopped first, so that the juggler does not go on animating
            // something already taken off.
            GameServices::juggler().removeTweens(shown);
            shown->removeFromParent(true);
            shown.reset();
        }
    };
    takeOff(words_);
    takeOff(button_);
}

void ConstructionMan::destroy() {
    // Both handlers use `this`, so they are cut off before the children they would touch are taken
    // down.
    buttonPress_.cancel();
    nameEntry_.cancel();
    removeSpeech();
    if (picture_) {
        picture_->removeFromParent(true);
        picture_.reset();
    }
    engine::Sprite::destroy();
}
