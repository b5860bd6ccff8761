#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game.h"
#include "SlotMachine/PlayScreen.h"
#include "UserInfo.h"
#include "dialogs/DialogLoading.h"
#include "engine/display/Image.h"
#include "engine/ext/AdNetwork.h"
#include "engine/ext/Analytics.h"
#include "states/GameStateTable.h"
#include "states/HeadlessPlaySteps.h"
#include "states/PlayState.h"
#include "support/GameTest.h"
#include "support/TestTexture.h"

// The real game root against the fake server, from the lobby into machine 7 (one symbol, bets
// 10 and 25, a tournament running), with what it takes to spin it and answer the spin.
class PlayFixture : public GameTest {
protected:
    using json = nlohmann::json;

    PlayFixture() : GameTest({.assetLoaders = true}) {}

    void SetUp() override {
        UserInfo::setSocialMailbox(
            {.loadFbAppRequests = [](auto, auto) {}, .notificationClear = [](auto) {}});
        game->setExtensions(std::make_unique<engine::FakeAdNetwork>(),
                            std::make_unique<engine::FakeAnalytics>());
        stage->addChild(game);
        setFrameHook([this](double) { game->update(); });
        game->start(TestTexture::make(480, 320), TestTexture::make(91, 20), TestTexture::make(88, 18));
        advance(0.2);
        http.respondNext(signedReply({{"floors", json::array()}, {"credit_balance", 25000}}));
        advance(0.1);
    }
    void TearDown() override { game->destroy(); }

    PlayState* play() const { return dynamic_cast<PlayState*>(game->currentState()); }

    void enterMachine(std::int64_t id) {
        const MachineInfo machine(id, 1, 50000, 20, 0, false, false, false);
        game->changeStateToSlotMachine(machine, engine::Image::create(TestTexture::make(40, 40)));
        advance(0);
    }

    static json machineReply() {
        return {{"machine_id", 7},
                {"tournament_id", 11},
                {"tournament_seconds", 600},
                {"bets_allowed", {10, 25}},
                {"credit_balance", 5000},
                {"level_progress", {{"level", 1}, {"range", 1000}, {"exp", 0}}},
                {"color_1", "112233"},
                {"color_5", "AA0000"},
                {"machine_info",
                 {{"machine_items", json::array({{{"slot_item_id", 101}, {"image_url", "7/a.png"}}})}}},
                {"sound_set", {{"pull", "x"}, {"background", "loop.mp3"}, {"wins", {"w1.mp3", "w2.mp3"}}}}};
    }

    // Every file the machine's loader asks the content server for is missing there.
    std::vector<std::string> failEveryFetch() {
        std::vector<std::string> fetched;
        drainUntil([&] {
            for (const auto id : http.pending()) {
                const auto* request = http.find(id);
                if (request->method == engine::FakeHttpClient::Method::Get) {
                    fetched.push_back(request->url.substr(request->url.rfind("/7/") + 3));
                    http.fail(id, {404, "HTTP 404"});
                }
            }
            return play() && play()->dialogLoading() && play()->dialogLoading()->progressBar() &&
                   fetched.size() >= 6;
        });
        return fetched;
    }

    // Machine 7 on screen, its files missing on the content server.
    void layOutMachine(json reply = machineReply()) {
        addPicture("button_blank_260", 150, 52);
        addPicture("button_blank", 80, 30);
        enterMachine(7);
        http.respondNext(signedReply(reply));
        advance(0);
        failEveryFetch();
        advance(0);
        advance(16.0 / 60.0);
        ASSERT_TRUE(play()->isLaidOut());
        advance(1.6);  // the curtain opens
    }

    std::size_t requestsTo(std::string_view command) const {
        return static_cast<std::size_t>(std::ranges::count_if(
            http.requests(),
            [command](const auto& request) { return request.url.find(command) != std::string::npos; }));
    }

    // A spin that stops on nine of the one symbol and wins nothing, with `extra` laid over it.
    static json spinReply(const json& extra = json::object()) {
        json wheels;
        for (const char* cell : {"1t", "1m", "1b", "2t", "2m", "2b", "3t", "3m", "3b"}) {
            wheels[cell] = 101;
        }
        json reply = {{"wheels", wheels},
                      {"winnings", 0},
                      {"winning_lines", json::array()},
                      {"credit_balance", 4775},
                      {"level_progress", {{"level", 1}, {"range", 1000}, {"exp", 225}}}};
        reply.update(extra);
        return reply;
    }

    void tapCentreOf(const engine::DisplayObject& object) {
        const engine::Point centre = object.localToGlobal({object.width() / 2, object.height() / 2});
        tap(centre.x, centre.y);
    }

    void tapSpinButton() {
        const auto point = play()->screen()->spinButtonPoint();
        ASSERT_TRUE(point.has_value());
        tap(point->x, point->y);
    }
    // Two taps inside the double-tap time: a spin starts and auto spin is on.
    void startAutoSpin() {
        tapSpinButton();
        advance(0.1);
        tapSpinButton();
    }

    // Answers the spin in flight and runs frame by frame until its reels have stopped: the
    // post-spin chain's first step has just run (and, on auto spin, may have started the next).
    void answerSpinAndStop(const json& extra = json::object()) {
        const std::size_t spins = requestsTo("PULL_HANDLE");
        http.respondTo("PULL_HANDLE", signedReply(spinReply(extra)));
        advance(0);
        const auto stopped = [&] {
            return !play()->screen()->isAnyWheelSpinning() || requestsTo("PULL_HANDLE") > spins;
        };
        for (int frame = 0; frame < 60 * 20 && !stopped(); ++frame) {
            advance(1.0 / 60.0);
        }
        ASSERT_TRUE(stopped());
    }

    std::shared_ptr<Game> game = Game::create(GameStateTable::table());
};
