/*
 * Works out the stage width from the window's shape, then the viewport and scale factors that
 * follow from it.
 */
#include "engine/runtime/StageMetrics.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect fitViewport(double targetWidth, int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || targetWidth <= 0.0) {
        return {};
    }
    // The smaller ratio wins so that both sides fit: a target of 480 in an 800 × 800 window scales
    // by 800 / 480, giving about 800 × 533.3 at y = 133.3.
    const double scale = std::min(windowWidth / targetWidth, windowHeight / StageMetrics::kDesignHeight);
    const double width = targetWidth * scale;
    const double height = StageMetrics::kDesignHeight * scale;
    return {(windowWidth - width) / 2.0, (windowHeight - height) / 2.0, width, height};
}

StageMetrics computeStageMetrics(int windowWidth, int windowHeight) {
    StageMetrics metrics;
    if (windowWidth <= 0 || windowHeight <= 0) {
        return metrics;
    }
    metrics.targetWidth =
        std::max(StageMetrics::kMinimumWidth,
                 static_cast<double>(windowWidth) * StageMetrics::kDesignHeight / windowHeight);
    // Never below 480, so the division for contentScaleFactor cannot be by zero.
    metrics.designWidth = static_cast<int>(std::floor(metrics.targetWidth));
    metrics.viewport = fitViewport(metrics.targetWidth, windowWidth, windowHeight);
    metrics.splashScaleFactor = metrics.viewport.width < StageMetrics::kMinimumWidth ? 1 : 2;
    metrics.contentScaleFactor = metrics.viewport.width / metrics.designWidth;
    return metrics;
}

}  // namespace engine
