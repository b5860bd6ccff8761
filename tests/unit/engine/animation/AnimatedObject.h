#pragma once

// Stands in for a display object: the float getters and setters the typed tween builder uses,
// and nothing else.
struct AnimatedObject {
    float x_ = 0.0f, y_ = 0.0f, scaleX_ = 1.0f, scaleY_ = 1.0f, rotation_ = 0.0f, alpha_ = 1.0f,
          pivotX_ = 0.0f, pivotY_ = 0.0f;

    float x() const { return x_; }
    void setX(float value) { x_ = value; }
    float y() const { return y_; }
    void setY(float value) { y_ = value; }
    float scaleX() const { return scaleX_; }
    void setScaleX(float value) { scaleX_ = value; }
    float scaleY() const { return scaleY_; }
    void setScaleY(float value) { scaleY_ = value; }
    float rotation() const { return rotation_; }
    void setRotation(float value) { rotation_ = value; }
    float alpha() const { return alpha_; }
    void setAlpha(float value) { alpha_ = value; }
    float pivotX() const { return pivotX_; }
    void setPivotX(float value) { pivotX_ = value; }
    float pivotY() const { return pivotY_; }
    void setPivotY(float value) { pivotY_ = value; }
};
