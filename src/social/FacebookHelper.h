#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseError.h"
#include "social/FeedStory.h"

struct QuillmoorFBAppRequestData;

// The game's one entry to the social network: static operations over the network's extension
// (GameServices::social), holding no copy of the log-in apart from the token kept under
// "FBAccessTokenKey". Each call that waits for the extension listens once, to its own events
// only, and stops listening at the first of them. On a device without the extension every
// answer still comes, later, as an empty one.
class FacebookHelper {
public:
    using RequestsHandler =
        std::function<void(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests)>;
    using ErrorHandler = std::function<void(const DatabaseError& error)>;
    // The access token once the log-in has ended; empty unless it ended logged in.
    using LoginCompletion = std::function<void(const std::string& accessToken)>;

    static constexpr const char* READ_PERMISSIONS = "public_profile,user_friends";
    static constexpr const char* USER_FRIENDS = "user_friends";

    // Creates and initialises the extension once per run; then keeps the token of a log-in the
    // extension already holds and makes sure the one global listener hears every log-in.
    static void initSocialExtension();

    // Already logged in: the completion runs inside this call with the current token and nothing
    // shows. Otherwise the network's log-in opens and the completion runs once, later: with the
    // new token after a log-in, with an empty one after a cancel or a failure (never a token the
    // extension still holds from before).
    static void login(LoginCompletion completion);

    static bool hasPermissionUserFriends();
    // Asks for "user_friends"; "FACEBOOK_USER_FRIENDS_PERMISSION_ADDED" follows, whatever the answer.
    static void requestPermissionUserFriends();
    // "FACEBOOK_PERMISSIONS_REFRESHED" follows, whatever the answer.
    static void refreshPermissions();
    // Opens the feed dialog and waits for nothing: the two callbacks are never called.
    static void publishFeedStoryWithParams(const FeedStory& params, std::function<void()> onComplete = {},
                                           std::function<void()> onError = {});
    // After the server refused the token: probes "me/", then logs out of the network. The stored
    // token stays until the next log-in replaces it.
    static void invalidateFacebookToken();

    // Calls exactly one of the two handlers, later (never inside this call).
    static void loadFbAppRequests(RequestsHandler onComplete, ErrorHandler onError);
    static void notificationClear(const std::string& requestId);
    // One request dialog to that friend with the send-back message.
    static void sendRequest(const std::string& to, int requestType);

    static void resetForTests();
};
