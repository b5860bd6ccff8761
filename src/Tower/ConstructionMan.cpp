#include "Tower/ConstructionMan.h"

#include <algorithm>
#include <vector>

#include "Assets.h"
#include "GameConstants.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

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

constexpr const char* WELCOME_LINE =
    "I've got plans to build the tallest\n tower of slot machines ever!\nWill you help me?";
const std::vector<std::string> COMING_SOON_LINES = {
    "Check back later, a new floor is coming soon!",
    "I'm waiting on blueprints for future floors, check back later!"};
const std::vector<std::string> ENCOURAGING_LINES = {
    "You're doing great!\nKeep it up, boss.", "What a great day to\nbuild a vantorra!",
    "I wonder what machines\nare on the next floor...",
    "Don't forget to send credits to friends,\nthey just might return the favor!",
    "I just can't wait to see the next floor!"};

// Every line as likely as the next.
const std::string& pick(const std::vector<std::string>& lines) {
    const auto index = static_cast<std::size_t>(GameServices::random() * static_cast<double>(lines.size()));
    return lines[std::min(index, lines.size() - 1)];
}

}  // namespace

ConstructionMan::ConstructionMan(const std::string& pictureName) {
    setPicture(pictureName);
}

void ConstructionMan::setPicture(const std::string& pictureName) {
    pictureName_ = pictureName;
    if (picture_) {
        picture_->removeFromParent(true);
    }
    picture_ = engine::Image::create(Assets::GetTexture(pictureName));
    addChild(picture_);
}

void ConstructionMan::welcomeMessage() {
    say(WELCOME_LINE, {350,
                       130,
                       18,
                       engine::HorizontalAlign::Center,
                       engine::VerticalAlign::Center,
                       true,
                       {50, 20},
                       -2,
                       false});
    button_ = engine::Button::create(Assets::GetTexture("button_blank"), "Sure!");
    button_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL));
    button_->setFontSize(16);
    button_->setFontColor(GameConstants::COLOR_PLATINUM);
    button_->setColor(GameConstants::COLOR_GREEN_BRIGHT);
    button_->setPivot(button_->width(), button_->height() / 2.0f);
    button_->setRotation(-2);
    button_->setPosition(words_->x() - 60.0f, words_->y() + 70.0f);
    addChild(button_);
    buttonPress_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onSure(); });
}

void ConstructionMan::onSure() {
    const auto self = shared_from_this();
    buttonPress_.cancel();
    removeSpeech();
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::TOWER_DROP_GROUND_FLOOR);
}

void ConstructionMan::comingSoon() {
    say(pick(COMING_SOON_LINES), {350,
                                  130,
                                  18,
                                  engine::HorizontalAlign::Center,
                                  engine::VerticalAlign::Center,
                                  false,
                                  {55, 70},
                                  2,
                                  false});
}

void ConstructionMan::normalState() {
    const bool lowCredits = UserInfo::getInstance().creditBalance < kLowCredits;
    const engine::Point textAt = lowCredits ? engine::Point{-180, -5} : engine::Point{-35, -30};
    // The line goes first and the picture after it, so the builder stands in front of his words.
    say(lowCredits ? "We're running out of coins!\nDid you know that friends can send you credits?"
                   : encouragingLine(),
        {350, 70, 16, engine::HorizontalAlign::Left, engine::VerticalAlign::Bottom, false, textAt, -3, true});
    setPicture(lowCredits ? "man_empty" : "man_sitting");
    // On the scaffold's walkway, his feet on the floor picture's bottom, clear of the floor below.
    recommendedPoint = lowCredits ? engine::Point{280, 26} : engine::Point{40, 26};
}

std::string ConstructionMan::encouragingLine() const {
    std::vector<std::string> lines = ENCOURAGING_LINES;
    const int stars = UserInfo::getInstance().starCount;
    const int required = towerFloorStarsRequired;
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
    words_->setPivot(speech.pivotOnRightEdge ? speech.width : 0.0f, speech.height / 2.0f);
    words_->setPosition(speech.position.x, speech.position.y);
    words_->setScale(0);
    addChild(words_);
    GameServices::juggler()
        .tween(words_, kSpeechGrowSeconds, engine::Ease::backOut)
        .scaleTo(1)
        .rotateTo(speech.tilt);
}

void ConstructionMan::removeSpeech() {
    const auto takeOff = [](auto& shown) {
        if (shown) {
            GameServices::juggler().removeTweens(shown);
            shown->removeFromParent(true);
            shown.reset();
        }
    };
    takeOff(words_);
    takeOff(button_);
}

void ConstructionMan::destroy() {
    buttonPress_.cancel();
    removeSpeech();
    if (picture_) {
        picture_->removeFromParent(true);
        picture_.reset();
    }
    engine::Sprite::destroy();
}
