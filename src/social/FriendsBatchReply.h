#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "Friend.h"

// Reads the Graph API's answer to the friend batch (friends, then invitable friends) into one
// list: the people of each result's `body` in order, each added only when no one with the same
// id or the same display name came before, so friends come first and the first of two namesakes
// wins. A person whose id or names cannot be read is left out; a result without people adds none.
class FriendsBatchReply {
public:
    // None when the reply is not a JSON list of results or a result's `body` is not a JSON text.
    static std::optional<std::vector<Friend>> read(std::string_view body);
};
