/*
 * Checks that safeJoin accepts plain relative paths and gives an empty result for names that could
 * leave the folder, and that isPlainName accepts a single component only. No file is touched: the
 * decision rests on the text of the name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/SafePath.h"

namespace engine {
namespace {

TEST(SafePathTest, RefusesEveryNameThatCouldLeaveTheFolder) {
    // Refusal does not depend on where a path ends up: "a/.." leads back to the folder itself and
    // is still refused. Empty components, backslashes and control characters, 0x7f included, are
    // refused too.
    const std::string hostile[] = {
        "",          "/etc/passwd", "..",       ".",     "../x",
        "a/../../x", "a/..",        "./a",      "a/./b", "a//b",
        "a/",        "/",           "a\\..\\b", "..\\x", std::string("a\0b", 3),
        "a\nb",      "a\x7f",       "a/\x01",
    };
    for (const auto& name : hostile) {
        EXPECT_FALSE(safeJoin("/data/cache", name)) << "accepted: " << name;
    }
}

TEST(SafePathTest, JoinsPlainRelativeNames) {
    struct Case {
        const char* relative;
        const char* joined;
    };
    // Only components that are exactly one or two dots are special, so "..." and "..a" are
    // ordinary names. Bytes above 0x7f pass unchanged, which keeps UTF-8 names whole.
    const Case cases[] = {
        {"machine_12.png", "/data/cache/machine_12.png"},
        {"machines/12/reel.mp3", "/data/cache/machines/12/reel.mp3"},
        {"...", "/data/cache/..."},
        {"..a", "/data/cache/..a"},
        {"d\xC3\xA9j\xC3\xA0 vu", "/data/cache/d\xC3\xA9j\xC3\xA0 vu"},
    };
    for (const auto& c : cases) {
        const auto joined = safeJoin("/data/cache", c.relative);
        ASSERT_TRUE(joined) << c.relative;
        EXPECT_EQ(joined->string(), c.joined);
    }
}

TEST(SafePathTest, PlainNameIsOneComponent) {
    EXPECT_TRUE(isPlainName("10000000000000001"));
    EXPECT_TRUE(isPlainName("win1.mp3"));
    EXPECT_FALSE(isPlainName("a/b"));
    EXPECT_FALSE(isPlainName(".."));
    EXPECT_FALSE(isPlainName(""));
}

}  // namespace
}  // namespace engine
