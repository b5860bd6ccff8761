#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Leaderboard/LeaderboardEntryData.h"
#include "Leaderboard/LeaderboardItem.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"

namespace {

double channel(std::uint32_t rgb, int shift) {
    const double c = ((rgb >> shift) & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb) {
    return 0.2126 * channel(rgb, 16) + 0.7152 * channel(rgb, 8) + 0.0722 * channel(rgb, 0);
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A tint multiplies the picture's pixels.
std::uint32_t tinted(std::uint32_t picture, std::uint32_t tint) {
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
        out |= (((picture >> shift) & 0xFF) * ((tint >> shift) & 0xFF) / 255) << shift;
    }
    return out;
}

void collectTexts(const engine::DisplayObjectContainer& from, std::vector<const engine::TextField*>& out) {
    for (int i = 0; i < from.numChildren(); ++i) {
        const auto* child = from.childAt(i).get();
        if (const auto* field = dynamic_cast<const engine::TextField*>(child)) {
            out.push_back(field);
        } else if (const auto* inner = dynamic_cast<const engine::DisplayObjectContainer*>(child)) {
            collectTexts(*inner, out);
        }
    }
}

using LeaderboardItemContrastTest = GameTest;

// The row plate's fill runs between these two greys before the tier's tint.
constexpr std::uint32_t kPlateFill[] = {0xE9ECF3, 0xFFFFFF};

TEST_F(LeaderboardItemContrastTest, EveryTextOfThePlayersRowReadsOnItsHighlightInEveryTier) {
    const LeaderboardEntryData data = LeaderboardEntryData::simulated(7, 12345, "Returning Player");
    for (const int tier : {0, 1, 2, 3, 4, 5}) {
        const auto row = LeaderboardItem::initWithPlayerData(data, true);
        row->setCurrentTier(tier, 3);
        std::vector<const engine::TextField*> texts;
        collectTexts(*row, texts);
        ASSERT_GE(texts.size(), 3u) << "rank, name and amount";
        // The highlight covers the tier's background: the texts lie on it.
        const std::uint32_t highlight = LeaderboardItem::styleFor(tier).highlight;
        for (const auto* text : texts) {
            for (const std::uint32_t fill : kPlateFill) {
                EXPECT_GE(contrast(text->color(), tinted(fill, highlight)), 4.5)
                    << "tier " << tier << ", \"" << text->text() << "\"";
            }
        }
        row->destroy();
    }
}

TEST_F(LeaderboardItemContrastTest, EveryTextOfARivalsRowReadsOnItsPlateInEveryTier) {
    const LeaderboardEntryData data = LeaderboardEntryData::simulated(9, 500, "Ada");
    for (const int tier : {0, 1, 2, 3, 4, 5}) {
        const auto row = LeaderboardItem::initWithPlayerData(data, false);
        row->setCurrentTier(tier, 3);
        std::vector<const engine::TextField*> texts;
        collectTexts(*row, texts);
        ASSERT_GE(texts.size(), 3u) << "rank, name and amount";
        const std::uint32_t plate = LeaderboardItem::styleFor(tier).background;
        for (const auto* text : texts) {
            for (const std::uint32_t fill : kPlateFill) {
                EXPECT_GE(contrast(text->color(), tinted(fill, plate)), 4.5)
                    << "tier " << tier << ", \"" << text->text() << "\" colour " << std::hex << text->color();
            }
        }
        row->destroy();
    }
}

}  // namespace
