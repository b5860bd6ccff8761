/*
 * Turns a package count into button centres: the count alone fixes the rows and columns, and the
 * two steps chosen in the constructor space them.
 */
#include "InAppPurchaseManager/StoreLayout.h"

StoreLayout::StoreLayout(bool credits, float optionHeight)
    : columnStep_(credits ? kCreditsColumnStep : kPowerupColumnStep),
      rowStep_(optionHeight + (credits ? kCreditsRowGap : kPowerupRowGap)) {}

std::size_t StoreLayout::columns(std::size_t count) {
    if (count == 0) {
        return 0;
    }
    if (count <= kTwoColumnsUpTo) {
        // One column is enough while the count fits in its rows: 2 packages take one column, 3
        // take two.
        return count > rowsPerColumn(count) ? 2 : 1;
    }
    // Rounds up to columns of three, so 7 packages take (7 + 2) / 3 = 3 columns.
    return (count + 2) / 3;
}

std::vector<engine::Point> StoreLayout::centres(std::size_t count) const {
    const std::size_t rows = rowsPerColumn(count);
    // With 7 credit packages the first column sits at -(3 - 1) * 190 / 2 = -190 and the middle one
    // at 0.
    const std::size_t columnCount = columns(count);
    // Beyond two columns the group is centred on the screen.
    const float firstX =
        columnCount > 2 ? -static_cast<float>(columnCount - 1) * columnStep_ / 2.0f : kFirstPackage.x;
    std::vector<engine::Point> placed;
    placed.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Up to six, the second column takes every package after the first column's.
        const std::size_t column = count <= kTwoColumnsUpTo ? (i < rows ? 0 : 1) : i / rows;
        const std::size_t row = count <= kTwoColumnsUpTo ? (i < rows ? i : i - rows) : i % rows;
        placed.push_back({firstX + static_cast<float>(column) * columnStep_,
                          kFirstPackage.y + static_cast<float>(row) * rowStep_});
    }
    return placed;
}
