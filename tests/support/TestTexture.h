#pragma once

#include <memory>

#include "engine/textures/Texture.h"

// A texture of a given size in points that no renderer needs: for layouts and timings in tests.
class TestTexture : public engine::Texture {
public:
    TestTexture(float width, float height) : width_(width), height_(height) {}
    static std::shared_ptr<TestTexture> make(float width, float height) {
        return std::make_shared<TestTexture>(width, height);
    }

    float width() const override { return width_; }
    float height() const override { return height_; }

private:
    float width_;
    float height_;
};
