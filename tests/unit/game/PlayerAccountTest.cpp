/*
 * Checks where an account is written when it is stored: to the UserInfo singleton, to the data
 * store and, for the secret, to the credentials. A separate guest pair of id and secret is
 * replaced just for guests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Database.h"
#include "PlayerAccount.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "support/GameTest.h"

namespace {

class PlayerAccountTest : public GameTest {};

// Only a social id whose number is 0 is a guest's: a text that is no number must not overwrite
// the guest account a player may want to return to.
TEST_F(PlayerAccountTest, TheGuestPairIsWrittenOnlyForASocialIdOfZero) {
    struct Case {
        std::string facebookUserId;
        bool guest;
    };
    // The text " 00" counts as a guest's because it reads as the number 0, so comparing with "0"
    // would not do. The empty text and "abc" are no numbers and must not be taken for 0.
    for (const Case& c : {Case{"0", true}, Case{" 00", true}, Case{"10000000000000001", false},
                          Case{"abc", false}, Case{"", false}}) {
        SCOPED_TRACE(c.facebookUserId);
        // A known old pair is written before each case, so a pair left alone (7) can be told from
        // one overwritten (1234), and no case sees the result of the one before.
        DataStore::write(std::string("7"), DataStore::PLAYER_GUEST_ID);
        DataStore::write(std::string("old guest secret"), DataStore::PLAYER_GUEST_SECRET);

        PlayerAccount::store({"Tessa", "1234", c.facebookUserId, "new secret"});

        const UserInfo& user = UserInfo::getInstance();
        EXPECT_EQ(user.playerId(), "1234");
        EXPECT_EQ(user.playerSecret(), "new secret");
        EXPECT_EQ(user.facebookUserId(), c.facebookUserId);
        EXPECT_EQ(DataStore::readText(DataStore::PLAYER_ID), "1234");
        EXPECT_EQ(DataStore::readText(DataStore::FACEBOOK_USER_ID), c.facebookUserId);
        EXPECT_EQ(credentials->read("PLAYER_SECRET"), "new secret") << "the secret lives beside the ids";
        EXPECT_EQ(DataStore::readText(DataStore::PLAYER_GUEST_ID), c.guest ? "1234" : "7");
        EXPECT_EQ(DataStore::readText(DataStore::PLAYER_GUEST_SECRET),
                  c.guest ? "new secret" : "old guest secret");
    }
}

}  // namespace
