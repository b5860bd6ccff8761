/*
 * Checks how fields are read from a server reply whose values may be missing, null or of the wrong
 * kind. Each test wraps a value under one key and reads it through an accessor of ReplyReader. The
 * accessors differ in how they report trouble: integers fall back to 0, reals and optional texts
 * to none, flags to false, objects and lists to empty ones. Choosing an accessor therefore also
 * decides whether a caller can tell "absent" from "zero".
 */
#include "ReplyReader.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// One reply holding a value of every kind under the key "v"; "missing" is the absent case.
json holding(json value) {
    return json{{"v", std::move(value)}};
}

// A text must be a number as a whole: "1e3" gives 1000 and " 42 " gives 42, but "12abc" gives 0,
// not 12. Numbers too large are held at the limits of the type, while the text "1e400", which no
// double can hold, counts as no number.
TEST(ReplyReaderTest, IntegerCutsTheFractionAndGivesZeroForNonNumbers) {
    const struct {
        json value;
        std::int64_t expected;
    } cases[] = {
        {12, 12},
        {12.7, 12},
        {-12.7, -12},
        {"12.7", 12},
        {" 42 ", 42},
        {"-3", -3},
        {"1e3", 1000},
        {".5", 0},
        {"12abc", 0},
        {"0x1A", 0},
        {"inf", 0},
        {"nan", 0},
        {"", 0},
        {"-", 0},
        {"1e", 0},
        {true, 0},
        {nullptr, 0},
        {json::array({5}), 0},
        {json::object(), 0},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
        {"1e400", 0},
        {json(std::uint64_t{18446744073709551615ull}), std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplyReader(holding(c.value)).integer("v"), c.expected) << c.value.dump();
    }
    EXPECT_EQ(ReplyReader(holding(1)).integer("missing"), 0);
}

// 4294967301 is 2^32 + 5, so plain narrowing to 32 bits would give 5, a believable but wrong
// value; the reader gives the largest int instead. An id is not held at a limit, since that could
// name another record: it is refused with none.
TEST(ReplyReaderTest, NarrowFieldsSaturateAndIdsOutOfRangeAreRefused) {
    const struct {
        json value;
        int asInt;
        std::optional<std::int64_t> asId;
    } cases[] = {
        {4294967301, std::numeric_limits<int>::max(), 4294967301},
        {-4294967301, std::numeric_limits<int>::min(), std::nullopt},
        {1e308, std::numeric_limits<int>::max(), std::nullopt},
        {-1e308, std::numeric_limits<int>::min(), std::nullopt},
        {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<int>::max(), std::nullopt},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max(),
         std::numeric_limits<std::int64_t>::max()},
        {"9007199254740993", std::numeric_limits<int>::max(), 9007199254740992},
        {-0.5, 0, std::nullopt},
        {12.9, 12, 12},
        {"soon", 0, 0},
        {nullptr, 0, 0},
    };
    for (const auto& testCase : cases) {
        const json reply = holding(testCase.value);
        const ReplyReader reader(reply);
        // The text "9007199254740993" is 2^53 + 1 and passes through a double, so the id loses its
        // last unit and ends in 2. A JSON integer such as the 64-bit maximum is kept exactly.
        EXPECT_EQ(reader.integer<int>("v"), testCase.asInt) << testCase.value;
        // For -0.5 the id is refused although cutting the fraction would give 0, so the sign
        // counts before the cut. A value that is no number gives id 0 rather than none.
        EXPECT_EQ(reader.id("v"), testCase.asId) << testCase.value;
    }
    const json empty = json::object();
    EXPECT_EQ(ReplyReader(empty).id("missing"), 0);
}

// The pointer tells merely that something other than null is there. The number 5 also gives one,
// so a caller still has to check the kind.
TEST(ReplyReaderTest, RecordTakesNullAsAbsent) {
    const json reply = {{"none", nullptr}, {"some", json::object()}, {"odd", 5}};
    const ReplyReader reader(reply);
    EXPECT_EQ(reader.record("none"), nullptr);
    EXPECT_EQ(reader.record("missing"), nullptr);
    EXPECT_NE(reader.record("some"), nullptr);
    EXPECT_NE(reader.record("odd"), nullptr);
}

// Unlike the integer accessor, this one keeps "no number" apart from 0 by returning none.
TEST(ReplyReaderTest, RealReadsNumbersAndNumericTextsOnly) {
    EXPECT_EQ(ReplyReader(holding(1500.5)).real("v"), 1500.5);
    EXPECT_EQ(ReplyReader(holding("0.25")).real("v"), 0.25);
    EXPECT_EQ(ReplyReader(holding("abc")).real("v"), std::nullopt);
    EXPECT_EQ(ReplyReader(holding(nullptr)).real("v"), std::nullopt);
    EXPECT_EQ(ReplyReader(holding(1)).real("missing"), std::nullopt);
}

// JavaScript's truth rules apply: the texts "0" and "false" are true because they are not empty,
// and so are an empty list and an empty object.
TEST(ReplyReaderTest, FlagIsTrueUnlessFalsy) {
    const struct {
        json value;
        bool expected;
    } cases[] = {
        {true, true},     {false, false},        {1, true},
        {0, false},       {0.0, false},          {-1, true},
        {"0", true},      {"", false},           {"false", true},
        {nullptr, false}, {json::array(), true}, {json::object(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplyReader(holding(c.value)).flag("v"), c.expected) << c.value.dump();
    }
    EXPECT_FALSE(ReplyReader(holding(true)).flag("missing"));
}

// The plain text accessor gives a word even for nothing, "null" or "undefined", so a caller who
// must notice a missing value needs the optional one.
TEST(ReplyReaderTest, TextAndTextOrNone) {
    EXPECT_EQ(ReplyReader(holding("Ann")).text("v"), "Ann");
    EXPECT_EQ(ReplyReader(holding(15)).text("v"), "15");
    EXPECT_EQ(ReplyReader(holding(nullptr)).text("v"), "null");
    EXPECT_EQ(ReplyReader(holding(1)).text("missing"), "undefined");

    EXPECT_EQ(ReplyReader(holding("Ann")).textOrNone("v"), "Ann");
    EXPECT_EQ(ReplyReader(holding(2.5)).textOrNone("v"), "2.5");
    EXPECT_EQ(ReplyReader(holding(nullptr)).textOrNone("v"), std::nullopt);
    EXPECT_EQ(ReplyReader(holding(1)).textOrNone("missing"), std::nullopt);
}

// Lookups can be chained without checks, since a missing or mistyped object acts as one without
// fields: its integers read 0 and its texts "undefined".
TEST(ReplyReaderTest, AbsentOrMistypedObjectsAndListsReadAsEmpty) {
    const auto reply = json::parse(R"({"tiers": {"t1_size": 4}, "ranks": [1, 2], "odd": 3})");
    const ReplyReader reader(reply);
    EXPECT_EQ(reader.object("tiers").integer("t1_size"), 4);
    EXPECT_EQ(reader.object("missing").integer("t1_size"), 0);
    EXPECT_EQ(reader.object("odd").text("x"), "undefined");
    EXPECT_EQ(reader.list("ranks").size(), 2u);
    EXPECT_TRUE(reader.list("missing").empty());
    EXPECT_TRUE(reader.list("tiers").empty());
    EXPECT_TRUE(reader.asIs("missing").is_null());
    // A reply that is a list has no named fields, and "0" is not taken as an index into it.
    EXPECT_EQ(ReplyReader(json::array({1})).integer("0"), 0);
}

}  // namespace
