/*
 * Checks that settings from a file, the environment and the command line merge into one set of
 * named values, that typed getters convert them, and that bad input is refused without showing its
 * value. Sources go through Settings::load, or straight through fromFile, fromJson and
 * fromJsonText, and the result is read back with getters. Failures to load surface as
 * SettingsError, while mismatches and unknown names are only logged, so those tests put a
 * LogCapture in place before the calls they watch.
 */
#include <gtest/gtest.h>

#include "../storage/TemporaryFolder.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

// A to D each add one more source, in the order defaults, --settings file, environment, --set, so
// the winning value names the source it came from: D is set in all four and ends as "flag", C
// stops at "env".
TEST(SettingsTest, LaterSourcesOverrideEarlierOnes) {
    testing::TemporaryFolder folder;
    const auto defaults = folder / "settings.json";
    const auto extra = folder / "extra.json";
    ASSERT_TRUE(FileSystem::write(defaults, R"({"A": "default", "B": "default", "C": "default",
                                                "D": "default", "E": "default"})")
                    .ok());
    ASSERT_TRUE(FileSystem::write(extra, R"({"B": "file", "C": "file", "D": "file"})").ok());
    // The array ends with nullptr because no length is passed. VANTORRA_=odd leaves an empty name
    // once the prefix is cut off and must not become a setting; OTHER_E lacks the prefix, so E
    // keeps its default.
    const char* environment[] = {"HOME=/nowhere", "VANTORRA_C=env",  "VANTORRA_D=env",
                                 "VANTORRA_=odd", "OTHER_E=ignored", nullptr};
    // Options come both as two arguments and joined by an equals sign; --storage is read back as
    // STORAGE_FOLDER.
    const std::vector<std::string> arguments{"--headless", "--settings", extra.string(),
                                             "--set",      "D=flag",     "--storage=/tmp/store"};

    const auto settings = Settings::load(arguments, defaults, "VANTORRA_", environment);
    EXPECT_EQ(settings.text("A"), "default");
    EXPECT_EQ(settings.text("B"), "file");
    EXPECT_EQ(settings.text("C"), "env");
    EXPECT_EQ(settings.text("D"), "flag");
    EXPECT_EQ(settings.text("E"), "default");
    EXPECT_EQ(settings.text("STORAGE_FOLDER"), "/tmp/store");
    EXPECT_FALSE(settings.has(""));
}

TEST(SettingsTest, OnlyVariablesWithTheProgramsOwnPrefixAreSettings) {
    const char* environment[] = {"VANTORRA_A=game", "DEMO_A=demo", "DEMO_B=demo", nullptr};
    const auto settings = Settings::load({}, {}, "DEMO_", environment);
    EXPECT_EQ(settings.text("A"), "demo");
    EXPECT_EQ(settings.text("B"), "demo");
    // The count shows that VANTORRA_A was left out altogether, not stored under some other name.
    EXPECT_EQ(settings.values().size(), 2u);
}

