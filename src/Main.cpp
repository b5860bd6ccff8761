/*
 * Takes the program from its command line to a running game, and plays a script on it when one is
 * given. Main::run() reads flags and settings, builds the engine's parts as locals, installs them
 * as shared services and starts the game; later parts borrow earlier ones, so the order of the
 * declarations matters. Script steps then act through a simulated finger, and the helpers below
 * run() advance the app frame by frame until what they wait for appears. The result is the exit
 * code: 0, 1 for a failure or 2 for a wrong command line.
 */
#include "Main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "Database.h"
#include "Game.h"
#include "GameConstants.h"
#include "GameShutdown.h"
#include "HeadlessControl.h"
#include "HeadlessScript.h"
#include "StartupImages.h"
#include "common/GameServices.h"
#include "dialogs/DialogPreview.h"
#include "engine/app/Application.h"
#include "engine/app/ScriptedFinger.h"
#include "engine/audio/AudioDevice.h"
#include "engine/controls/TextInput.h"
#include "engine/ext/social/GraphSocialExtension.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/FileSystem.h"
#include "engine/textures/RootTexture.h"
#include "states/GameStateTable.h"
#include "states/HeadlessPlaySteps.h"
#include "states/LobbyState.h"

namespace {

// The flags the game reads itself; everything else belongs to the runtime or the settings.
struct GameFlags {
    // Stays empty without the flag; if the flag is given twice, the last one counts.
    std::optional<std::string> scriptPath;
    // Arguments not recognised here keep their order and go on to Settings::load().
    std::vector<std::string> rest;
};

GameFlags readGameFlags(const std::vector<std::string>& arguments) {
    GameFlags flags;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--script") {
            // A flag with no value after it is a command-line error, which run() answers with the
            // usage text and exit code 2.
            if (i + 1 >= arguments.size()) {
                throw engine::LaunchOptionsError("--script needs a file");
            }
            // Moving the index on keeps the file name out of `rest`, where it would be read as a
            // setting.
            flags.scriptPath = arguments[++i];
        } else if (arguments[i].rfind("--script=", 0) == 0) {
            // Nine is the length of "--script=", so "--script=a.txt" gives "a.txt".
            flags.scriptPath = arguments[i].substr(9);
        } else {
            flags.rest.push_back(arguments[i]);
        }
    }
    return flags;
}

// A build runs from its build folder, where the asset generator puts the packaged set in "app".
void findPackagedAssets(engine::Settings& settings) {
    // A folder given by the user wins over the search.
    if (settings.has("ASSETS_FOLDER")) {
        return;
    }
    const auto executableFolder = engine::FileSystem::executablePath().parent_path();
    // For a program at /x/build/bin/game this tries /x/build/bin/assets and then /x/build/app. The
    // first that exists is taken; if neither does, the setting stays unset.
    for (const auto& candidate : {executableFolder / "assets", executableFolder.parent_path() / "app"}) {
        if (std::filesystem::is_directory(candidate)) {
            settings.set("ASSETS_FOLDER", candidate.string());
            return;
        }
    }
}

// The simulated store's prices travel with the build, beside its packaged set.
void findStorePrices(engine::Settings& settings) {
    if (settings.has("BILLING_PRICES_FILE")) {
        return;
    }
    const auto executableFolder = engine::FileSystem::executablePath().parent_path();
    // Looks beside the program first and one folder up second, and leaves the setting unset when
    // neither has the file.
    for (const auto& folder : {executableFolder, executableFolder.parent_path()}) {
        if (const auto candidate = folder / "config" / "store-prices.json";
            std::filesystem::is_regular_file(candidate)) {
            settings.set("BILLING_PRICES_FILE", candidate.string());
            return;
        }
    }
}

// Without its endpoints and salts the game could only fail every request; it says which setting
// is missing before a window opens instead.
void refuseMissingSettings(const engine::Settings& settings) {
    const auto missing = GameConstants::missingSettings(settings);
    if (missing.empty()) {
        return;
    }
    std::string names;
    for (const auto& name : missing) {
        // Two missing settings A and B read "the settings A, B"; the first of them also serves as
        // the example in the advice.
        names += (names.empty() ? "" : ", ") + name;
    }
    throw std::runtime_error(
        "cannot start without the setting" + std::string(missing.size() > 1 ? "s " : " ") + names +
        ": give it in a settings file (--settings FILE), as " + Main::identity().settingsPrefix +
        missing.front() + "=VALUE or with --set " + missing.front() + "=VALUE");
}

