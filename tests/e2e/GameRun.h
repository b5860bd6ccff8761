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

// The flags that point a game at the folder's storage and the server, before `extra`.
std::vector<std::string> gameArguments(const DevServer& server, const std::filesystem::path& folder,
                                       const std::vector<std::string>& extra);

// Writes the script into the folder, runs the game on it until it ends and gives its exit code;
// its standard error goes to game.log in the folder.
int runScript(const DevServer& server, const std::filesystem::path& folder, const std::string& script);

// Waits until the file holds the text; false once the time is up.
bool waitForText(const std::filesystem::path& file, const std::string& text, std::chrono::milliseconds limit);

// Whether the log holds a sanitizer's or the C library's report of a fault.
bool reportsFault(const std::string& log);

}  // namespace game_run
