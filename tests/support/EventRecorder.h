#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/EventSubscription.h"
#include "common/QuillmoorEventDispatcher.h"

// Writes down the events of the chosen types that cross the game's bus, in order. Only the types
// asked for are heard: a type nobody listens to is dropped by the bus, and a test must not
// change that for the others.
class EventRecorder {
public:
    struct Raised {
        std::string type;
        nlohmann::json data;
    };

    void listen(std::initializer_list<std::string_view> types) {
        for (const auto type : types) {
            subscriptions_.push_back(QuillmoorEventDispatcher::getInstance().addEventListener(
                type, [this](const QuillmoorEvent& event) {
                    raised.push_back({event.type(), event.data()});
                }));
        }
    }
    void stop() { subscriptions_.clear(); }

    std::vector<std::string> types() const {
        std::vector<std::string> seen;
        for (const auto& event : raised) {
            seen.push_back(event.type);
        }
        return seen;
    }

    std::vector<Raised> raised;

private:
    std::vector<EventSubscription> subscriptions_;
};
