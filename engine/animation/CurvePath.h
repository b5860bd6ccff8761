#pragma once

#include <vector>

namespace engine {

struct CurvePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// A smooth curve (Catmull-Rom) through given points, measured by length so that equal steps of
// the fraction cover equal distances: an object that follows it at a linear pace moves at
// constant speed, however unevenly the points are spaced.
class CurvePath {
public:
    explicit CurvePath(std::vector<CurvePoint> points);

    float length() const { return length_; }

    // The point at this share (clamped to 0..1) of the curve's length from its first point.
    CurvePoint pointAtFraction(float fraction) const;

private:
    struct Sample {
        float parameter;  // segment index plus the position within the segment
        float distance;   // curve length from the first point
    };

    CurvePoint pointAtParameter(float parameter) const;

    std::vector<CurvePoint> points_;
    std::vector<Sample> samples_;
    float length_ = 0.0f;
};

}  // namespace engine
