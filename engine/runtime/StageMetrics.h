#pragma once

namespace engine {

// A rectangle in the window's pixels.
struct PixelRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const PixelRect&) const = default;
};

// How the design stage sits in a window: every layout is in points of a stage that is always
// 320 high and at least 480 wide; the viewport letterboxes that stage into the window.
struct StageMetrics {
    static constexpr double kDesignHeight = 320.0;
    static constexpr double kMinimumWidth = 480.0;

    // Window width × 320 / window height, raised to 480; keeps its fraction.
    double targetWidth = kMinimumWidth;
    // The target width with its fraction cut: the stage is designWidth × 320 points.
    int designWidth = static_cast<int>(kMinimumWidth);
    double designHeight = kDesignHeight;
    // The target rectangle scaled uniformly to the largest size that fits the window, centred.
    PixelRect viewport;
    // 1 when the viewport is narrower than 480 pixels, otherwise 2 (which splash picture to show).
    int splashScaleFactor = 1;
    // Viewport width / design width: pixels per stage point horizontally.
    double contentScaleFactor = 0.0;
};

// The stage for a window of the given size in pixels. A window with no area (minimised, or not
// laid out yet) gets the 480 × 320 stage and an empty viewport rather than a division by zero.
StageMetrics computeStageMetrics(int windowWidth, int windowHeight);

// The viewport of an already chosen target width in a window of the given size, centred with
// equal bands on the two sides that are too long.
PixelRect fitViewport(double targetWidth, int windowWidth, int windowHeight);

}  // namespace engine
