#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A list of steps that drives a headless run, one per line:
//   wait SECONDS          let virtual time pass
//   tap X Y               a touch down and up at a point of the design stage
//   drag X1 Y1 X2 Y2      a touch that moves from one point to another
//   pinch X Y FACTOR      two fingers about a point spreading (FACTOR above 1) or closing, as the
//                         mouse wheel does
//   screenshot FILE       write the current frame as PNG
//   expect-state N        fail unless game state N is current
//   show-dialog NAME [N]  put a dialog or a developer's look at a screen on the modal layer, by one
//                         of `DialogPreview::names()` (error N takes the code), to look at it with
//                         the next screenshot
//   tap-machine ID        tap the lobby's machine of that id once the tower shows it, takes
//                         touches and nothing covers the machine (waiting until then): right after
//                         the start that is the first frame the tower takes touches, before a
//                         lobby dialog such as the daily bonus shows over it
//   tap-builder           tap the button the builder on the tower offers (the introduction's
//                         "Sure!", "Next", "Bring it!"), waiting until he offers one
//   spin                  tap the spin button once the machine accepts a spin (waiting until it does,
//                         and closing an objectives or level-up dialog that holds the machine meanwhile)
//   expect-balance N      fail unless the balance shown, once its coins and roll-up are done, is N
//   log-balance           write "balance shown: N" to the log once the balance has settled
//   control PATH [NAME=VALUE]...
//                         post the fields to the development server's /control/PATH (its root
//                         from the DEVSERVER_CONTROL_ROOT setting, this machine only) and wait
//                         for its answer: `control next-spin wheels=[...] minigame_type=1`
//   tap-on TARGET         tap a named thing of the machine once it is on screen and at rest (waiting
//                         until it is, as spin does): home (of an idle machine), objectives-close,
//                         level-up-close, chest-N, retry (a minigame's failed submission),
//                         results-close
//   type TEXT             type the rest of the line into the focused text input
//   key enter|backspace   press that key in the focused text input
//   quit                  end the run (also the end of the script)
// Blank lines and lines starting with '#' are skipped.
// What `tap-on` names: a thing of the open machine that a script cannot place by its pixels.
struct TapTarget {
    enum class Kind {
        Home,
        ObjectivesClose,
        LevelUpClose,
        ResultsClose,
        Retry,
        Chest,
        Card,
        Shell,
        ShellStart,
        WheelSpin
    };
    Kind kind = Kind::Home;
    int chest = 0;  // from 1, in the game's order of its chests, cards or shells

    // None for a name that is not a target.
    static std::optional<TapTarget> named(std::string_view name);
};

struct HeadlessStep {
    enum class Kind {
        Wait,
        Tap,
        Drag,
        Pinch,
        Screenshot,
        ExpectState,
        ShowDialog,
        TapMachine,
        TapBuilder,
        Spin,
        TapOn,
        ExpectBalance,
        LogBalance,
        Control,
        Type,
        Key,
        Quit
    };
    Kind kind = Kind::Quit;
    double seconds = 0.0;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    float factor = 1.0f;  // a pinch's spread
    int state = 0;        // the state to expect, or the error dialog's code
    std::int64_t balance = 0;
    int machineId = 0;
    // The screenshot's file, the dialog's name, the control path, the typed text or the key.
    std::string file;
    std::vector<std::pair<std::string, std::string>> fields;  // a control step's form
    TapTarget target;
};

class HeadlessScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessScript {
public:
    // Throws HeadlessScriptError naming the line of the first step it cannot read.
    static HeadlessScript parse(std::string_view text, std::string_view source = "script");
    static HeadlessScript fromFile(const std::string& path);

    const std::vector<HeadlessStep>& steps() const { return steps_; }

private:
    std::vector<HeadlessStep> steps_;
};
