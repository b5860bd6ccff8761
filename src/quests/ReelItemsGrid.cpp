/*
 * Lays out one meter and one picture per definition, all built in the constructor from the counts
 * at that moment. Each index is turned into a cell and the cell into the bar's position; the
 * picture is then placed from the finished bar's track.
 */
#include "quests/ReelItemsGrid.h"

#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "engine/display/Image.h"
#include "quests/ObjectiveMeter.h"
#include "quests/QuestProgressBar.h"
#include "quests/ReelItemDefinitions.h"

namespace {

constexpr ObjectiveMeter::Style kItemMeter{0.5f, 8.0f, 7.0f, 0.25f};
constexpr float kSymbolScale = 0.3f;
constexpr float kBarRight = 10.0f;  // the bar right of the cell's centre, the picture left of it
constexpr float kSymbolGap = 2.0f;

}  // namespace

// An odd count puts the extra item on the left. For n = 5, items 0 to 2 take left rows 0 to 2,
// item 3 goes to right row 1 and item 4 to right row 0.
ReelItemsGrid::Cell ReelItemsGrid::cellOf(int i, int n) {
    const int left = (n + 1) / 2;
    if (i < left) {
        return {0, i};
    }
    return {1, n - 1 - i};
}

ReelItemsGrid::ReelItemsGrid(const ReelItemDefinitions& definitions, bool starEarned) {
    const auto& items = definitions.reelItemArray;
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        const auto cell = cellOf(i, n);
        // The column centres lie at -37 and 37, either side of the origin.
        const float centreX = (static_cast<float>(cell.column) - 0.5f) * kColumnSpacing;
        const float barX = centreX + kBarRight;
        const float barY = static_cast<float>(cell.row) * kRowSpacing;
        const double requirement = item.inventoryRequirement;
        // The requirement is above 0, so the division is defined; 4 of 10 gives 0.4.
        const double fraction = starEarned ? 1.0 : static_cast<double>(item.inventory) / requirement;
        const double count = starEarned ? requirement : item.inventory;
        auto bar = ObjectiveMeter::add(*this, kItemMeter, barX, barY, fraction, count, requirement);

        auto symbol = engine::Image::create(
            SlotMachineSingleton::getInstance().assetManager().getTexture(item.imageURLFilenameLocal));
        GameDisplayHelpers::SetPivotPointToCenter(*symbol);
        symbol->setScale(kSymbolScale);
        // trackRight() is in the bar's own units, hence the scale. The track's left end is taken
        // to mirror its right end, and the centred picture stands half its width plus the gap
        // beyond it.
        symbol->setX(barX - bar->trackRight() * kItemMeter.barScale - symbol->width() / 2.0f - kSymbolGap);
        symbol->setY(barY + QuestProgressBar::kTrackDrop * kItemMeter.barScale);
        symbol->setTouchable(false);
        addChild(symbol);
    }
}
