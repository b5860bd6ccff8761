/*
 * Turns a list of points into a smooth curve that can be walked by length. The constructor cuts
 * each segment into 64 steps and records, for each step, the curve parameter and the length
 * covered so far. A lookup goes the other way: it turns a fraction into a length, finds the two
 * samples around it, interpolates the parameter and evaluates the curve there.
 */
#include "engine/animation/CurvePath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Enough for the curves of the game (a few hundred points long) to keep the speed within a
// fraction of a percent of constant.
constexpr int kSamplesPerSegment = 64;

// At t = 0 this gives p1 and at t = 1 it gives p2; p0 and p3 only shape the tangents. On one axis,
// 0, 10, 20, 30 at t = 0.5 gives 15.
CurvePoint catmullRom(const CurvePoint& p0, const CurvePoint& p1, const CurvePoint& p2, const CurvePoint& p3,
                      float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * ((2.0f * b) + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                       (-a + 3.0f * b - 3.0f * c + d) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

float distance(const CurvePoint& a, const CurvePoint& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

CurvePath::CurvePath(std::vector<CurvePoint> points) : points_(std::move(points)) {
    // A point repeated in a row would make the curve loop out and back through it.
    points_.erase(
        std::unique(points_.begin(), points_.end(),
                    [](const CurvePoint& a, const CurvePoint& b) { return a.x == b.x && a.y == b.y; }),
        points_.end());
    // Every lookup relies on at least one point, so an empty list becomes a single point at the
    // origin with length 0.
    if (points_.empty()) {
        points_.push_back({});
    }
    const int segments = static_cast<int>(points_.size()) - 1;
    samples_.push_back({0.0f, 0.0f});
    CurvePoint previous = points_.front();
    for (int segment = 0; segment < segments; ++segment) {
        for (int step = 1; step <= kSamplesPerSegment; ++step) {
            const float parameter =
                static_cast<float>(segment) + static_cast<float>(step) / kSamplesPerSegment;
            const CurvePoint point = pointAtParameter(parameter);
            length_ += distance(previous, point);
            samples_.push_back({parameter, length_});
            previous = point;
        }
    }
}

CurvePoint CurvePath::pointAtFraction(float fraction) const {
    if (fraction <= 0.0f || samples_.size() < 2 || length_ <= 0.0f) {
        return points_.front();
    }
    if (fraction >= 1.0f) {
        return points_.back();
    }
    const float target = std::clamp(fraction, 0.0f, 1.0f) * length_;
    // Leaving the first and last samples out of the search means the result can always be read and
    // always has a predecessor, even if rounding puts the target past the last sample.
    const auto after =
        std::lower_bound(samples_.begin() + 1, samples_.end() - 1, target,
                         [](const Sample& sample, float value) { return sample.distance < value; });
    const Sample& end = *after;
    const Sample& start = *(after - 1);
    const float span = end.distance - start.distance;
    // For points (0, 0) and (10, 0), fraction 0.5 gives target 5, which is reached at parameter
    // 0.5.
    const float share = span > 0.0f ? (target - start.distance) / span : 0.0f;
    return pointAtParameter(start.parameter + (end.parameter - start.parameter) * share);
}

CurvePoint CurvePath::pointAtParameter(float parameter) const {
    const int last = static_cast<int>(points_.size()) - 1;
    if (last == 0) {
        return points_.front();
    }
    // The last point has no segment of its own: with three points, parameter 2.0 is clamped to
    // segment 1 and gives t = 1.
    const int segment = std::clamp(static_cast<int>(parameter), 0, last - 1);
    const float t = std::clamp(parameter - static_cast<float>(segment), 0.0f, 1.0f);
    const CurvePoint& p1 = points_[segment];
    const CurvePoint& p2 = points_[segment + 1];
    // Beyond either end the curve continues straight, mirroring the neighbouring point.
    const CurvePoint p0 = segment > 0 ? points_[segment - 1] : CurvePoint{2 * p1.x - p2.x, 2 * p1.y - p2.y};
    const CurvePoint p3 =
        segment + 2 <= last ? points_[segment + 2] : CurvePoint{2 * p2.x - p1.x, 2 * p2.y - p1.y};
    return catmullRom(p0, p1, p2, p3, t);
}

}  // namespace engine
