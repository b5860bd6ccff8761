#include <gtest/gtest.h>

#include <cstdint>

#include "widgets/ReadableColor.h"

namespace {

using ReadableColor::contrast;
using ReadableColor::darkenedAgainst;

TEST(ReadableColorTest, AColourThatReadsStaysAndOneThatDoesNotDarkensUntilItReadsKeepingItsHue) {
    struct Case {
        std::uint32_t color;
        std::uint32_t other;
        bool keeps;
    };
    const Case cases[] = {
        {0xC0392B, 0xFFFFFF, true},                     // a dark red already carries white
        {0xAA5500, ReadableColor::kDialogFace, true},   // brown on the cream face
        {0xF39C12, 0xFFFFFF, false},                    // orange behind white captions
        {0xFDCB6E, 0xFFFFFF, false},                    // pale yellow
        {0xE17055, ReadableColor::kDialogFace, false},  // salmon text on cream
        {0xFFFFFF, 0xFFFFFF, false},                    // white on white ends grey
        {0xFF000000 | 0x2C3E50, 0xFFFFFF, true},        // an alpha byte is no colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        const std::uint32_t made = darkenedAgainst(c.color, c.other);
        EXPECT_GE(contrast(made, c.other), ReadableColor::kReadableContrast);
        EXPECT_EQ(made == (c.color & 0xFFFFFF), c.keeps);
        // The channels keep their order: an orange stays an orange, only darker.
        const auto r = (made >> 16) & 0xFF, g = (made >> 8) & 0xFF, b = made & 0xFF;
        const auto r0 = (c.color >> 16) & 0xFF, g0 = (c.color >> 8) & 0xFF, b0 = c.color & 0xFF;
        EXPECT_EQ(r >= g, r0 >= g0);
        EXPECT_EQ(g >= b, g0 >= b0);
    }
}

}  // namespace
