#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseError.h"

struct QuillmoorFBAppRequestData;

// The game's entry to the social network. Until the network is wired in, nobody is logged in:
// the mailbox read fails as a refused token would, and deletions do nothing.
class FacebookHelper {
public:
    using RequestsHandler =
        std::function<void(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests)>;
    using ErrorHandler = std::function<void(const DatabaseError& error)>;

    static bool isLoggedIn() { return false; }

    // Sets up the network's native extension at start; this build has none yet and says so.
    static void initSocialExtension();

    // Calls exactly one of the two handlers, later (never inside this call).
    static void loadFbAppRequests(RequestsHandler onComplete, ErrorHandler onError);
    static void notificationClear(const std::string& requestId);
};
