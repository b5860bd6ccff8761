/*
 * Checks CurvePath as a line through given points, read by fraction of its length: even pace on a
 * straight line, passing through its points, clamped ends and odd inputs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/CurvePath.h"

namespace engine {
namespace {

float distance(CurvePoint a, CurvePoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

TEST(CurvePathTest, TwoPointsMakeAStraightEvenlyPacedLine) {
    const CurvePath path({{0.0f, 0.0f}, {30.0f, 40.0f}});
    // A 3-4-5 triangle: sides of 30 and 40 give a length of 50.
    EXPECT_NEAR(path.length(), 50.0f, 1e-3f);
    for (const float fraction : {0.1f, 0.5f, 0.9f}) {
        const CurvePoint point = path.pointAtFraction(fraction);
        EXPECT_NEAR(point.x, 30.0f * fraction, 1e-3f);
        EXPECT_NEAR(point.y, 40.0f * fraction, 1e-3f);
    }
}

TEST(CurvePathTest, PassesThroughEveryPointAndClampsTheFraction) {
    const std::vector<CurvePoint> points{{0, 0}, {10, 80}, {200, 90}, {210, -40}};
    const CurvePath path(points);
    for (const CurvePoint& through : points) {
        float nearest = 1e9f;
        // At an even pace 2000 steps lie about length / 2000 apart, so a point on the curve has a
        // sample well within the length / 1000 allowed.
        for (int i = 0; i <= 2000; ++i) {
            nearest =
                std::min(nearest, distance(path.pointAtFraction(static_cast<float>(i) / 2000.0f), through));
        }
        EXPECT_LT(nearest, path.length() / 1000.0f) << through.x << "," << through.y;
    }
    EXPECT_EQ(path.pointAtFraction(-1.0f).x, 0.0f);
    EXPECT_EQ(path.pointAtFraction(2.0f).y, -40.0f);
}

TEST(CurvePathTest, DegenerateInputsGiveFinitePoints) {
    const CurvePath empty({});
    const CurvePath single({{5.0f, 6.0f}});
    // Only the stretch from (1, 1) to (4, 5) has any length, 5, so halfway is (2.5, 3).
    const CurvePath repeated({{1.0f, 1.0f}, {1.0f, 1.0f}, {4.0f, 5.0f}, {4.0f, 5.0f}});
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_EQ(single.pointAtFraction(0.5f).x, 5.0f);
    EXPECT_NEAR(repeated.length(), 5.0f, 1e-3f);
    const CurvePoint middle = repeated.pointAtFraction(0.5f);
    EXPECT_NEAR(middle.x, 2.5f, 1e-2f);
    EXPECT_NEAR(middle.y, 3.0f, 1e-2f);
}

}  // namespace
}  // namespace engine
