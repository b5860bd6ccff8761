/*
 * Checks how JSON values are turned into text, following JavaScript's string conversion. Numbers
 * take the shortest digits that read back to the same double; lists are joined with commas and
 * objects lose their contents.
 */
#include "ProtocolText.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The notation changes with size: 1e20 is written out in full and 1e21 gets an exponent, while
// 0.000001 stays decimal and 1e-7 does not. Negative zero loses its sign.
TEST(ProtocolTextTest, NumbersUseTheShortestTextThatReadsBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {104, "104"},
        {0, "0"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1234.5678, "1234.5678"},
        {9999.999999999998, "9999.999999999998"},
        {1e20, "100000000000000000000"},
        {123456789012345678901.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {1.5e-6, "0.0000015"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::nan(""), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProtocolText::number(c.value), c.text) << c.text;
    }
}

// The largest unsigned 64-bit number goes through a double, so its last digits become zeros:
// 18446744073709552000. Null is "null" by itself but empty inside a list, and nested lists are
// flattened by the joining: [2, [3, true]] gives "2,3,true".
TEST(ProtocolTextTest, ValuesOfEveryJsonKind) {
    const struct {
        json value;
        const char* text;
    } cases[] = {
        {"a&b=c d", "a&b=c d"},
        {"", ""},
        {7, "7"},
        {json(std::uint64_t{18446744073709551615ull}), "18446744073709552000"},
        {2.0, "2"},
        {true, "true"},
        {false, "false"},
        {nullptr, "null"},
        {json::array({1, 2, 3}), "1,2,3"},
        {json::array(), ""},
        {json::parse(R"([1, null, "x", {"a": 1}, [2, [3, true]]])"), "1,,x,[object Object],2,3,true"},
        {json::object({{"a", 1}}), "[object Object]"},
        {json::object(), "[object Object]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProtocolText::of(c.value), c.text) << c.value.dump();
    }
}

}  // namespace
