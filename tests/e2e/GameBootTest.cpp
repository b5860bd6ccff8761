#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "DevServer.h"
#include "GameRun.h"
#include "engine/textures/DecodedImage.h"

namespace {

namespace fs = std::filesystem;
using game_run::readFile;

TEST(GameBootTest, ANewPlayerReachesTheLobbyWithRealServerData) {
    const fs::path folder = game_run::makeTemporaryFolder();
    DevServer server(folder);
    const fs::path screenshot = folder / "lobby.png";
    const int exitCode = game_run::runScript(server, folder,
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
