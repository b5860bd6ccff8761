#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/runtime/Lifetime.h"

class TowerFloor;

namespace engine {
class Timeline;
}

// The crane ride of a floor being delivered: it rises from below the tower (not in the
// introduction's drops), slides sideways into its place while it swings from a point high above
// its centre, lowers itself straight and lands. One timeline with every action at an absolute
// time, sounds included. The map starts it and owns the floor; the timeline stops with the owner.
class FloorDelivery {
public:
    struct Distances {
        float travelUpY;
        float travelLeftX;
        float travelDownY;
        float hangingDistance;
    };
    static constexpr Distances kNormal{-400.0f, 250.0f, 80.0f, 400.0f};
    static constexpr Distances kIntroduction{0.0f, 350.0f, 80.0f, 400.0f};
    // The builder's cue on the floor below comes first in a normal delivery.
    static constexpr double kCueSeconds = 3.5;
    static constexpr double kRiseSeconds = 4.0;
    static constexpr double kRiseEndsAfter = 4.2;
    static constexpr double kSlideSeconds = 3.0;
    static constexpr double kDescentSeconds = 4.0;
    static constexpr float kSwingDegrees = 2.0f;

    // Seconds from the start of the delivery.
    struct Times {
        double rise;     // a normal delivery only
        double slide;    // T1
        double descent;  // T2
        double landing;  // L
    };
    static Times timesFor(bool introduction, double delay);

    struct Handlers {
        std::function<void()> onMoving;   // the rise (or the descent) starts
        std::function<void()> onLanded;   // the map's landing handling
        std::function<void()> onDust;     // just before the landing
        std::function<void()> onSettled;  // after the landing, the floor back on its own pivot
        std::function<void(std::string_view sound)> playSound;
    };

    // The floor stands at its resting place; it is moved to its start and the ride begins.
    static std::shared_ptr<engine::Timeline> play(const std::shared_ptr<TowerFloor>& floor, bool introduction,
                                                  double delay, Handlers handlers, engine::OwnerToken owner);

private:
    static void hangFromCrane(TowerFloor& floor, const Distances& distances);
    static void unhang(TowerFloor& floor, float hangingDistance);
};
