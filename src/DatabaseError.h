#pragma once

#include <string>

// What every error callback of the game-server client receives. `errorID` is one of
// `ErrorCodes` (or the server's own `code`); `message` is for the log, never for the player.
struct DatabaseError {
    int errorID = 0;
    std::string message;
};