// A request not done within REQUEST_DEADLINE_SECONDS fails as a lost connection, however slowly
// its bytes still trickle in.
// No one hears a headless run: its device mixes in short buffers, because closing a device waits
// for two of them to drain and a headless run is often a test that starts and ends many times.
engine::AudioDevice::Options audioOptions(bool headless) {
    engine::AudioDevice::Options options;
    if (headless) {
        options.bufferFrames = 256;
    }
    return options;
}

engine::CurlHttpClient::Timeouts requestTimeouts(const engine::Settings& settings) {
    engine::CurlHttpClient::Timeouts timeouts;
    // The client's own limit is the fallback, and a setting of 0 or less leaves it in place.
    if (const auto deadline = settings.integer("REQUEST_DEADLINE_SECONDS", timeouts.whole.count());
        deadline > 0) {
        timeouts.whole = std::chrono::seconds(deadline);
    }
    return timeouts;
}

std::shared_ptr<engine::Texture> startupTexture(engine::Application& app, std::string_view name,
                                                float scale) {
    const auto png = startup_images::find(name);
    // A missing picture is logged and answered with null, so the start goes on without it.
    if (png.empty()) {
        engine::Log::error("Main", "the start-up picture '" + std::string(name) + "' is not in the program");
        return nullptr;
    }
    return engine::RootTexture::fromBytes(app.target().renderer(), png, scale);
}

// Shares an object that something else owns for the whole run.
template <class T>
std::shared_ptr<T> borrowed(T& object) {
    // Sharing ownership with an empty pointer gives a pointer that owns nothing and deletes
    // nothing. The object must therefore outlive every copy, and a weak_ptr made from one counts
    // as expired.
    return std::shared_ptr<T>(std::shared_ptr<T>{}, &object);
}

}  // namespace

