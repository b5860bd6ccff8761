/*
 * Plans a whole delivery in advance on one timeline: play() works out the phase times, moves the
 * floor from its resting place to the start of the ride, and queues every movement, sound and
 * callback. The movements are relative, so the start offsets and the later steps must cancel out
 * for the floor to end where it stood. While it rides, its pivot lies high above it to make it
 * swing, and the landing puts the vertical pivot back.
 */
#include "Tower/FloorDelivery.h"

#include "SoundPlayer.h"
#include "Tower/TowerFloor.h"
#include "common/GameServices.h"
#include "engine/animation/Ease.h"
#include "engine/animation/Timeline.h"

namespace {

constexpr double kLandSoundBefore = 0.08;
constexpr double kFirstSwingSeconds = 0.2;
constexpr double kSecondSwingSeconds = 1.6;
constexpr double kThirdSwingSeconds = 1.2;

struct SoundAt {
    double afterLanding;
    std::string_view name;
};
constexpr SoundAt kAfterLanding[] = {
    {0.7, "building_air_1"}, {0.8, "building_air_2"}, {1.0, "building_air_1"},   {1.1, "building_crank_1"},
    {1.3, "building_air_1"}, {1.5, "building_air_1"}, {1.5, "building_crank_2"}, {1.6, "building_air_1"}};

}  // namespace

FloorDelivery::Times FloorDelivery::timesFor(bool introduction, double delay) {
    if (introduction) {
        return {delay, delay, delay + kSlideSeconds, delay + kSlideSeconds + kDescentSeconds};
    }
    // With no delay a normal ride rises at 3.5, slides at 7.7, descends at 10.7 and lands at 14.7;
    // the rise itself takes 4 seconds, leaving 0.2 of rest before the slide. The introduction has
    // 0, 0, 3 and 7.
    const double rise = delay + kCueSeconds;
    const double slide = rise + kRiseEndsAfter;
    return {rise, slide, slide + kSlideSeconds, slide + kSlideSeconds + kDescentSeconds};
}

// The floor looks the same afterwards but turns about a point far above its centre.
void FloorDelivery::hangFromCrane(TowerFloor& floor, const Distances& distances) {
    const float scale = floor.scaleY();
    const float halfWidth = floor.width() / floor.scaleX() / 2.0f;
    const float halfHeight = floor.height() / scale / 2.0f;
    floor.setX(floor.x() + distances.travelLeftX + halfWidth * floor.scaleX());
    // In a normal ride this starts the floor 320 below its place; the rise of 400 takes it 80
    // above and the descent brings it back down those 80.
    floor.setY(floor.y() - (distances.travelDownY + distances.travelUpY) + halfHeight * scale);
    floor.setPivotX(halfWidth);
    floor.setPivotY(halfHeight - distances.hangingDistance);
    // Raising the pivot alone would shift the picture down, so y moves up by the same distance in
    // scaled units: 200 for a hanging distance of 400 at scale 0.5.
    floor.setY(floor.y() - distances.hangingDistance * scale);
}

void FloorDelivery::unhang(TowerFloor& floor, float hangingDistance) {
    const float scale = floor.scaleY();
    floor.setPivotY(floor.pivotY() + hangingDistance);
    floor.setY(floor.y() + hangingDistance * scale);
    floor.setY(floor.y() - floor.pivotY() * scale);
    floor.setPivotY(0.0f);
}

std::shared_ptr<engine::Timeline> FloorDelivery::play(const std::shared_ptr<TowerFloor>& floor,
                                                      bool introduction, double delay, Handlers handlers,
                                                      engine::OwnerToken owner) {
    const Distances& distances = introduction ? kIntroduction : kNormal;
    const Times at = timesFor(introduction, delay);
    hangFromCrane(*floor, distances);
    if (!handlers.playSound) {
        handlers.playSound = [](std::string_view name) { SoundPlayer::playEffect(name); };
    }
    const auto sound = handlers.playSound;
    const std::weak_ptr<TowerFloor> weakFloor = floor;
    // Used at the rise and again at the descent, so onMoving runs twice in a normal delivery and
    // once in the introduction.
    const auto showFloor = [weakFloor, onMoving = handlers.onMoving] {
        if (const auto shown = weakFloor.lock()) {
            shown->setVisible(true);
        }
        if (onMoving) {
            onMoving();
        }
    };

    auto timeline = GameServices::juggler().timeline(std::move(owner));
    if (!introduction) {
        timeline->call(at.rise, [sound, showFloor] {
            sound("building_engine_rev");
            sound("building_ratchet");
            showFloor();
        });
        timeline->tween(at.rise, floor, kRiseSeconds).yBy(distances.travelUpY);
    }
    timeline->call(at.slide, [sound, weakFloor] {
        sound("building_servo_1");
        if (const auto shown = weakFloor.lock()) {
            // The introduction has no rise, so this is where its floor first gets shown.
            shown->setVisible(true);
        }
    });
    timeline->tween(at.slide, floor, kSlideSeconds, engine::Ease::backOut).xBy(-distances.travelLeftX);
    // The three swings take 0.2, 1.6 and 1.2 seconds, which fills the 3 second slide exactly; the
    // descent then turns the floor upright from the last -2 degrees.
    timeline->tween(at.slide, floor, kFirstSwingSeconds).rotateTo(-kSwingDegrees);
    timeline->tween(at.slide + kFirstSwingSeconds, floor, kSecondSwingSeconds, engine::Ease::quadInOut)
        .rotateTo(kSwingDegrees);
    timeline
        ->tween(at.slide + kFirstSwingSeconds + kSecondSwingSeconds, floor, kThirdSwingSeconds,
                engine::Ease::quadInOut)
        .rotateTo(-kSwingDegrees);
    timeline->call(at.descent, [sound, showFloor] {
        sound("building_beeps");
        sound("building_servo_2");
        sound("building_ratchet");
        showFloor();
    });
    timeline->tween(at.descent, floor, kDescentSeconds).rotateTo(0.0f);
    timeline->tween(at.descent, floor, kDescentSeconds).yBy(distances.travelDownY);
    timeline->call(at.landing - kLandSoundBefore, [sound, onDust = handlers.onDust] {
        sound("building_land");
        if (onDust) {
            onDust();
        }
    });
    timeline->call(at.landing, [weakFloor, onLanded = handlers.onLanded, onSettled = handlers.onSettled,
                                hanging = distances.hangingDistance] {
        if (onLanded) {
            onLanded();
        }
        // onLanded still sees the crane's pivot, onSettled the restored one. The floor has to be
        // upright by now, or moving the pivot would make it jump.
        if (const auto landed = weakFloor.lock()) {
            unhang(*landed, hanging);
        }
        if (onSettled) {
            onSettled();
        }
    });
    for (const auto& [after, name] : kAfterLanding) {
        timeline->call(at.landing + after, [sound, name = name] { sound(name); });
    }
    return timeline;
}
