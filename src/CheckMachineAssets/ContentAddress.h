#pragma once

#include <optional>
#include <string>
#include <string_view>

// Turns a path that the game server names below the content folder ("2/bg.png",
// "2/sounds/big win.mp3") into the content server's address for it. The path comes from outside,
// so it may only go down: an empty segment, "." or "..", a leading "/", a backslash or a control
// byte refuses it, and every segment is percent-encoded so nothing in it can change the address.
class ContentAddress {
public:
    ContentAddress() = delete;

    static std::optional<std::string> of(std::string_view path);
};
