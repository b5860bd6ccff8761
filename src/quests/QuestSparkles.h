#pragma once

#include <memory>

namespace engine {
class DisplayObjectContainer;
}

// The little "star" pictures that the objectives dialog and the piece flight throw about: a
// burst from a point and the sparks a flying piece sheds. Each picture belongs to the container
// it is put in and removes itself when it has faded.
class QuestSparkles {
public:
    struct Burst {
        int count;
        float minScale;
        float maxScale;
        double seconds;    // the move and turn
        double fadeDelay;  // then a fade
        double fadeSeconds;
        float maxTurn;  // degrees either way
        bool radial;    // 50 outward in a random direction, else a random offset up to 50
    };
    // 25 small stars around a star that landed in the objectives dialog.
    static constexpr Burst kStarLanding{25, 0.25f, 0.25f, 0.6, 0.5, 0.2, 90.0f, false};
    // 10 stars where a collection piece landed.
    static constexpr Burst kPieceLanding{10, 0.5f, 0.8f, 1.5, 1.0, 0.5, 80.0f, true};

    static void burst(engine::DisplayObjectContainer& parent, float x, float y, const Burst& burst);
    // One spark at the point, beneath the child at `belowIndex`.
    static void shedSpark(engine::DisplayObjectContainer& parent, float x, float y, int belowIndex);
};
