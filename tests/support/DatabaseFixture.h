#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Database.h"
#include "GameConstants.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "engine/net/FakeHttpClient.h"
#include "support/GameTest.h"

// The world as the server client's tests use it: a second (development) endpoint of its own,
// fixed random draws (random1 1234.5678, random2 700.0000000000001), a social mailbox that does
// nothing, and the bus events the replies raise written down. Answers reach the game on the next
// drain, as real replies do.
class DatabaseFixture : public GameTest {
protected:
    void SetUp() override {
        settings->set("API_DEV_ENDPOINT", "http://127.0.0.1:9999/dev/");
        // Secrets of its own, so a test can look for them where they must not be.
        settings->set("GOOGLE_PLAY_STORE_ANALYTICS_API_KEY", "VNT7TESTKEY");
        settings->set("GOOGLE_PLAY_STORE_AD_APP_SIGNATURE", "0c7e91b44a2f");
        setRandomDraws({0.12345678, 0.07});
        reinstall();  // the log hides the secrets of the installed settings
        UserInfo::setSocialMailbox(
            {.loadFbAppRequests = [](auto, auto) {}, .notificationClear = [](auto) {}});
        events.listen({"DISPLAY_AD", "MULTIPLIER_COUNT_UPDATE"});
    }

    void store(std::string_view key, std::string value) { DataStore::write(std::move(value), key); }
    static std::string signedBody(nlohmann::json reply) { return signedReply(std::move(reply)); }

    // The i-th request ever sent, counted from 0.
    const engine::FakeHttpClient::Request& request(std::size_t index) const {
        return http.requests().at(index);
    }
    std::string field(std::size_t index, std::string_view name) const {
        return request(index).field(name).value_or("<absent>");
    }
    // The server answers the i-th request; the game hears it on the next drain.
    void respond(std::size_t index, std::string body) { http.respond(request(index).id, std::move(body)); }
    void fail(std::size_t index, engine::HttpError error) { http.fail(request(index).id, std::move(error)); }
    std::size_t lastIndex() const { return http.requests().size() - 1; }
};