Main::Main(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

Main::~Main() = default;

const engine::AppIdentity& Main::identity() {
    // Built at the first call and kept for the whole run, so callers may hold on to the reference.
    static const engine::AppIdentity game{
        .name = "Vantorra", .folderName = "vantorra", .settingsPrefix = "VANTORRA_"};
    return game;
}

std::string Main::helpText() {
    std::string text = "usage: vantorra [options]\n";
    text += engine::LaunchOptions::usage();
    text +=
        "  --script FILE          run a headless script (wait, tap, drag, screenshot, expect-state,\n"
        "                         tap-machine, tap-builder, spin, expect-balance, type, key, quit)\n";
    text += engine::Settings::helpText(identity());
    return text;
}

int Main::run() {
    try {
        // The arguments are sifted in three passes: the runtime takes its own options,
        // readGameFlags() takes the script, and what is left is read as settings.
        const engine::LaunchOptions launch = engine::parseLaunchOptions(arguments_);
        if (launch.help) {
            std::fputs(helpText().c_str(), stdout);
            return 0;
        }
        const GameFlags flags = readGameFlags(launch.unclaimed);
        // A script that cannot run is known before anything starts.
        const std::optional<HeadlessScript> script =
            flags.scriptPath ? std::optional(HeadlessScript::fromFile(*flags.scriptPath)) : std::nullopt;
        auto settings = std::make_shared<engine::Settings>(engine::Settings::load(
            flags.rest, engine::Settings::defaultFile(identity().folderName), identity().settingsPrefix));
        // The two searches come before the check for missing settings and before
        // FileSystem::fromSettings(), so both work with the completed settings.
        findPackagedAssets(*settings);
        findStorePrices(*settings);
        refuseMissingSettings(*settings);
        const engine::FileSystem files = engine::FileSystem::fromSettings(
            *settings, engine::FileSystem::executablePath(), identity().folderName);
        // Only the user may open this folder. It must exist before billing and the credential
        // store below are given paths in it.
        if (const auto status = engine::FileSystem::createFolders(files.storageFolder(), 0700);
            !status.ok()) {
            throw std::runtime_error("cannot use the storage folder: " + status.error);
        }

        engine::ApplicationOptions options;
        options.title = identity().name;
        // A script always runs headless, even without the headless flag.
        options.headless = launch.headless || flags.scriptPath.has_value();
        // The last argument 0 keeps an audio driver already chosen in the environment. This must
        // come before the AudioDevice is made, or the choice comes too late for it.
        if (options.headless) {
            // A headless run has no one to listen; the dummy device keeps sound code on its real path.
            setenv("SDL_AUDIODRIVER", "dummy", 0);
        }
        // A size not given on the command line keeps the default in the options.
        options.windowWidth = launch.windowWidth.value_or(options.windowWidth);
        options.windowHeight = launch.windowHeight.value_or(options.windowHeight);
        // The app is declared before the audio device and the HTTP client because both use its
        // main queue. Locals are destroyed in reverse order, so the queue outlives them.
        engine::Application app(options);
        engine::AudioDevice audio(app.mainQueue(), audioOptions(options.headless));
        engine::CurlHttpClient http(app.mainQueue(), identity().name, requestTimeouts(*settings));

        const engine::StageMetrics& metrics = app.metrics();
        // Without the simulated service this device has no billing: every purchase fails at once.
        auto billing = engine::SimulatedBillingServices::fromSettings(*settings, borrowed(app.juggler()),
                                                                      files.storageFolder(), {});
        // The social extension and the services share this one store. It is moved into the
        // services only after the extension has been built with it; moved earlier, it would be
        // null there.
        auto credentials =
            std::make_shared<engine::FileCredentialStore>(files.storageFolder() / "credentials");
        // Without the Graph stand-in this device has no social network: log-ins end empty.
        auto social =
            engine::GraphSocialExtension::fromSettings(*settings, borrowed(app.juggler()), http, credentials);
        // Several entries are borrowed or plain pointers to locals of this function, so the
        // services are usable only while run() has not returned.
        GameServices::install(
            {.clock = borrowed<const engine::Clock>(app.clock()),
             .juggler = borrowed(app.juggler()),
             .settings = settings,
             .storageFolder = files.storageFolder(),
             .credentials = std::move(credentials),
             .billing = std::move(billing),
             .social = std::move(social),
             // Nobody sits at a headless run: its links are only written down.
             .links = std::make_shared<engine::LinkOpener>(
                 options.headless ? engine::LinkOpener::Mode::Record : engine::LinkOpener::Mode::System),
             .assets = {.renderer = app.target().renderer(),
                        .audio = &audio,
                        .http = &http,
                        .mainQueue = &app.mainQueue(),
                        .fonts = nullptr},
             .applicationFolder = files.applicationFolder(),
             .contentScaleFactor = metrics.contentScaleFactor,
             .stageWidth = static_cast<float>(metrics.designWidth),
             .stageHeight = static_cast<float>(metrics.designHeight)});
        Database::setHttpClient(&http);
        // The services point into this frame: nothing may reach them once it is left, however it is left.
        GameShutdown shutdown;

        // The splash is made with its own scale factor, while the bar pictures use 2 or 1: a
        // content scale of 1.5 takes the plain bar at scale 1.
        const auto splashScale = static_cast<float>(metrics.splashScaleFactor);
        const bool hdBar = metrics.contentScaleFactor >= 2.0;
        auto game = Game::create(GameStateTable::table());
        // Adopted before start(), so an exception thrown there still leaves through a shutdown
        // that knows the game.
        shutdown.adopt(game);
        game->setQuitHandler([&app] { app.requestQuit(); });
        game->setStatsToggle([&app] { app.debugOverlay().toggle(); });
        app.stage()->addChild(game);
        game->start(startupTexture(app, splashScale >= 2 ? "splash_hd" : "splash", splashScale),
                    startupTexture(app, hdBar ? "level_bar_bg_hd" : "level_bar_bg", hdBar ? 2.0f : 1.0f),
                    startupTexture(app, hdBar ? "level_bar_hd" : "level_bar", hdBar ? 2.0f : 1.0f));
        // A scripted run must see replies and loaded pictures where a player would, however fast
        // virtual time runs.
        app.setHeadlessHold([&http, &game] { return http.inFlight() > 0 || game->isLoadingAssets(); });
        // The hooks capture `game` by reference, so the local must stay in place while the app
        // runs. The elapsed time passed to the step is not used here.
        app.setHooks({.step = [&game](double) { game->update(); },
                      .activate = {},
                      .deactivate = [&game] { game->onDeactivate(); }});

        int result = 0;
        // A script comes first, then a fixed running time, then the normal loop. A screenshot
        // asked for alone skips the loop, and the picture is taken without running the app first.
        if (script) {
            result = runScript(app, *game, http, *script);
        } else if (launch.afterSeconds) {
            app.runFor(*launch.afterSeconds);
        } else if (!launch.screenshotPath) {
            app.run();
        }
        // The picture is taken after a failed script too, which can show where it stopped; the
        // exit code is still the script's.
        if (launch.screenshotPath) {
            app.captureFrame().savePng(*launch.screenshotPath);
            engine::Log::debug("Main", "screenshot written to " + *launch.screenshotPath);
        }
        return result;
    } catch (const engine::LaunchOptionsError& error) {
        // A wrong command line gets the usage text and its own exit code, so a caller can tell it
        // from a run that failed.
        std::fprintf(stderr, "vantorra: %s\n%s", error.what(), helpText().c_str());
        return 2;
    } catch (const std::exception& error) {
        engine::Log::error("Main", error.what());
        return 1;
    }
}

namespace {

// Waiting advances the app by this much at a time, so conditions are checked 60 times per virtual
// second.
constexpr double kFrame = 1.0 / 60.0;
// Virtual seconds a play step waits for the machine before the script fails.
constexpr double kSpinWaitSeconds = 120.0;
// Limits are in the app's own time, as counted by runFor(), and not by a wall clock.
constexpr double kBalanceWaitSeconds = 30.0;
constexpr double kMachineWaitSeconds = 60.0;

// Returns the first answer that tests true. `answer` is called once before each frame and may keep
// state between calls, as PointAtRest does; an empty optional means "not yet".
template <class Answer>
auto waitFor(engine::Application& app, double seconds, Answer answer) {
    for (double waited = 0; waited < seconds; waited += kFrame) {
        if (auto found = answer()) {
            return found;
        }
        app.runFor(kFrame);
    }
    // Asks once more so that the outcome of the last frame counts. If it is still not there, the
    // caller gets the empty answer and reports the failure.
    return answer();
}

bool tapMachineWhenShown(engine::Application& app, const Game& game, engine::ScriptedFinger& finger,
                         int machineId) {
    // Kept outside the wait because the failure message needs the last spot: it tells a machine
    // that was there but covered from one that was not found.
    HeadlessPlaySteps::MachineSpot spot;
    // The result of the wait is not used; the lambda leaves the point in `spot`.
    waitFor(app, kMachineWaitSeconds, [&] {
        spot = HeadlessPlaySteps::machineSpot(game, machineId);
        return spot.point;
    });
    if (!spot.point) {
        engine::Log::error("Main", "tap-machine: the lobby showed no " +
                                       std::string(spot.covered ? "uncovered " : "") + "machine " +
                                       std::to_string(machineId) + " within " +
                                       std::to_string(static_cast<int>(kMachineWaitSeconds)) + " s");
        return false;
    }
    finger.tap(spot.point->x, spot.point->y);
    return true;
}

bool tapBuilderWhenShown(engine::Application& app, const Game& game, engine::ScriptedFinger& finger) {
    // Taps the first point offered, without waiting for it to come to rest.
    const auto point =
        waitFor(app, kMachineWaitSeconds, [&game] { return HeadlessPlaySteps::builderButtonTapPoint(game); });
    if (!point) {
        engine::Log::error("Main", "tap-builder: the builder offered no button within " +
                                       std::to_string(static_cast<int>(kMachineWaitSeconds)) + " s");
        return false;
    }
    finger.tap(point->x, point->y);
    return true;
}

// What a finger may tap: a point it has shown in two frames running. A tap on something still
// sliding in would land beside it.
class PointAtRest {
public:
    // With points at x 300, 280 and 280 in three frames, the answers are nothing, nothing and 280.
    // Call it once per frame: a second call within one frame would compare the point with itself
    // and take it for resting.
    std::optional<engine::Point> operator()(std::optional<engine::Point> now) {
        const bool atRest = now && previous_ && *now == *previous_;
        // Stored even when empty, so a target that vanishes for a frame has to rest for two frames
        // again.
        previous_ = now;
        return atRest ? now : std::nullopt;
    }

private:
    std::optional<engine::Point> previous_;
};

// Waits until `where` answers a point at rest. A new star or a won piece opens the objectives
// dialog, a new level the level-up dialog, and each holds the machine until it is closed: while
// waiting for something else, they are closed as a player would, since no script can know which
// spin brings one.
template <class Where>
std::optional<engine::Point> waitForMachine(engine::Application& app, const Game& game,
                                            engine::ScriptedFinger& finger, Where where) {
    // Each target has its own tracker, because a shared one would compare the point of one thing
    // with that of another.
    PointAtRest wanted;
    PointAtRest objectivesClose;
    PointAtRest levelUpClose;
    return waitFor(app, kSpinWaitSeconds, [&]() -> std::optional<engine::Point> {
        // The wanted point goes first: once it is at rest the wait ends, and no dialog is touched.
        if (const auto point = wanted(where())) {
            return point;
        }
        // The level-up dialog is looked at only in frames where the objectives dialog has no
        // resting close button.
        if (const auto close = objectivesClose(
                HeadlessPlaySteps::tapTargetPoint(game, {.kind = TapTarget::Kind::ObjectivesClose}))) {
            engine::Log::debug("Main", "the objectives dialog holds the machine; closing it");
            finger.tap(close->x, close->y);
        } else if (const auto closeLevelUp = levelUpClose(
                       HeadlessPlaySteps::tapTargetPoint(game, {.kind = TapTarget::Kind::LevelUpClose}))) {
            engine::Log::debug("Main", "the level-up dialog holds the machine; closing it");
            finger.tap(closeLevelUp->x, closeLevelUp->y);
        }
        // Closing a dialog does not end the wait or renew its time: the 120 s cover the dialogs as
        // well.
        return std::nullopt;
    });
}

// Returns as soon as the tap is made, not when the reels stop. A following step that needs the
// machine does its own waiting.
bool spinWhenReady(engine::Application& app, const Game& game, engine::ScriptedFinger& finger) {
    const auto point =
        waitForMachine(app, game, finger, [&game] { return HeadlessPlaySteps::spinTapPoint(game); });
    if (!point) {
        engine::Log::error("Main", "spin: no machine accepted a spin within " +
                                       std::to_string(static_cast<int>(kSpinWaitSeconds)) + " s");
        return false;
    }
    finger.tap(point->x, point->y);
    return true;
}

bool tapOnWhenShown(engine::Application& app, const Game& game, engine::ScriptedFinger& finger,
                    const TapTarget& target) {
    // Tells the two ways the wait can succeed apart, since both deliver a point: the target is at
    // rest, or it no longer exists.
    bool gone = false;
    const auto where = [&]() -> std::optional<engine::Point> {
        gone = HeadlessPlaySteps::tapTargetGone(game, target);
        // A target that is gone answers with a fixed point. It is the same in the next frame, so
        // it passes as resting and ends the wait early instead of using up 120 s.
        return gone ? std::optional<engine::Point>(engine::Point{})
                    : HeadlessPlaySteps::tapTargetPoint(game, target);
    };
    PointAtRest atRest;
    // A step that closes one of these dialogs itself must not go through waitForMachine(), which
    // could close the dialog first and leave the step waiting for a button that is gone.
    const bool closesAHolder =
        target.kind == TapTarget::Kind::ObjectivesClose || target.kind == TapTarget::Kind::LevelUpClose;
    const auto point = closesAHolder ? waitFor(app, kSpinWaitSeconds, [&] { return atRest(where()); })
                                     : waitForMachine(app, game, finger, where);
    if (!point) {
        engine::Log::error("Main", "tap-on: its target did not show within " +
                                       std::to_string(static_cast<int>(kSpinWaitSeconds)) + " s");
        return false;
    }
    // Checked before the tap because the point is then only the filler from above. The step counts
    // as passed.
    if (gone) {
        engine::Log::debug("Main", "tap-on: the game ended before its piece was picked; going on");
        return true;
    }
    finger.tap(point->x, point->y);
    return true;
}

bool expectBalance(engine::Application& app, const Game& game, std::int64_t expected) {
    // The wait ends at the first settled balance, whatever it is; it does not go on until the
    // expected one appears. A settled balance of 0 counts too, since the optional is tested for
    // presence and not for its value.
    const auto shown =
        waitFor(app, kBalanceWaitSeconds, [&game] { return HeadlessPlaySteps::settledBalance(game); });
    // An empty optional differs from any number, so a balance that never settled fails even when 0
    // is expected.
    if (shown != expected) {
        engine::Log::error("Main",
                           "expected the balance " + std::to_string(expected) + " but " +
                               (shown ? std::to_string(*shown) + " is shown" : std::string("none settled")));
        return false;
    }
    return true;
}

bool typeIntoFocusedInput(const HeadlessStep& step) {
    // The text goes to whichever input has the focus now. There is no waiting, so an earlier step
    // must have given it the focus.
    const auto input = engine::TextInput::focusedInput();
    if (!input) {
        engine::Log::error("Main", "no text input has the focus to take '" + step.file + "'");
        return false;
    }
    // Both kinds of step carry their content in `file`: the text for Type and the key's name for
    // Key. A key other than "enter" deletes backwards.
    if (step.kind == HeadlessStep::Kind::Type) {
        input->insertText(step.file);
    } else if (step.file == "enter") {
        input->pressEnter();
    } else {
        input->deleteBackward();
    }
    return true;
}

// Waits as expectBalance() does but accepts any number, and fails only when none settles in 30 s.
bool logBalance(engine::Application& app, const Game& game) {
    const auto shown =
        waitFor(app, kBalanceWaitSeconds, [&game] { return HeadlessPlaySteps::settledBalance(game); });
    if (!shown) {
        engine::Log::error("Main", "log-balance: no balance settled");
        return false;
    }
    engine::Log::debug("Main", "balance shown: " + std::to_string(*shown));
    return true;
}

}  // namespace

// Plays the steps in order and stops at the first that fails, with 1 as the exit code. The helpers
// have logged the reason by then.
int Main::runScript(engine::Application& app, Game& game, engine::HttpClient& http,
                    const HeadlessScript& script) {
    // The finger gets a way to run the app, so that time can pass within a gesture.
    engine::ScriptedFinger finger(app.stage(), [&app](double seconds) { app.runFor(seconds); });
    for (const HeadlessStep& step : script.steps()) {
        switch (step.kind) {
            case HeadlessStep::Kind::Wait:
                app.runFor(step.seconds);
                break;
            case HeadlessStep::Kind::Tap:
                finger.tap(step.x1, step.y1);
                break;
            case HeadlessStep::Kind::Drag:
                finger.drag(step.x1, step.y1, step.x2, step.y2);
                break;
            case HeadlessStep::Kind::Pinch:
                finger.pinch(step.x1, step.y1, step.factor);
                break;
            case HeadlessStep::Kind::Screenshot:
                app.captureFrame().savePng(step.file);
                engine::Log::debug("Main", "screenshot written to " + step.file);
                break;
            case HeadlessStep::Kind::ExpectState:
                // Checked once and without waiting, so a script has to leave time for a change of
                // state before this step. With no current state the comparison fails for any
                // expected number.
                if (game.currentStateNumber() != step.state) {
                    engine::Log::error(
                        "Main", "expected state " + std::to_string(step.state) + " but state " +
                                    (game.currentStateNumber() ? std::to_string(*game.currentStateNumber())
                                                               : std::string("none")) +
                                    " is current");
                    return 1;
                }
                break;
            case HeadlessStep::Kind::ShowDialog:
                DialogPreview::show(game, step.file, step.state);
                break;
            case HeadlessStep::Kind::TapMachine:
                if (!tapMachineWhenShown(app, game, finger, step.machineId)) {
                    return 1;
                }
                break;
            case HeadlessStep::Kind::TapBuilder:
                if (!tapBuilderWhenShown(app, game, finger)) {
                    return 1;
                }
                break;
            case HeadlessStep::Kind::Spin:
                if (!spinWhenReady(app, game, finger)) {
                    return 1;
                }
                break;
            case HeadlessStep::Kind::TapOn:
                if (!tapOnWhenShown(app, game, finger, step.target)) {
                    return 1;
                }
                break;
            case HeadlessStep::Kind::ExpectBalance:
                if (!expectBalance(app, game, step.balance)) {
                    return 1;
                }
                break;
            case HeadlessStep::Kind::LogBalance:
                if (!logBalance(app, game)) {
                    return 1;
                }
                break;
            case HeadlessStep::Kind::Control:
                // The callback keeps the app running a frame at a time during the request; the
                // HTTP client was built on the app's main queue, which needs that to go on
                // working.
                if (!HeadlessControl::post(http, GameServices::settings(), step.file, step.fields,
                                           [&app] { app.runFor(kFrame); })) {
                    return 1;
                }
                break;
            case HeadlessStep::Kind::Type:
            case HeadlessStep::Kind::Key:
                if (!typeIntoFocusedInput(step)) {
                    return 1;
                }
                // One frame passes so that the next step meets the app after it has had a chance
                // to take in the input.
                app.runFor(kFrame);
                break;
            case HeadlessStep::Kind::Quit:
                // Ends the script early with the same result as reaching its end; a screenshot
                // asked for on the command line is still taken afterwards.
                return 0;
        }
    }
    return 0;
}
