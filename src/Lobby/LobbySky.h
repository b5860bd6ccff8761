#pragma once

#include <memory>
#include <vector>

#include "engine/geom/Point.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class DisplayObjectContainer;
class Image;
class Sprite;
}  // namespace engine

// What the lobby shows behind the tower: a column of sky pictures that never moves, a mountain
// range and fifty clouds drifting across the screen, the last two following the map with a
// parallax. Its three layers go behind everything else of the lobby, which owns the sky and
// destroys it with itself; none of the layers takes touches.
class LobbySky {
public:
    static constexpr int kCloudCount = 50;
    static constexpr double kCloudFadeDelay = 0.5;
    static constexpr double kCloudFadeSeconds = 1.0;

    // Builds the layers tall enough for a map of that height and inserts them at the back of
    // `lobby`; the clouds start drifting at once, still fully transparent.
    LobbySky(engine::DisplayObjectContainer& lobby, float mapHeight);
    ~LobbySky();
    LobbySky(const LobbySky&) = delete;
    LobbySky& operator=(const LobbySky&) = delete;

    // The clouds fade in once the curtain has begun to open.
    void fadeInClouds();
    // The map moved to (mapX, mapY) at `zoomRatio` times the scale at which it fills the screen
    // width. A report of the position it already had changes nothing; the result tells whether
    // the sky followed.
    bool followMap(engine::Point mapPosition, float zoomRatio);

    const std::shared_ptr<engine::Sprite>& skyLayer() const { return skyLayer_; }
    const std::shared_ptr<engine::Sprite>& mountainLayer() const { return mountainLayer_; }
    const std::shared_ptr<engine::Sprite>& cloudLayer() const { return skyObjectLayer_; }
    const std::vector<std::shared_ptr<engine::Image>>& clouds() const { return clouds_; }

    // Stops the clouds and takes the layers away, disposing them.
    void destroy();

private:
    void buildSky(float mapHeight);
    void buildMountains();
    void buildClouds();
    void moveCloud(const std::shared_ptr<engine::Image>& cloud, bool firstPass);

    std::shared_ptr<engine::Sprite> skyLayer_;
    std::shared_ptr<engine::Sprite> mountainLayer_;
    std::shared_ptr<engine::Sprite> skyObjectLayer_;
    std::vector<std::shared_ptr<engine::Image>> clouds_;
    engine::Point lastMapViewPort_{0.0f, 0.0f};
    engine::Lifetime lifetime_;
};
