#pragma once

#include <cstddef>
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
    static constexpr const char* REQUEST_TITLE = "Vantorra";
    static constexpr const char* SEND_BACK_MESSAGE =
        "Here's the credits you asked for. Can you send some back?";
    static constexpr std::size_t RECIPIENTS_PER_DIALOG = 50;
    // Token refreshes (each followed by one more try) that one request's deletion may cost.
    static constexpr int DELETION_RETRIES = 2;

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

    // Sends requests of that type to every id, one request dialog of at most 50 recipients at a
    // time, taken from the front; the next dialog opens when one finishes, and a dialog that is
    // cancelled or fails ends the run (the ids left get nothing). Each finished dialog is
    // reported to the game server.
    static void sendInvitesToSelectedFriends(std::vector<std::string> ids, int requestType);
    // One request dialog to that user alone, with the send-back message; reported when it
    // finishes, and nothing more either way. A `to` that is not a user id opens nothing.
    static void sendRequest(const std::string& to, int requestType);
    // Tells the game server of a sent request ("FB_CREDIT_REQUEST_SENT"); its answer changes
    // nothing.
    static void logRequest(const std::string& requestId, const std::vector<std::string>& recipients,
                           int requestType);
    // The message of a request dialog to chosen friends, by type.
    static std::string requestMessage(int requestType);

    // Reads the player's received requests from the network. Calls exactly one of the two
    // handlers, later (never inside this call): the records (see AppRequestsReply), or an error
    // whose id is 1009 when the network refused the token, 101 when it could not be reached or
    // failed otherwise, 1132 when its reply was not JSON.
    static void loadFbAppRequests(RequestsHandler onComplete, ErrorHandler onError);
    // Deletes the request on the network and reports nothing. A deletion that fails asks the
    // game server for a fresh token and tries again, at most DELETION_RETRIES times. An id that
    // is not a request id is not sent.
    static void notificationClear(const std::string& requestId);

    // Makes this helper the player model's mailbox: its poll reads through loadFbAppRequests and
    // its removals delete through notificationClear.
    static void installMailbox();

    static void resetForTests();
};
