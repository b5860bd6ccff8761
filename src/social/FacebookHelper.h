#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseError.h"
#include "social/FeedStory.h"

struct QuillmoorFBAppRequestData;

// The game's entry to the social network. Until the network is wired in, nobody is logged in:
// the mailbox read fails as a refused token would, and deletions do nothing.
class FacebookHelper {
public:
    using RequestsHandler =
        std::function<void(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests)>;
    using ErrorHandler = std::function<void(const DatabaseError& error)>;
    // The access token once the log-in has ended; empty when it was cancelled or failed.
    using LoginCompletion = std::function<void(const std::string& accessToken)>;
    using LoginService = std::function<void(LoginCompletion completion)>;
    using FeedService = std::function<void(const FeedStory& story)>;

    static bool isLoggedIn() { return false; }

    // Sets up the network's native extension at start; this build has none yet and says so.
    static void initSocialExtension();

    // Logs in with the read permissions "public_profile,user_friends" and calls the completion
    // once, later. Until the network is wired in, every log-in ends as a cancelled one does.
    static void login(LoginCompletion completion);
    // Replaces how a log-in runs (tests); an empty service brings the stand-in back.
    static void setLoginService(LoginService service);

    // Drops the social network's session after the server refused its token; until the network
    // is wired in there is no session to drop.
    static void invalidateFacebookToken();

    // Calls exactly one of the two handlers, later (never inside this call).
    static void loadFbAppRequests(RequestsHandler onComplete, ErrorHandler onError);
    static void notificationClear(const std::string& requestId);

    // Opens the network's feed dialog with the story (its message left empty for the player).
    // The dialog's outcome is never reported: the two functions are accepted and never called.
    static void publishFeedStoryWithParams(const FeedStory& story, std::function<void()> completion = {},
                                           std::function<void()> error = {});
    // Replaces where a story goes (tests); an empty service brings the stand-in back.
    static void setFeedService(FeedService service);
};
