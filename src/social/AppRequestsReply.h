#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "QuillmoorFBAppRequestData.h"

// Reads the Graph API's list of the player's received app requests ("me/apprequests") into
// gift records, in the reply's order. Ids from it become addresses and file names later, so a
// request whose id is not digits and "_" is left out, as is one whose own `data` text is not
// JSON or that names no sender; a missing or non-numeric `type` in the data reads 0.
class AppRequestsReply {
public:
    using Requests = std::vector<std::shared_ptr<QuillmoorFBAppRequestData>>;

    // None when the body is not JSON; an empty list when it holds no `data` list.
    static std::optional<Requests> read(std::string_view body);
};
