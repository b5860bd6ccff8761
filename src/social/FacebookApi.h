#pragma once

#include <string>

// The game's own client of the social network's Graph API at its "v2.2/" root: the player's
// friends in one batch request, for the friend picker, and the game's removal from the player's
// account, for the developer menu's log-out. The token stored under "FBAccessTokenKey" is read at
// each call. Whoever wants friends builds one for the load; the load finishes and is announced
// whether or not its builder still holds it.
class FacebookApi {
public:
    static constexpr const char* FRIENDS_URL = "me/friends?fields=id,first_name,last_name";
    static constexpr const char* INVITABLE_FRIENDS_URL =
        "me/invitable_friends?fields=id,first_name,last_name";

    // Later: the friends go to UserInfo, whose setter raises "FACEBOOK_FRIENDS_LOADED" (also for
    // none); or "FACEBOOK_FRIENDS_LOAD_ERROR" when the load failed or its reply could not be read,
    // and the friends held stay as they are.
    void LoadFriends();
    // Revokes the game's permissions on the player's account; the answer only reaches the log.
    static void removeFacebookApp();

    // The batch post's body: the two requests as JSON without blanks, then the token, neither
    // percent-encoded, as the Graph API reads a batch.
    static std::string batchBody(const std::string& accessToken);
};
