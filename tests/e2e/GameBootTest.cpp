#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "engine/textures/DecodedImage.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantorra-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

// A devserver on a free port, with its own empty database.
struct DevServer {
    explicit DevServer(const fs::path& folder)
        : process({VANTORRA_DEVSERVER_BINARY, "--port", "0", "--db", ":memory:", "--seed", "7", "--content",
                   (fs::path(VANTORRA_BINARY_DIR) / "content").string(), "--config",
                   (fs::path(VANTORRA_SOURCE_DIR) / "config" / "dev.json").string()},
                  (folder / "devserver.log").string()) {
        const std::string line = process.readLine();
        const auto colon = line.rfind(':');
        if (line.rfind("listening on 127.0.0.1:", 0) != 0 || colon == std::string::npos) {
            throw std::runtime_error("the devserver did not start: '" + line + "'");
        }
        port = line.substr(colon + 1);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + port + path; }

    ChildProcess process;
    std::string port;
};

int runGame(const DevServer& server, const fs::path& folder, const std::string& script) {
    const fs::path scriptFile = folder / "script.txt";
    std::ofstream(scriptFile) << script;
    ChildProcess game(
        {VANTORRA_GAME_BINARY, "--script", scriptFile.string(), "--window", "960x540", "--storage",
         (folder / "storage").string(), "--settings",
         (fs::path(VANTORRA_SOURCE_DIR) / "config" / "dev.json").string(), "--set",
         "ASSETS_FOLDER=" + (fs::path(VANTORRA_BINARY_DIR) / "app").string(), "--set",
         "API_DEV_ENDPOINT=" + server.url("/api/"), "--set", "API_PRODUCTION_ENDPOINT=" + server.url("/api/"),
         "--set", "STATIC_ROOT=" + server.url("/content/ios-tessolin/"), "--set",
         "GRAPH_ROOT=" + server.url("/graph/")},
        (folder / "game.log").string());
    return game.wait();
}

TEST(GameBootTest, ANewPlayerReachesTheLobbyWithRealServerData) {
    const fs::path folder = makeTemporaryFolder();
    DevServer server(folder);
    const fs::path screenshot = folder / "lobby.png";
    const int exitCode = runGame(server, folder,
                                 "wait 6\n"
                                 "expect-state 1\n"
                                 "screenshot " +
                                     screenshot.string() + "\nquit\n");
    const std::string log = readFile(folder / "game.log");
    ASSERT_EQ(exitCode, 0) << log;

    // The server only answers a request whose signature it checked; the lobby saying it loaded
    // means the new player's first request went through signed as the server expects.
    EXPECT_NE(log.find("[LobbyState] lobby loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find("lobby load failed"), std::string::npos) << log;

    const engine::DecodedImage image = engine::DecodedImage::fromFile(screenshot.string());
    const SDL_Surface* surface = image.surface();
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height(); y += 7) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < image.width(); x += 7) {
            std::uint32_t colour = 0;
            std::memcpy(&colour, row + x * surface->format->BytesPerPixel, sizeof(colour));
            colours.insert(colour);
        }
    }
    EXPECT_GT(colours.size(), 8u) << "the lobby screenshot looks blank";
    fs::remove_all(folder);
}

}  // namespace
