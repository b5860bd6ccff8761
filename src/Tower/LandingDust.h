#pragma once

namespace engine {
class Image;
class Sprite;
}  // namespace engine

// The puffs of dust a delivered floor raises as it lands: six at each end of its floor picture,
// beneath everything else of the floor, each drifting outwards while it fades and then gone.
class LandingDust {
public:
    static constexpr int kPuffsPerSide = 6;
    static constexpr float kPuffScale = 0.3f;

    static void raise(engine::Sprite& floor, const engine::Image& floorPicture);

private:
    static void puff(engine::Sprite& floor, float x, float bottom, float direction);
};
