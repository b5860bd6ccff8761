#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/runtime/StageMetrics.h"

namespace engine {
namespace {

struct StageCase {
    int windowWidth;
    int windowHeight;
    int designWidth;
    PixelRect viewport;
    int splashScaleFactor;
    double contentScaleFactor;
};

void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.windowWidth << "x" << c.windowHeight;
}

class StageMetricsTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageMetricsTest, LetterboxesTheDesignStageIntoTheWindow) {
    const StageCase& c = GetParam();
    const StageMetrics metrics = computeStageMetrics(c.windowWidth, c.windowHeight);
    EXPECT_EQ(metrics.designWidth, c.designWidth);
    EXPECT_DOUBLE_EQ(metrics.designHeight, 320.0);
    EXPECT_NEAR(metrics.viewport.x, c.viewport.x, 0.01);
    EXPECT_NEAR(metrics.viewport.y, c.viewport.y, 0.01);
    EXPECT_NEAR(metrics.viewport.width, c.viewport.width, 0.01);
    EXPECT_NEAR(metrics.viewport.height, c.viewport.height, 0.01);
    EXPECT_EQ(metrics.splashScaleFactor, c.splashScaleFactor);
    EXPECT_NEAR(metrics.contentScaleFactor, c.contentScaleFactor, 0.0001);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StageMetricsTest,
    ::testing::Values(
        // 16:9: the fraction of 568.89 is cut from the stage but the viewport fills the window.
        StageCase{960, 540, 568, {0, 0, 960, 540}, 2, 960.0 / 568.0},
        // 4:3 is narrower than 3:2: the 480-wide stage gets equal bands above and below.
        StageCase{1024, 768, 480, {0, 42.6667, 1024, 682.6667}, 2, 1024.0 / 480.0},
        // Exactly 480 pixels wide is not narrower than 480.
        StageCase{480, 320, 480, {0, 0, 480, 320}, 2, 1.0},
        // A viewport under 480 pixels picks the standard splash.
        StageCase{470, 320, 480, {0, 3.3333, 470, 313.3333}, 1, 470.0 / 480.0},
        // Wider than the stage needs: the stage grows, nothing is banded.
        StageCase{2000, 500, 1280, {0, 0, 2000, 500}, 2, 2000.0 / 1280.0}),
    [](const ::testing::TestParamInfo<StageCase>& info) {
        return std::to_string(info.param.windowWidth) + "x" + std::to_string(info.param.windowHeight);
    });

TEST(StageMetricsEdgeTest, AWindowWithoutAreaGivesTheSmallestStageAndNoViewport) {
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{960, 0}, std::pair{-5, 320}}) {
        const StageMetrics metrics = computeStageMetrics(width, height);
        EXPECT_EQ(metrics.designWidth, 480);
        EXPECT_EQ(metrics.viewport, PixelRect{});
        EXPECT_EQ(metrics.contentScaleFactor, 0.0);
    }
}

TEST(StageMetricsEdgeTest, RefittingKeepsTheStageAndCentresTheViewport) {
    const StageMetrics metrics = computeStageMetrics(960, 540);
    // The same stage in a square window: bands above and below only.
    const PixelRect refit = fitViewport(metrics.targetWidth, 800, 800);
    EXPECT_DOUBLE_EQ(refit.x, 0.0);
    EXPECT_DOUBLE_EQ(refit.width, 800.0);
    EXPECT_NEAR(refit.height, 800.0 * 320.0 / metrics.targetWidth, 1e-9);
    EXPECT_NEAR(refit.y * 2 + refit.height, 800.0, 1e-9);
}

}  // namespace
}  // namespace engine
