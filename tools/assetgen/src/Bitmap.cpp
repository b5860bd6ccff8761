/*
 * Resizes a bitmap by averaging, for each target pixel, the source rectangle it covers. Source
 * pixels that are only partly covered count by the covered share, and colour is weighted by alpha
 * so that transparent pixels do not tint the result. The source is left unchanged.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Bitmap Bitmap::resized(int newWidth, int newHeight) const {
    Bitmap out{newWidth, newHeight, std::vector<uint8_t>(static_cast<size_t>(newWidth) * newHeight * 4)};
    const float sx = static_cast<float>(width) / newWidth, sy = static_cast<float>(height) / newHeight;
    for (int y = 0; y < newHeight; ++y) {
        for (int x = 0; x < newWidth; ++x) {
            // Average the source area under the target pixel, weighting colour by alpha.
            const float left = x * sx, right = (x + 1) * sx, top = y * sy, bottom = (y + 1) * sy;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int yy = static_cast<int>(top); yy < std::min(height, static_cast<int>(std::ceil(bottom)));
                 ++yy) {
                // Height of the overlap between this source row and the target pixel. Shrinking 3
                // rows to 2 gives sy = 1.5, so target row 0 takes row 0 with 1 and row 1 with 0.5.
                const float h = std::min<float>(bottom, yy + 1) - std::max<float>(top, yy);
                for (int xx = static_cast<int>(left);
                     xx < std::min(width, static_cast<int>(std::ceil(right))); ++xx) {
                    const float w = std::min<float>(right, xx + 1) - std::max<float>(left, xx);
                    const uint8_t* p = &rgba[(static_cast<size_t>(yy) * width + xx) * 4];
                    const double weight = w * h, alpha = p[3] / 255.0 * weight;
                    r += p[0] * alpha;
                    g += p[1] * alpha;
                    b += p[2] * alpha;
                    a += alpha;
                    area += weight;
                }
            }
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * newWidth + x) * 4];
            // With no alpha there is no colour to recover and the division would be by zero, so
            // the bytes keep their initial 0.
            if (a > 0) {
                o[0] = static_cast<uint8_t>(std::lround(r / a));
                o[1] = static_cast<uint8_t>(std::lround(g / a));
                o[2] = static_cast<uint8_t>(std::lround(b / a));
            }
            // Alpha is averaged over the whole covered area, not only its visible part. The clamp
            // absorbs rounding just above 1.
            o[3] = static_cast<uint8_t>(std::lround(std::clamp(a / area, 0.0, 1.0) * 255));
        }
    }
    return out;
}

}  // namespace assetgen
