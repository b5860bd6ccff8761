#pragma once

namespace engine {
class DisplayObjectContainer;
}

// The short notice after the game server refused the social network's token (1009), shown near
// the top of the screen by every road that logs in with the network; the player may try again.
class TokenRefusedNotice {
public:
    static constexpr const char* MESSAGE = "Facebook error, \nPlease Try Again";

    // `container` lies at the screen's origin.
    static void showOver(engine::DisplayObjectContainer& container);
};
