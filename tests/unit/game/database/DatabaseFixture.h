#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Database.h"
#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "RecordingHttpClient.h"
#include "engine/runtime/Clock.h"

// Database wired to a recording HTTP client, a manual clock with its own delayed calls, fixed
// random draws, an in-memory store and a list of raised events.
class DatabaseFixture : public ::testing::Test {
protected:
    static constexpr const char* SENDING_SALT = "qk7vbnt";
    static constexpr const char* RECEIVING_SALT = "mwz4hpqrtsa";

    struct RaisedEvent {
        std::string type;
        nlohmann::json data;
    };

    void SetUp() override {
        Database::Services services;
        services.http = &http;
        services.clock = &clock;
        services.sendingSalt = SENDING_SALT;
        services.receivingSalt = RECEIVING_SALT;
        services.serverEndpoint = [this] { return endpoint; };
        services.appVersion = "1.0.0";
        services.drawRandom = [this] {
            const double draw = draws.front();
            draws.push_back(draws.front());
            draws.pop_front();
            return draw;
        };
        services.delayedCall = [this](double seconds, std::function<void()> task) {
            pending.push_back({clock.seconds() + seconds, std::move(task)});
        };
        services.readStored = [this](std::string_view key) -> std::optional<std::string> {
            const auto it = stored.find(std::string(key));
            return it == stored.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        services.raiseEvent = [this](std::string_view type, const nlohmann::json& data) {
            events.push_back({std::string(type), data});
        };
        Database::setServices(std::move(services));
    }

    void TearDown() override { Database::setServices({}); }

    // Moves the clock and runs the delayed calls that fall due, in due order.
    void advance(double seconds) {
        clock.advance(seconds);
        std::stable_sort(pending.begin(), pending.end(),
                         [](const auto& a, const auto& b) { return a.due < b.due; });
        while (!pending.empty() && pending.front().due <= clock.seconds() + 1e-9) {
            auto task = std::move(pending.front().task);
            pending.erase(pending.begin());
            task();
        }
    }

    // A reply body signed the way the server signs it.
    static std::string signedBody(nlohmann::json reply) {
        ProtocolSignature::TextFields fields;
        for (const auto& [key, value] : reply.items()) {
            fields.emplace_back(key, ProtocolText::of(value));
        }
        reply["hash"] = ProtocolSignature::sign(std::move(fields), RECEIVING_SALT);
        return reply.dump();
    }

    std::vector<std::string> eventTypes() const {
        std::vector<std::string> types;
        for (const auto& event : events) {
            types.push_back(event.type);
        }
        return types;
    }

    struct Delayed {
        double due;
        std::function<void()> task;
    };

    RecordingHttpClient http;
    engine::ManualClock clock;
    std::string endpoint = "http://127.0.0.1:8787/api/";
    std::deque<double> draws{1234.5678, 0.1 + 0.2};
    std::map<std::string, std::string> stored;
    std::vector<RaisedEvent> events;
    std::vector<Delayed> pending;
};
