#pragma once

#include <memory>
#include <string>

#include "engine/controls/Button.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

// The builder standing on a tower floor, owned by that floor: his picture and one speech line at
// a time. This is the tower's own cast of him (the coming-soon line, the seated hint, the
// welcome with its "Sure!" that drops the ground floor); the introduction grows him further.
class ConstructionMan : public engine::Sprite {
public:
    static constexpr double kSpeechGrowSeconds = 1.0;
    // Below this many credits he points at friends instead of cheering.
    static constexpr double kLowCredits = 90;

    explicit ConstructionMan(const std::string& pictureName = "man_thumbs_up");
    static std::shared_ptr<ConstructionMan> create(const std::string& pictureName = "man_thumbs_up") {
        return std::make_shared<ConstructionMan>(pictureName);
    }

    void setPicture(const std::string& pictureName);
    const std::string& pictureName() const { return pictureName_; }

    // The floor he stands on and the stars it asks for; set by that floor before it asks him
    // for a line.
    std::weak_ptr<engine::Sprite> towerFloor;
    int towerFloorStarsRequired = 0;
    // Where the construction floor should put him, as `normalState` chose.
    engine::Point recommendedPoint;

    // The introduction's first line with the "Sure!" button.
    void welcomeMessage();
    // One of the two lines of a tower without a next floor yet.
    void comingSoon();
    // Seated on the construction floor: an encouraging line, or the empty pockets when credits are low.
    void normalState();

    // The speech on show, or null.
    const std::shared_ptr<engine::TextField>& words() const { return words_; }
    const std::shared_ptr<engine::Button>& button() const { return button_; }

    void destroy() override;

private:
    struct Speech;
    void say(const std::string& line, const Speech& speech);
    void removeSpeech();
    std::string encouragingLine() const;
    void onSure();

    std::string pictureName_;
    std::shared_ptr<engine::Image> picture_;
    std::shared_ptr<engine::TextField> words_;
    std::shared_ptr<engine::Button> button_;
    engine::Subscription buttonPress_;
};
