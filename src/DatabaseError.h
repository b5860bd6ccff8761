#pragma once

#include <string>

// What every error callback of the game-server client receives. `errorID` is one of
// `ErrorCodes` (or the server's own `code`); `message` is for the log, never for the player.
// `serverRefused` tells a reply that the server itself marked as an error (whatever its code,
// 1000 included) from the client's own failures: no reply, an unreadable one, or one whose
// signature does not match, which also reads 1000.
struct DatabaseError {
    int errorID = 0;
    std::string message;
    bool serverRefused = false;
};
