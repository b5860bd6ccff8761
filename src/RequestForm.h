#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/Url.h"

// The signed form of one game-server command: the common fields in their order (the stored
// identity, version, platform, API, token and command), the command's own fields, two random
// draws and the signature over all of them. A command field named like a common one replaces
// it in place; "byteArray" is never sent; absent stored values go as the empty text.
class RequestForm {
public:
    // A command's own fields, in order; values are texts, numbers or flags.
    using Fields = std::vector<std::pair<std::string, nlohmann::json>>;

    static engine::FormFields build(std::string_view command, const Fields& fields);
};
