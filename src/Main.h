#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/AppIdentity.h"
#include "engine/runtime/LaunchOptions.h"

namespace engine {
class Application;
class HttpClient;
}  // namespace engine
class Game;
class HeadlessScript;

// The program's entry object: it reads the flags and settings, brings up the window (or the
// headless target), the sound device, the HTTP client and the game's services, puts `Game` on
// the stage as its root and runs the frame loop until the player quits, the time given by
// `--after` has passed or the `--script` has run.
class Main {
public:
    explicit Main(std::vector<std::string> arguments);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // The process's exit code: 0, 1 for a failure at start or in the script, 2 for bad flags.
    int run();

    // The text `--help` prints.
    static std::string helpText();

    // The game's name to the world: window title, user agent, settings prefix, folder name.
    static const engine::AppIdentity& identity();

private:
    int runScript(engine::Application& app, Game& game, engine::HttpClient& http,
                  const HeadlessScript& script);

    std::vector<std::string> arguments_;
};
