#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/EventSubscription.h"
#include "engine/controls/Button.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

// The builder standing on a tower floor, owned by that floor: his picture and one speech line at
// a time. On an ordinary visit he gives the coming-soon line or a seated hint on the construction
// floor and cheers on each delivered floor; for a new player he leads the introduction with his
// three buttons ("Sure!", "Next", "Bring it!"), which move `BeginningAnimationSteps` on and raise
// the events the map and the lobby answer.
class ConstructionMan : public engine::Sprite {
public:
    static constexpr double kSpeechGrowSeconds = 1.0;
    // Below this many credits he points at friends instead of cheering.
    static constexpr double kLowCredits = 90;
    // The introduction's buttons send him off at once.
    static constexpr double kLeaveAtOnce = -2.5;
    static constexpr double kDashAfter = 0.4;
    static constexpr double kDashSeconds = 0.5;
    static constexpr double kDashPictureAfter = 0.5;
    // The introduction's last line gives way to the heads-up display that comes with the open
    // tower: on a narrow screen the left column would cover it.
    static constexpr double kLastLineSeconds = 6.0;
    static constexpr double kLastLineFadeSeconds = 0.5;

    explicit ConstructionMan(const std::string& pictureName = "man_thumbs_up");
    static std::shared_ptr<ConstructionMan> create(const std::string& pictureName = "man_thumbs_up") {
        return std::make_shared<ConstructionMan>(pictureName);
    }

    void setImage(const std::string& pictureName);
    const std::string& pictureName() const { return pictureName_; }

    // The floor he stands on and the stars it asks for; set by that floor before it asks him
    // for a line.
    std::weak_ptr<engine::Sprite> towerFloor;
    int towerFloorStarsRequired = 0;
    // That floor's exit cue for him (megaphone, dash, off the scene), given the delay.
    std::function<void(double delay)> leaveFloor;
    // Where the construction floor should put him, as `normalState` chose.
    engine::Point recommendedPoint;

    // The introduction's first line with the "Sure!" button.
    void welcomeMessage();
    // One of the two lines of a tower without a next floor yet.
    void comingSoon();
    // Seated on the construction floor: an encouraging line, or the empty pockets when credits are low.
    void normalState();
    // Riding a floor that just landed on an ordinary visit.
    void newFloorInCheer();
    // The ground floor landed in the introduction: the "Next" button opens the log-in.
    void baseDropped();
    // The new player has a name: the "Bring it!" button drops the first floor.
    void nameEntryCompleted();
    // The first floor landed: the introduction is over and the tower opens.
    void firstFloorDropped();

    // His exit from `at` seconds on: megaphone and whistle, then a dash along a hop off to the
    // right; `gone` runs when he is off the scene. Bound to `owner`, the floor that sends him.
    void runOffScene(double at, engine::OwnerToken owner, std::function<void()> gone);

    // The speech on show, or null.
    const std::shared_ptr<engine::TextField>& words() const { return words_; }
    const std::shared_ptr<engine::Button>& button() const { return button_; }

    void destroy() override;

private:
    struct Speech;
    void say(const std::string& line, const Speech& speech);
    void offerButton(const std::string& caption, engine::Point offset, std::function<void()> action);
    void removeSpeech();
    std::string encouragingLine() const;
    void onSure();
    void onNext();
    void onBringIt();

    std::string pictureName_;
    std::shared_ptr<engine::Image> picture_;
    std::shared_ptr<engine::TextField> words_;
    std::shared_ptr<engine::Button> button_;
    engine::Subscription buttonPress_;
    EventSubscription nameEntry_;
};
