/*
 * Sets up the surroundings in which database tests run without a network, real time or real
 * randomness. SetUp hands the fixture's clock, juggler, settings and draws to the global services,
 * points Database at the fake client and starts recording two event types. A test then triggers
 * requests, answers them by index, usually with a body from signedBody, and moves time with
 * advance. Because services, user data, client and endpoint choice are global, TearDown resets
 * them so that none refers to a destroyed fixture.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Database.h"
#include "GameConstants.h"
#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "unit/engine/storage/TemporaryFolder.h"

// A reply body signed the way the game server signs it.
inline std::string signedReplyBody(nlohmann::json reply) {
    // The fields are collected before the hash is added, so the hash does not sign itself. The
    // salt used here has to equal RECEIVING_SALT in SetUp, or the signature would not match the
    // settings.
    ProtocolSignature::TextFields fields;
    for (const auto& [key, value] : reply.items()) {
        fields.emplace_back(key, ProtocolText::of(value));
    }
    reply["hash"] = ProtocolSignature::sign(std::move(fields), "mwz4hpqrtsa");
    return reply.dump();
}

// Database wired to a fake HTTP client, the development salts, a manual clock with its juggler,
// fixed random draws (random1 1234.5678, random2 700.0000000000001), a local
// store in a fresh folder, and a record of the bus events it raises.
class DatabaseFixture : public ::testing::Test {
protected:
    struct RaisedEvent {
        std::string type;
        nlohmann::json data;
    };

    void SetUp() override {
        settings = std::make_shared<engine::Settings>(engine::Settings::fromJson({
            {"API_PRODUCTION_ENDPOINT", "http://127.0.0.1:8787/api/"},
            {"API_DEV_ENDPOINT", "http://127.0.0.1:9999/dev/"},
            {"SENDING_SALT", "qk7vbnt"},
            {"RECEIVING_SALT", "mwz4hpqrtsa"},
            {"APP_VERSION", "1.0.0"},
            {"GOOGLE_PLAY_STORE_ANALYTICS_API_KEY", "VNT7TESTKEY"},
            {"GOOGLE_PLAY_STORE_AD_APP_SIGNATURE", "0c7e91b44a2f"},
        }));
        GameServices::install({
            .clock = clock,
            .juggler = juggler,
            .settings = settings,
            .storageFolder = folder.path(),
            .credentials = credentials,
            .random =
                [this] {
                    // Rotates the list: the front value is returned and moved to the back, so
                    // calls alternate between the two draws without running out. The list must
                    // hold at least one value.
                    const double draw = draws.front();
                    draws.push_back(draws.front());
                    draws.pop_front();
                    return draw;
                },
        });
        UserInfo::resetForTests();
        // Callbacks that do nothing, so user data code can call the mailbox without a social
        // service behind it.
        UserInfo::setSocialMailbox(
            {.loadFbAppRequests = [](auto, auto) {}, .notificationClear = [](auto) {}});
        // Database is given a pointer to a member of this fixture, which is why TearDown sets it
        // back to null before the client is destroyed.
        Database::setHttpClient(&http);
        // Only these two types reach events; a test that expects another one needs it added here.
        for (const char* type : {"DISPLAY_AD", "MULTIPLIER_COUNT_UPDATE"}) {
            subscriptions.push_back(QuillmoorEventDispatcher::getInstance().addEventListener(
                type, [this](const QuillmoorEvent& event) {
                    events.push_back({event.type(), event.data()});
                }));
        }
    }

    void TearDown() override {
        // Goes first because the listeners capture this fixture; events raised by the resets below
        // are then no longer recorded.
        subscriptions.clear();
        Database::setHttpClient(nullptr);
        UserInfo::resetForTests();
        UserInfo::setSocialMailbox({});
        GameConstants::USE_PRODUCTION_ENDPOINT = true;
        GameServices::install({});
    }

    // Frame by frame at 60 Hz, as the frame loop moves the clock and the juggler together.
    void advance(double seconds) {
        constexpr double frame = 1.0 / 60.0;
        // The last step is shorter when the time is no whole number of frames: 0.04 runs as two
        // steps of 1/60 and one of about 0.0067. The 1e-9 bound keeps rounding remains from adding
        // another tiny frame.
        for (double left = seconds; left > 1e-9; left -= frame) {
            const double step = left < frame ? left : frame;
            // The clock moves first, so callbacks run by the juggler already read the new time.
            clock->advance(step);
            juggler->advanceTime(step);
        }
    }

    // Takes the key first, whereas DataStore::write takes the value first.
    void store(std::string_view key, std::string value) { DataStore::write(std::move(value), key); }

    static std::string signedBody(nlohmann::json reply) { return signedReplyBody(std::move(reply)); }

    std::vector<std::string> eventTypes() const {
        std::vector<std::string> types;
        for (const auto& event : events) {
            types.push_back(event.type);
        }
        return types;
    }

    // The i-th request ever sent, counted from 0.
    const engine::FakeHttpClient::Request& request(std::size_t index) const {
        return http.requests().at(index);
    }
    std::string field(std::size_t index, std::string_view name) const {
        // The marker keeps a field that was not sent apart from one sent empty.
        return request(index).field(name).value_or("<absent>");
    }
    // Tests count requests in sending order; the client's own id is looked up from that index.
    void respond(std::size_t index, std::string body) { http.respond(request(index).id, std::move(body)); }
    void fail(std::size_t index, engine::HttpError error) { http.fail(request(index).id, std::move(error)); }
    // Needs at least one request: with none, the unsigned subtraction wraps round to the largest
    // index.
    std::size_t lastIndex() const { return http.requests().size() - 1; }

    engine::LogCapture quietLog;  // keeps the request trace out of the test output
    engine::FakeHttpClient http;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::Settings> settings;
    std::shared_ptr<engine::MemoryCredentialStore> credentials =
        std::make_shared<engine::MemoryCredentialStore>();
    engine::testing::TemporaryFolder folder;
    std::shared_ptr<engine::Juggler> juggler = std::make_shared<engine::Juggler>();
    std::deque<double> draws{0.12345678, 0.07};
    std::vector<RaisedEvent> events;
    std::vector<EventSubscription> subscriptions;
};
