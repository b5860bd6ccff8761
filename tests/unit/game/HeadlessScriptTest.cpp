/*
 * Feeds script texts to HeadlessScript::parse and checks the list of steps that comes back, or the
 * HeadlessScriptError that stops it. One HeadlessStep type serves all kinds of step, so each test
 * reads just the fields its kind fills: a name or text goes in file, a number in state, machineId
 * or the coordinates, a named thing in target. The tests share no state. One of them also holds
 * the dialog previews, the parser's own error text and the README to the same set of names.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "HeadlessScript.h"
#include "dialogs/DialogPreview.h"

namespace {

TEST(HeadlessScriptTest, ReadsEveryStep) {
    const auto script = HeadlessScript::parse(
        "# boot to the lobby\n"
        "wait 2.5\n"
        "\n"
        "tap 284 160\n"
        "drag 10 20 30 40\n"
        "screenshot out/lobby.png\n"
        "expect-state 1\n"
        "show-dialog error 9001\n"
        "show-dialog facebook-connecting\n"
        "quit\n"
        "pinch 240 160 0.5\n");
    const auto& steps = script.steps();
    // Eleven lines give nine steps, because the comment and the blank line make none. The pinch
    // after quit is still parsed.
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[0].kind, HeadlessStep::Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 2.5);
    EXPECT_EQ(steps[1].kind, HeadlessStep::Kind::Tap);
    EXPECT_FLOAT_EQ(steps[1].y1, 160);
    EXPECT_FLOAT_EQ(steps[2].x2, 30);
    EXPECT_EQ(steps[3].file, "out/lobby.png");
    EXPECT_EQ(steps[4].state, 1);
    EXPECT_EQ(steps[5].kind, HeadlessStep::Kind::ShowDialog);
    // A dialog step carries the dialog's name in file and its error code in state.
    EXPECT_EQ(steps[5].file, "error");
    EXPECT_EQ(steps[5].state, 9001);
    EXPECT_EQ(steps[6].file, "facebook-connecting");
    EXPECT_EQ(steps[7].kind, HeadlessStep::Kind::Quit);
    EXPECT_EQ(steps[8].kind, HeadlessStep::Kind::Pinch);
    EXPECT_FLOAT_EQ(steps[8].x1, 240);
    EXPECT_FLOAT_EQ(steps[8].factor, 0.5f);
}

TEST(HeadlessScriptTest, NamesTheLineOfABadStep) {
    // Besides wrong words and wrong argument counts, this holds numbers that read well but do not
    // fit: 1e999 is past a double, 1e300 past an int or a float, and -1e39 past a float, whose
    // limit is about 3.4e38. A pinch factor must be above zero, and 1e6 is too large for one.
    const char* broken[] = {"jump 1",
                            "wait",
                            "wait soon",
                            "wait -1",
                            "tap 1",
                            "expect-state 1.5",
                            "quit now",
                            "wait 1e999",
                            "expect-state 1e300",
                            "tap 1e300 0",
                            "drag 0 0 0 -1e39",
                            "show-dialog",
                            "show-dialog error",
                            "show-dialog error x",
                            "show-dialog loading 3",
                            "show-dialog toast",
                            "pinch 1 2",
                            "pinch 1 2 0",
                            "pinch 1 2 -3",
                            "pinch 1 2 1e6"};
    for (const char* line : broken) {
        try {
            HeadlessScript::parse(std::string("wait 1\n") + line, "boot.txt");
            // Reached only when parse accepted the broken line.
            ADD_FAILURE() << line;
        } catch (const HeadlessScriptError& error) {
            EXPECT_NE(std::string(error.what()).find("boot.txt:2"), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(HeadlessScript::fromFile("/nonexistent/script"), HeadlessScriptError);
}

}  // namespace

namespace {

// A preview a script cannot name, or one the README leaves out, is one nobody finds.
TEST(HeadlessScriptTest, EveryPreviewIsNamedByTheScriptsHelpAndTheReadme) {
    std::ifstream file(VANTORRA_SOURCE_DIR "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A stream that failed to open reads as empty text, so this stops the test before each name is
    // reported as left out.
    ASSERT_FALSE(readme.empty());
    std::string help;
    try {
        // No preview is called toast, so the parser refuses the step, and its message is the help
        // that must list the names.
        HeadlessScript::parse("show-dialog toast", "help.txt");
    } catch (const HeadlessScriptError& error) {
        help = error.what();
    }
    for (const std::string_view name : DialogPreview::names()) {
        // The error dialog is refused without a code, so it alone gets a number here.
        const std::string line = "show-dialog " + std::string(name) + (name == "error" ? " 101" : "");
        EXPECT_NO_THROW(HeadlessScript::parse(line, "look.txt")) << line;
        // The space in front keeps a name from being found as the tail of a longer hyphenated one.
        EXPECT_NE(help.find(" " + std::string(name)), std::string::npos) << name;
        // Only the opening backtick is looked for, so the README may put an argument after the
        // name inside the same code span.
        EXPECT_NE(readme.find("`" + std::string(name)), std::string::npos) << name << " is not in the README";
    }
}

TEST(HeadlessScriptTest, TypingKeepsTheLineAsWrittenAndKeysAreNamed) {
    const auto script = HeadlessScript::parse("type Tess  Tester \u00c9\nkey enter\nkey backspace\n");
    const auto& steps = script.steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, HeadlessStep::Kind::Type);
    // The text is not split into words: both spaces between the names and the accented letter must
    // come through.
    EXPECT_EQ(steps[0].file, "Tess  Tester \u00c9");
    EXPECT_EQ(steps[1].kind, HeadlessStep::Kind::Key);
    EXPECT_EQ(steps[1].file, "enter");
    EXPECT_EQ(steps[2].file, "backspace");
    for (const char* bad : {"type", "key escape", "key"}) {
        EXPECT_THROW(HeadlessScript::parse(bad), HeadlessScriptError) << bad;
    }
}

TEST(HeadlessScriptTest, AMachineIsTappedByItsId) {
    // The list is copied out, since the parsed script is a temporary that ends with this
    // statement.
    const auto steps = HeadlessScript::parse("tap-machine 7\n").steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, HeadlessStep::Kind::TapMachine);
    EXPECT_EQ(steps[0].machineId, 7);
    for (const char* line : {"tap-machine", "tap-machine 1.5", "tap-machine 1 2", "tap-machine one"}) {
        EXPECT_THROW(HeadlessScript::parse(line), HeadlessScriptError) << line;
    }
}

TEST(HeadlessScriptTest, TapOnNamesAThingOfTheMachineNotAPixel) {
    const auto steps = HeadlessScript::parse(
                           "tap-on home\ntap-on objectives-close\ntap-on chest-12\ntap-on "
                           "results-close\ntap-on retry\ntap-on level-up-close\n")
                           .steps();
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, HeadlessStep::Kind::TapOn);
    EXPECT_EQ(steps[0].target.kind, TapTarget::Kind::Home);
    EXPECT_EQ(steps[1].target.kind, TapTarget::Kind::ObjectivesClose);
    EXPECT_EQ(steps[2].target.kind, TapTarget::Kind::Chest);
    // The number behind the dash lands in target.chest, and the cards and shells below use the
    // same field.
    EXPECT_EQ(steps[2].target.chest, 12);
    EXPECT_EQ(steps[3].target.kind, TapTarget::Kind::ResultsClose);
    EXPECT_EQ(steps[4].target.kind, TapTarget::Kind::Retry);
    EXPECT_EQ(steps[5].target.kind, TapTarget::Kind::LevelUpClose);
    const auto pieces =
        HeadlessScript::parse("tap-on card-3\ntap-on shell-2\ntap-on shell-start\ntap-on wheel-spin\n")
            .steps();
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].target.kind, TapTarget::Kind::Card);
    EXPECT_EQ(pieces[0].target.chest, 3);
    EXPECT_EQ(pieces[1].target.kind, TapTarget::Kind::Shell);
    EXPECT_EQ(pieces[1].target.chest, 2);
    EXPECT_EQ(pieces[2].target.kind, TapTarget::Kind::ShellStart);
    EXPECT_EQ(pieces[3].target.kind, TapTarget::Kind::WheelSpin);
    // Numbers start at 1 and must fill the rest of the word, so 0, 2x and -1 are refused, and so
    // is 99999999999, which is past a 32-bit int. log-balance is here because it takes no
    // argument.
    for (const char* line : {"tap-on card-0", "tap-on shell-", "tap-on", "tap-on door", "tap-on chest-",
                             "tap-on chest-0", "tap-on chest-2x", "tap-on chest--1",
                             "tap-on chest-99999999999", "tap-on home home", "log-balance 5"}) {
        EXPECT_THROW(HeadlessScript::parse(line), HeadlessScriptError) << line;
    }
}

TEST(HeadlessScriptTest, AControlStepNamesOnePlainPathAndItsFields) {
    const auto steps = HeadlessScript::parse(
                           "control next-spin wheels=[102,108,103] minigame_type=1 empty=\ncontrol reset\n")
                           .steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, HeadlessStep::Kind::Control);
    EXPECT_EQ(steps[0].file, "next-spin");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"wheels", "[102,108,103]"}, {"minigame_type", "1"}, {"empty", ""}};
    // Fields keep the order they were written in. A value may hold brackets and commas, and may be
    // empty as long as the equals sign is there.
    EXPECT_EQ(steps[0].fields, fields);
    EXPECT_TRUE(steps[1].fields.empty());
    // The path cannot leave the control routes, and every field has a name.
    for (const char* line : {"control", "control ../api/LOAD_LOBBY", "control next/spin", "control Reset",
                             "control fault mode", "control fault =1", "control fault Mode=hang"}) {
        // Capitals are refused as well, both in the path (Reset) and in a field name (Mode).
        EXPECT_THROW(HeadlessScript::parse(line), HeadlessScriptError) << line;
    }
}

}  // namespace
