#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Lifetime.h"

namespace engine {
class Clock;
class HttpClient;
}  // namespace engine

// What every error callback of the game-server client receives. `errorID` is one of
// `ErrorCodes` (or the server's own `code`); `message` is for the log, never for the player.
struct DatabaseError {
    int errorID = 0;
    std::string message;
};

// The game-server client: one static operation per server command, all over the signed
// request of `SendCommand`. The services it stands on are set once at start (and by each
// test) with `setServices`; nothing else about it is configurable.
class Database {
public:
    // Fields that a command adds to the common ones, in order. A later field of the same name
    // replaces an earlier one; values are texts, numbers or flags.
    using Fields = std::vector<std::pair<std::string, nlohmann::json>>;
    using ReplyHandler = std::function<void(const nlohmann::json& reply)>;
    using ErrorHandler = std::function<void(const DatabaseError& error)>;

    struct Services {
        engine::HttpClient* http = nullptr;
        const engine::Clock* clock = nullptr;
        std::string sendingSalt;    // 7 characters, signs requests
        std::string receivingSalt;  // 11 characters, checks replies
        // The base address of the API, read afresh for every request (the developer menu
        // can switch it while the game runs).
        std::function<std::string()> serverEndpoint;
        std::string appVersion;
        // One draw in [0, 10000) for `random1`/`random2`; a seeded generator when left empty.
        std::function<double()> drawRandom;
        // Runs a task after a delay on the tween engine's clock (which pauses in the
        // background). Without one a held completion runs at once.
        std::function<void(double seconds, std::function<void()> task)> delayedCall;
        // Reads a stored value of the local store ("PLAYER_ID", "PLAYER_SECRET", ...).
        std::function<std::optional<std::string>(std::string_view key)> readStored;
        // Raises an event on the global bus.
        std::function<void(std::string_view type, const nlohmann::json& data)> raiseEvent;
    };

    // Replaces the services. Requests still in flight are dropped: their callbacks never run.
    static void setServices(Services services);
    static const Services& services();

    // Sends one command as a signed form and, later, calls exactly one of the two handlers
    // once: `onReply` with the parsed reply after every check passed, or `onError`. A request
    // whose reply never comes calls neither.
    static void SendCommand(std::string_view command, const Fields& fields, ReplyHandler onReply,
                            ErrorHandler onError);
};