TEST(SettingsTest, TypedGettersReadJsonAndTextAndFallBackOnMismatch) {
    auto settings = Settings::fromJson(nlohmann::json::parse(R"({
        "PORT": 8787, "PORT_TEXT": " 8787 ", "RATIO": 0.5, "RATIO_TEXT": "2.5", "ON": true, "ON_TEXT": "Yes",
        "OFF_TEXT": "0", "DEVELOPERS": ["1", 2], "LIST_TEXT": "a, b,,c", "SALT": "qk7vbnt", "NOTHING": null
    })"));
    LogCapture log;
    EXPECT_EQ(settings.integer("PORT", 1), 8787);
    EXPECT_EQ(settings.integer("PORT_TEXT", 1), 8787);
    // Text that is no number yields the fallback, just as a missing name and a JSON null do below.
    EXPECT_EQ(settings.integer("SALT", 1), 1);
    EXPECT_EQ(settings.integer("MISSING", 7), 7);
    EXPECT_EQ(settings.integer("NOTHING", 7), 7);
    EXPECT_DOUBLE_EQ(settings.real("RATIO"), 0.5);
    EXPECT_DOUBLE_EQ(settings.real("RATIO_TEXT"), 2.5);
    EXPECT_DOUBLE_EQ(settings.real("PORT"), 8787.0);
    EXPECT_TRUE(settings.flag("ON"));
    EXPECT_TRUE(settings.flag("ON_TEXT"));
    // The fallback is the opposite of the expected result, so false can only come from the text
    // "0".
    EXPECT_FALSE(settings.flag("OFF_TEXT", true));
    EXPECT_TRUE(settings.flag("SALT", true));
    EXPECT_EQ(settings.text("PORT"), "8787");
    EXPECT_EQ(settings.text("MISSING", "fallback"), "fallback");
    EXPECT_EQ(settings.textList("DEVELOPERS"), (std::vector<std::string>{"1", "2"}));
    // Splitting at commas trims the spaces and drops the empty piece between the two adjacent
    // commas, so four pieces become three.
    EXPECT_EQ(settings.textList("LIST_TEXT"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(settings.textList("MISSING").empty());
    EXPECT_TRUE(log.contains("SALT")) << "a value of the wrong type is warned about";

    settings.set("PORT", "9000");
    EXPECT_EQ(settings.integer("PORT"), 9000);
}

TEST(SettingsTest, MalformedFileNamesTheFileAndLine) {
    testing::TemporaryFolder folder;
    const auto file = folder / "broken.json";
    ASSERT_TRUE(FileSystem::write(file, "{\n  \"A\": 1,\n  \"B\": tru\n}\n").ok());
    try {
        Settings::fromFile(file);
        FAIL() << "a malformed file must not load";
    } catch (const SettingsError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(file.string() + ":3:"), std::string::npos) << what;
    }
}

TEST(SettingsTest, EveryParseFailureNamesItsPlaceAndNoValue) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"PORT\": 1e999\n}", "s.json:2:11: number out of range"},
        {"{\"A\": -1e999}", "s.json:1:7: number out of range"},
        {"{\n\"SENDING_SALT\": \"qk7v\nbnt\"}",
         "s.json:2:22: syntax error while parsing value - invalid string: "
         "control character U+000A (LF) must be escaped to \\u000A or \\n"},
        {"{\"A\": tru}", "s.json:1:10: syntax error while parsing value - invalid literal"},
    };
    for (const auto& testCase : cases) {
        try {
            Settings::fromJsonText(testCase.text, "s.json");
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << testCase.text << " must not load";
        } catch (const SettingsError& error) {
            EXPECT_EQ(std::string(error.what()), testCase.expected);
            EXPECT_EQ(std::string(error.what()).find("qk7v"), std::string::npos);
        }
    }
}

TEST(SettingsTest, StartUpErrorsAreSettingsErrors) {
    testing::TemporaryFolder folder;
    const auto list = folder / "list.json";
    ASSERT_TRUE(FileSystem::write(list, "[1, 2]").ok());
    const char* environment[] = {nullptr};
    // In order: a file that is not there, JSON that is not an object, an option without its value,
    // an assignment without an equals sign, and one with an empty name.
    const std::vector<std::vector<std::string>> bad = {
        {"--settings", (folder / "missing.json").string()},
        {"--settings", list.string()},
        {"--settings"},
        {"--set", "NO_EQUALS"},
        {"--set", "=value"},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(Settings::load(arguments, {}, "VANTORRA_", environment), SettingsError) << arguments[0];
    }
    EXPECT_THROW(Settings::fromJsonText("", "empty.json"), SettingsError);
}

TEST(SettingsTest, UnknownNamesAreWarnedAbout) {
    const auto settings = Settings::fromJson({{"SENDING_SALT", "x"}, {"SENDNG_SALT", "typo"}});
    LogCapture log;
    // The list holds the known names and the result counts stored names outside it. RECEIVING_SALT
    // is known but not set, which is no reason for a warning.
    EXPECT_EQ(settings.warnUnknown({"SENDING_SALT", "RECEIVING_SALT"}), 1u);
    EXPECT_TRUE(log.contains("SENDNG_SALT"));
    EXPECT_FALSE(log.contains("typo")) << "values are not logged";
}

TEST(SettingsTest, ShippedDevelopmentSettingsLoad) {
    const auto settings = Settings::fromFile(VANTORRA_SOURCE_DIR "/config/dev.json");
    EXPECT_EQ(settings.text("SENDING_SALT").size(), 7u);
    EXPECT_EQ(settings.integer("DEVSERVER_PORT"), 8787);
    EXPECT_EQ(settings.textList("DEVELOPERS").size(), 3u);
}

}  // namespace
}  // namespace engine
