/*
 * Copies a received account into the player model and, for guests, into a second set of stored
 * keys. The social id alone decides whether that second write happens.
 */
#include "PlayerAccount.h"

#include <cctype>

#include "Database.h"
#include "UserInfo.h"
#include "common/DataStore.h"

void PlayerAccount::store(const AccountResult& account) {
    // The model's setters write "PLAYER_ID", "FACEBOOK_USER_ID" and "PLAYER_SECRET".
    UserInfo& user = UserInfo::getInstance();
    user.setFacebookUserId(account.facebookUserId);
    user.setPlayerId(account.playerId);
    user.setPlayerSecret(account.playerSecret);
    // Other accounts leave the guest keys untouched, so an earlier guest's id and secret survive a
    // login with a social account.
    if (isGuestSocialId(account.facebookUserId)) {
        DataStore::write(account.playerId, DataStore::PLAYER_GUEST_ID);
        DataStore::write(account.playerSecret, DataStore::PLAYER_GUEST_SECRET);
    }
}

// Reads like a number parser that stops at the first non-digit: " -0abc" is a guest, "007" fails
// at the 7, and "" or "abc" fail for lack of a digit.
bool PlayerAccount::isGuestSocialId(const std::string& facebookUserId) {
    auto at = facebookUserId.begin();
    while (at != facebookUserId.end() && std::isspace(static_cast<unsigned char>(*at))) {
        ++at;
    }
    if (at != facebookUserId.end() && (*at == '+' || *at == '-')) {
        ++at;
    }
    bool digits = false;
    for (; at != facebookUserId.end() && std::isdigit(static_cast<unsigned char>(*at)); ++at) {
        if (*at != '0') {
            return false;
        }
        digits = true;
    }
    return digits;
}
