/*
 * Checks that the text on leaderboard rows stays legible. For tiers 0 to 5 a row is built as the
 * player's own and as a rival's, its text fields are gathered, and each text colour must reach a
 * contrast of 4.5 against both ends of the plate's grey fill after tinting. The player's row is
 * measured against the style's highlight, a rival's against its background.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Leaderboard/LeaderboardEntryData.h"
#include "Leaderboard/LeaderboardItem.h"
#include "engine/text/TextField.h"
#include "support/Contrast.h"
#include "support/GameTest.h"

namespace {

using contrast_check::collectTexts;
using contrast_check::contrast;
using contrast_check::tinted;

using LeaderboardItemContrastTest = GameTest;

// The row plate's fill runs between these two greys before the tier's tint.
constexpr std::uint32_t kPlateFill[] = {0xE9ECF3, 0xFFFFFF};

TEST_F(LeaderboardItemContrastTest, EveryTextOfThePlayersRowReadsOnItsHighlightInEveryTier) {
    const LeaderboardEntryData data = LeaderboardEntryData::simulated(7, 12345, "Returning Player");
    for (const int tier : {0, 1, 2, 3, 4, 5}) {
        const auto row = LeaderboardItem::initWithPlayerData(data, true);
        // The tier is set before the colours are read, so a colour that depends on it is measured
        // as it ends up.
        row->setCurrentTier(tier, 3);
        std::vector<const engine::TextField*> texts;
        collectTexts(*row, texts);
        // Without this guard an empty list would let the loops below check nothing and the test
        // pass.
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
                // std::hex comes after the tier number, so the tier prints in decimal and the
                // colour in hexadecimal.
                EXPECT_GE(contrast(text->color(), tinted(fill, plate)), 4.5)
                    << "tier " << tier << ", \"" << text->text() << "\" colour " << std::hex << text->color();
            }
        }
        row->destroy();
    }
}

}  // namespace
