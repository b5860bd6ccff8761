#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"

class DevServer;

// The real game binary as the e2e tests start it: headless, its storage in the test's folder,
// the development settings, every server address pointing at the test's devserver.
namespace game_run {

std::filesystem::path makeTemporaryFolder();
std::string readFile(const std::filesystem::path& path);

// The settings flags that point the game (or the development account tool, which reads settings
// as the game does) at the folder's storage and the server.
std::vector<std::string> settingArguments(const DevServer& server, const std::filesystem::path& folder);

// The game's command line: a headless-size window, the settings flags above, then `extra`.
std::vector<std::string> gameArguments(const DevServer& server, const std::filesystem::path& folder,
                                       const std::vector<std::string>& extra);

// Writes the script into the folder, runs the game on it until it ends and gives its exit code;
// its standard error goes to game.log in the folder.
int runScript(const DevServer& server, const std::filesystem::path& folder, const std::string& script);

// Waits until the file holds the text; false once the time is up.
bool waitForText(const std::filesystem::path& file, const std::string& text, std::chrono::milliseconds limit);

// How many colours a sparse grid of the screenshot's pixels holds: a blank or single-colour frame
// has very few.
std::size_t sampledColours(const std::filesystem::path& screenshot);

// Whether the log holds a sanitizer's or the C library's report of a fault.
bool reportsFault(const std::string& log);

}  // namespace game_run
