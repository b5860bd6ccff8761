#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/PaintedQuad.h"

namespace engine {

// A filled rectangle from (0, 0) to (width, height) in its own space, one colour or one per corner.
class Quad : public DisplayObject {
public:
    enum Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

    Quad(float width, float height, std::uint32_t color = 0xFFFFFF);
    static std::shared_ptr<Quad> create(float width, float height, std::uint32_t color = 0xFFFFFF) {
        return std::make_shared<Quad>(width, height, color);
    }

    // The unscaled size; width() and height() report it scaled.
    float quadWidth() const { return quadWidth_; }
    float quadHeight() const { return quadHeight_; }
    void setSize(float width, float height);

    // The colour of the top-left corner, which is every corner's unless they were set apart.
    std::uint32_t color() const { return colors_[TopLeft]; }
    void setColor(std::uint32_t color);
    std::uint32_t vertexColor(Corner corner) const { return colors_[corner]; }
    void setVertexColor(Corner corner, std::uint32_t color);

    std::shared_ptr<DisplayObject> hitTest(Point localPoint) override;
    void render(Painter& painter, const RenderState& state) const override;

protected:
    Rectangle boundsThrough(const Matrix& localToTarget) const override;
    // The quad as drawn before the inherited state: local corners, colours, texture.
    virtual PaintedQuad paintedQuad() const;

private:
    float quadWidth_;
    float quadHeight_;
    std::array<std::uint32_t, 4> colors_;
};

}  // namespace engine
