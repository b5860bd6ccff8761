// Any bytes as the Graph API's two replies the game reads: the mailbox's request list and the
// friend batch. Each gives a list or nothing; every record read keeps the id rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/GameServices.h"
#include "social/AppRequestsReply.h"
#include "social/FriendsBatchReply.h"
#include "social/GraphAccess.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        GameServices::install({});
        return true;
    }();
    (void)installed;
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (const auto requests = AppRequestsReply::read(body)) {
        for (const auto& request : *requests) {
            if (!GraphAccess::isRequestId(request->requestId)) {
                std::abort();
            }
        }
    }
    if (const auto friends = FriendsBatchReply::read(body)) {
        for (const auto& person : *friends) {
            if (person.facebookUserId.empty()) {
                std::abort();
            }
        }
    }
    return 0;
}
