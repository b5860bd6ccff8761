/*
 * Checks that parseLaunchOptions picks out the flags it knows, hands back the others in order and
 * throws on values it cannot use.
 */
#include <gtest/gtest.h>

#include "engine/runtime/LaunchOptions.h"

namespace engine {
namespace {

TEST(LaunchOptionsTest, ReadsTheRuntimeFlagsAndLeavesTheRestToTheGame) {
    // A value may follow its flag as the next argument or after an equals sign, and the flags may
    // come mixed with those of the game.
    const LaunchOptions options = parseLaunchOptions({"--storage", "/tmp/x", "--headless", "--screenshot",
                                                      "out.png", "--after=2.5", "--window", "1024x768"});
    EXPECT_TRUE(options.headless);
    EXPECT_FALSE(options.help);
    EXPECT_EQ(options.screenshotPath, "out.png");
    EXPECT_EQ(options.afterSeconds, 2.5);
    EXPECT_EQ(options.windowWidth, 1024);
    EXPECT_EQ(options.windowHeight, 768);
    EXPECT_EQ(options.unclaimed, (std::vector<std::string>{"--storage", "/tmp/x"}));

    const LaunchOptions defaults = parseLaunchOptions({});
    EXPECT_FALSE(defaults.headless);
    EXPECT_FALSE(defaults.screenshotPath);
    EXPECT_FALSE(defaults.windowWidth);
    EXPECT_TRUE(parseLaunchOptions({"--help"}).help);
}

TEST(LaunchOptionsTest, RejectsMissingAndMalformedValues) {
    // Among the refusals are a flag at the end with no value, an empty value after the equals
    // sign, a zero or fractional size and a width of 99999.
    const std::vector<std::vector<std::string>> cases = {
        {"--after"},           {"--after", "soon"},       {"--after", "-1"},     {"--screenshot"},
        {"--screenshot="},     {"--window", "960"},       {"--window", "0x540"}, {"--window", "960x"},
        {"--window", "9.5x4"}, {"--window", "99999x540"}, {"--window", "axb"},
    };
    for (const auto& arguments : cases) {
        EXPECT_THROW(parseLaunchOptions(arguments), LaunchOptionsError) << arguments.back();
    }
}

}  // namespace
}  // namespace engine
