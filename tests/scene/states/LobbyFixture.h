#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Assets.h"
#include "Game.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "engine/controls/Button.h"
#include "engine/display/Stage.h"
#include "engine/ext/AdNetwork.h"
#include "engine/ext/Analytics.h"
#include "engine/image/PngEncoder.h"
#include "states/GameStateTable.h"
#include "states/LobbyState.h"
#include "support/DatabaseFixture.h"
#include "support/TestTexture.h"

// The real game root, set up without a renderer, entering the lobby against a fake server. The
// lobby's pictures are the world's own test pictures of the packaged sizes.
class LobbyFixture : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        setStageWidth(568);
        for (const auto& [name, width, height] :
             std::vector<std::tuple<std::string, float, float>>{{"sky", 480, 256},
                                                                {"mountain_range", 600, 160},
                                                                {"button_blank", 100, 36},
                                                                {"prize_silver", 80, 80},
                                                                {"fb_login", 200, 48}}) {
            addPicture(name, width, height);
        }
        for (int i = 0; i < 7; ++i) {
            addPicture("cloud_" + std::to_string(i), 150, 70);
        }
        addGame();
        setFrameHook([this](double) { game->update(); });
    }
    void TearDown() override { game->destroy(); }
    // Another start of the program on the same device (a table of cases boots once per case).
    void restartGame() {
        game->destroy();
        game->removeFromParent();
        game = Game::create(GameStateTable::table());
        Assets::resetForTests();
        UserInfo::resetForTests();
        addGame();
    }
    void addGame() {
        game->setExtensions(std::make_unique<engine::FakeAdNetwork>(),
                            std::make_unique<engine::FakeAnalytics>());
        stage->addChild(game);
    }

    // The pictures a laid-out tower with machines shows.
    void addTowerPictures() {
        for (const auto& [name, width, height] :
             std::vector<std::tuple<std::string, float, float>>{{"tower_background", 560, 420},
                                                                {"floor_0", 410, 150},
                                                                {"floor_1", 410, 150},
                                                                {"floor_construction", 410, 150},
                                                                {"blank_square", 16, 16},
                                                                {"lobby_holder", 120, 130},
                                                                {"machine_icon_bg_silver", 170, 180}}) {
            addPicture(name, width, height);
        }
    }

    // A device that played before.
    void storePlayer(const std::string& playerId = "42") {
        DataStore::write(true, DataStore::INITIALIZER);
        store("PLAYER_ID", playerId);
        store("PLAYER_SECRET", "s3cret");
        UserInfo::resetForTests();
    }
    void boot() {
        game->start(TestTexture::make(480, 320), TestTexture::make(91, 20), TestTexture::make(88, 18));
        advance(0.2);
        ASSERT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    }
    LobbyState& lobby() const { return *dynamic_cast<LobbyState*>(game->currentState()); }

    // A finger on the button, as the headless script taps.
    void press(const std::shared_ptr<engine::Button>& button) {
        const engine::Point centre = button->localToGlobal({button->width() / 4, button->height() / 4});
        tap(centre.x, centre.y);
    }

    static nlohmann::json machine(int id) { return {{"machine_id", id}, {"stars", 1}}; }
    static nlohmann::json floor(int number, bool locked, std::vector<nlohmann::json> machines) {
        return {{"floor_number", number}, {"locked", locked ? 1 : 0}, {"machines", machines}};
    }
    static std::string lobbyReply(std::vector<nlohmann::json> floors) {
        return signedBody({{"floors", floors}, {"credit_balance", 25000}});
    }
    // A small real picture, as the content server sends one.
    static std::string pictureBytes() {
        const std::vector<std::uint8_t> pixels(4 * 4 * 4, 0x80);
        return *engine::encodePng(engine::RgbaPixels{4, 4, pixels});
    }
    // The picture requests sent so far, by their path below the content root.
    std::vector<std::string> pictureRequests() const {
        std::vector<std::string> paths;
        for (const auto& request : http.requests()) {
            if (request.method == engine::FakeHttpClient::Method::Get) {
                paths.push_back(request.url.substr(request.url.find("ios-tessolin/") + 13));
            }
        }
        return paths;
    }

    std::shared_ptr<Game> game = Game::create(GameStateTable::table());
};
