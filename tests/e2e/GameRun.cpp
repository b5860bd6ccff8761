/*
 * Starts the real game as a child process and inspects what it leaves behind. The test's folder
 * links the steps: the command line points the game's storage there, runScript puts script.txt and
 * game.log in it, and the log and screenshot helpers read the results back. Nothing is remembered
 * between calls, so two runs given the same folder share its storage.
 */
#include "GameRun.h"

#include <stdlib.h>

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "DevServer.h"
#include "engine/textures/DecodedImage.h"

namespace game_run {

namespace fs = std::filesystem;

fs::path makeTemporaryFolder() {
    // mkdtemp replaces the six X's in place, so it needs this writable string; afterwards the
    // string holds the path of the folder it created.
    std::string pattern = (fs::temp_directory_path() / "vantorra-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

std::string readFile(const fs::path& path) {
    // A file that cannot be opened yields an empty string rather than an error, which lets
    // waitForText poll a log that does not exist yet.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> settingArguments(const DevServer& server, const fs::path& folder) {
    return {"--storage",  (folder / "storage").string(),
            "--settings", (fs::path(VANTORRA_SOURCE_DIR) / "config" / "dev.json").string(),
            "--set",      "ASSETS_FOLDER=" + (fs::path(VANTORRA_BINARY_DIR) / "app").string(),
            "--set",      "API_DEV_ENDPOINT=" + server.url("/api/"),
            "--set",      "API_PRODUCTION_ENDPOINT=" + server.url("/api/"),
            "--set",      "STATIC_ROOT=" + server.url("/content/ios-tessolin/"),
            "--set",      "GRAPH_ROOT=" + server.url("/graph/"),
            "--set",      "DEVSERVER_CONTROL_ROOT=" + server.url("/control/")};
}

std::vector<std::string> gameArguments(const DevServer& server, const fs::path& folder,
                                       const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {VANTORRA_GAME_BINARY, "--window", "960x540"};
    const std::vector<std::string> settings = settingArguments(server, folder);
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    // The extra flags go last because some tests repeat --settings or --set there and count on the
    // later value.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

int runScript(const DevServer& server, const fs::path& folder, const std::string& script) {
    const fs::path scriptFile = folder / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the game starts.
    std::ofstream(scriptFile) << script;
    ChildProcess game(gameArguments(server, folder, {"--script", scriptFile.string()}),
                      (folder / "game.log").string());
    return game.wait();
}

bool waitForText(const fs::path& file, const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (readFile(file).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // Real time on purpose: the other side is a separate program running at its own pace.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::size_t sampledColours(const fs::path& screenshot) {
    const engine::DecodedImage image = engine::DecodedImage::fromFile(screenshot.string());
    const SDL_Surface* surface = image.surface();
    std::set<std::uint32_t> colours;
    // Every seventh pixel both ways is enough: a 960 by 540 image gives 138 by 78 samples. Rows
    // advance by pitch, since a surface may pad them.
    for (int y = 0; y < image.height(); y += 7) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < image.width(); x += 7) {
            std::uint32_t colour = 0;
            std::memcpy(&colour, row + x * surface->format->BytesPerPixel, sizeof(colour));
            colours.insert(colour);
        }
    }
    return colours.size();
}

bool reportsFault(const std::string& log) {
    for (const char* mark : {"Sanitizer", "runtime error:", "Assertion", "terminate called", "Aborted"}) {
        if (log.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace game_run
