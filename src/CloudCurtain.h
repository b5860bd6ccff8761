#pragma once

#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class DisplayObjectContainer;
class Image;
class Juggler;
class Texture;
}  // namespace engine

// The two clouds that close over the screen while one game state gives way to the next, with the
// title logo riding on the right cloud. Open, each cloud lies wholly off screen with 20 points to
// spare; closed, their pictures' outer edges lie 340 points from the screen's centre, their unbroken
// parts overlapping across it. On a stage wider than 640 each cloud is lengthened outwards by a band of
// cloud to 20 points beyond the screen's side. The closed curtain shows the logo centred. The clouds take the
// touches that land on them, so a closed curtain lets no tap through; the logo takes none.
class CloudCurtain {
public:
    // The share of a cloud picture's width, from its outer edge, that is unbroken cloud (the generator's
    // cloudCurtain pictures are drawn so; its tests check them).
    static constexpr float kSolidShare = 0.85f;

    CloudCurtain(engine::DisplayObjectContainer& layer, std::shared_ptr<engine::Texture> leftCloud,
                 std::shared_ptr<engine::Texture> rightCloud, std::shared_ptr<engine::Texture> logo,
                 float screenWidth, float screenHeight, engine::Juggler& juggler);
    ~CloudCurtain();
    CloudCurtain(const CloudCurtain&) = delete;
    CloudCurtain& operator=(const CloudCurtain&) = delete;

    // The newest call wins: a movement still running is stopped first.
    void moveCloudsIn(double delay = 0.0, double duration = 2.0);
    // When the opening ends, both clouds and the logo are hidden.
    void moveCloudsOut(double delay = 0.0, double duration = 2.0);
    void setLogoVisibility(bool visible);

    const std::shared_ptr<engine::Sprite>& leftCloud() const { return left_; }
    const std::shared_ptr<engine::Sprite>& rightCloud() const { return right_; }
    const std::shared_ptr<engine::Image>& logo() const { return logo_; }

    float leftOpenX() const;
    float leftClosedX() const;
    float rightOpenX() const;
    float rightClosedX() const;

private:
    void placeLogo(float pictureWidth, float pictureHeight, float screenWidth);

    std::shared_ptr<engine::Sprite> left_;
    std::shared_ptr<engine::Sprite> right_;
    std::shared_ptr<engine::Image> logo_;
    float screenWidth_;
    engine::Juggler& juggler_;
};
