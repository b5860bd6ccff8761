/*
 * Checks the player model: what it stores, what it restores after a restart, which events it
 * raises and how it polls the social mailbox. The fixture resets the singleton around each test
 * and gives it a hand-driven mailbox, while a GameTestWorld supplies store, credentials, settings
 * and clock. The model is built on first use, so what a test needs to observe or prepare must be
 * in place before model() is called. Settings go through DataStore, which the tests also read
 * directly to compare the stored value with the one in memory. Time-based rules are stepped with
 * the manual clock.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameConstants.h"
#include "RequestForm.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/QuillmoorEventDispatcher.h"
#include "common/SingletonAccess.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/LocalObject.h"
#include "support/GameTestWorld.h"

namespace {

using engine::LocalValue;
using Requests = std::vector<std::shared_ptr<QuillmoorFBAppRequestData>>;

// Counts the bus events the model raises.
class EventCounter {
public:
    // The listeners capture this, so a counter has to stay where it was built for as long as it
    // listens.
    explicit EventCounter(std::initializer_list<std::string_view> types) {
        for (const auto type : types) {
            subscriptions_.push_back(QuillmoorEventDispatcher::getInstance().addEventListener(
                type, [this](const QuillmoorEvent& event) { ++counts_[event.type()]; }));
        }
    }
    // A type that was never heard reads as 0, and since find() is used the lookup adds no entry.
    int operator[](std::string_view type) const {
        const auto found = counts_.find(std::string(type));
        return found == counts_.end() ? 0 : found->second;
    }
    void clear() { counts_.clear(); }

private:
    std::vector<EventSubscription> subscriptions_;
    std::map<std::string, int> counts_;
};

// A mailbox the test answers by hand: each poll waits in `pending` until the test replies.
struct FakeMailbox {
    // Both handlers are kept, so the test decides later whether a poll succeeds or fails.
    struct Poll {
        UserInfo::SocialMailbox::RequestsHandler onComplete;
        UserInfo::SocialMailbox::ErrorHandler onError;
    };
    std::vector<Poll> pending;
    std::vector<std::string> cleared;
    int polls = 0;

    // The returned functions point back to this object, which therefore must outlive their use by
    // the model.
    UserInfo::SocialMailbox service() {
        return {[this](UserInfo::SocialMailbox::RequestsHandler onComplete,
                       UserInfo::SocialMailbox::ErrorHandler onError) {
                    ++polls;
                    pending.push_back({std::move(onComplete), std::move(onError)});
                },
                [this](const std::string& requestId) { cleared.push_back(requestId); }};
    }
    // Answers the oldest poll. It is taken off the list before its handler runs, so a handler that
    // polls again can append safely to `pending`. There must be a waiting poll, since front() on
    // an empty vector is undefined.
    void reply(Requests requests) {
        auto poll = std::move(pending.front());
        pending.erase(pending.begin());
        poll.onComplete(std::move(requests));
    }
    void fail() {
        auto poll = std::move(pending.front());
        pending.erase(pending.begin());
        poll.onError(DatabaseError{1009, "refused"});
    }
};

// Every call makes a new record, so two with the same id are equal in content but are different
// objects.
std::shared_ptr<QuillmoorFBAppRequestData> giftRequest(std::string id) {
    return std::make_shared<QuillmoorFBAppRequestData>(std::move(id), 302, "10000000000000005", "Ann", "");
}

class UserInfoTest : public ::testing::Test {
protected:
    // The old model is dropped before the mailbox is replaced, so the next one is built with the
    // fake in place.
    UserInfoTest() {
        UserInfo::resetForTests();
        UserInfo::setSocialMailbox(mailbox.service());
    }
    // The destructor body runs before the members are destroyed, so the model goes while the world
    // and the mailbox it uses still exist. The mailbox functions are then cleared because they
    // point into this fixture.
    ~UserInfoTest() override {
        UserInfo::resetForTests();
        UserInfo::setSocialMailbox({});
    }

    UserInfo& model() { return UserInfo::getInstance(); }

    // A program restart: the model is built again from what the store holds.
    UserInfo& restart() {
        // References to the old model dangle from here on; tests continue with the returned one.
        UserInfo::resetForTests();
        services.reinstall();
        return model();
    }

    game_testing::GameTestWorld services;
    FakeMailbox mailbox;
};

TEST_F(UserInfoTest, FirstRunWritesTheDefaultsAndStartsSignedOut) {
    // The counter is created before the first model() call because both events are raised while
    // the model is being built.
    EventCounter events{QuillmoorEvent::SOUND_TOGGLED, QuillmoorEvent::FACEBOOK_FRIENDS_LOADED};
    auto& user = model();
    EXPECT_TRUE(user.soundEnabled());
    EXPECT_TRUE(user.musicEnabled());
    EXPECT_TRUE(user.vibrationEnabled());
    EXPECT_FALSE(user.hasPlayerId());
    EXPECT_FALSE(user.facebookEnabled());
    EXPECT_EQ(user.activePowerup(), "MULTIPLIER_NONE");
    EXPECT_EQ(user.topFloorReached(), 0);
    EXPECT_TRUE(std::isnan(user.creditBalance));
    EXPECT_EQ(user.minimumSpinTime, 800);
    EXPECT_EQ(events[QuillmoorEvent::SOUND_TOGGLED], 1);
    EXPECT_EQ(events[QuillmoorEvent::FACEBOOK_FRIENDS_LOADED], 1);

    // A nullptr here means a key that is present with a null value. A missing key would read as an
    // empty optional and fail the comparison.
    const std::pair<const char*, LocalValue> firstRun[] = {
        {"HAS_SEEN_GROUND_FLOOR_ANIMATION", false},
        {"SOUND_ENABLED", true},
        {"MUSIC_ENABLED", true},
        {"VIBRATION_ENABLED", true},
        {"INITIALIZER", true},
        {"FACEBOOK_USER_ID", nullptr},
        {"FBAccessTokenKey", nullptr},
        {"FBExpirationDateKey", nullptr},
        {"PUSH_TOKEN", std::string()},
        {"GAME_CENTER_ID", std::string()},
        {"PLAYER_ID", nullptr},
        {"PLAYER_SECRET", nullptr},
        {"TOP_FLOOR_REACHED", std::int64_t{0}},
        {"POWERUP_ACTIVE", std::string("MULTIPLIER_NONE")},
    };
    for (const auto& [key, value] : firstRun) {
        EXPECT_EQ(DataStore::read(key), std::optional<LocalValue>(value)) << key;
    }
}

TEST_F(UserInfoTest, IdentityAndSettingsSurviveARestart) {
    auto& user = model();
    user.setPlayerId("15");
    user.setPlayerSecret("secret-15");
    user.setFacebookUserId("10000000000000001");
    user.setSoundEnabled(false);
    user.setMusicEnabled(false);
    // Stock comes first, since an active powerup is refused without it.
    user.setPowerupInventoryAmount(2, "MULTIPLIER_X3");
    ASSERT_TRUE(user.setActivePowerup("MULTIPLIER_X3"));
    user.setTopFloorReached(4);

    auto& again = restart();
    EXPECT_EQ(again.playerId(), "15");
    EXPECT_EQ(again.playerSecret(), "secret-15");
    EXPECT_EQ(again.facebookUserId(), "10000000000000001");
    EXPECT_FALSE(again.soundEnabled());
    EXPECT_FALSE(again.musicEnabled());
    EXPECT_TRUE(again.vibrationEnabled());
    EXPECT_EQ(again.topFloorReached(), 4);
    // Restored without the stock test: the stock is empty until the first reply.
    EXPECT_EQ(again.powerupInventoryTotalCount(), 0);
    EXPECT_EQ(again.activePowerup(), "MULTIPLIER_X3");
}

TEST(UserInfoStoreTest, ADamagedLocalStoreKeepsTheAccountThatTheCredentialStoreHolds) {
    // The credentials live in a separate folder, so they survive when the local database is
    // overwritten below. This test builds its own world to pass that store in, and therefore
    // resets the model itself at both ends.
    engine::testing::TemporaryFolder credentialFolder;
    game_testing::GameTestWorld services(
        {.credentials = std::make_shared<engine::FileCredentialStore>(credentialFolder.path())});
    UserInfo::resetForTests();
    UserInfo::getInstance().setPlayerId("15");
    UserInfo::getInstance().setPlayerSecret("secret-15");
    DataStore::write(std::string("77"), "PLAYER_GUEST_ID");
    DataStore::write(std::string("guest-secret"), "PLAYER_GUEST_SECRET");
    DataStore::write(std::string("token"), "FBAccessTokenKey");
    // The request fields of the intact account are recorded here, to be compared with those built
    // after the damage.
    const auto before = RequestForm::build("LOAD_LOBBY", {});

    // The program starts again over a local store that is no database any more.
    UserInfo::resetForTests();
    // Filling the database with 4096 equal bytes leaves a file that exists but cannot be opened as
    // a database.
    ASSERT_TRUE(engine::FileSystem::write(services.storage / "Vantorra.db", std::string(4096, '\x5a')).ok());
    // A new store object over the same folder has to read the values back from disk, as a new
    // process would.
    services.credentials = std::make_shared<engine::FileCredentialStore>(credentialFolder.path());
    services.reinstall();
    const UserInfo& user = UserInfo::getInstance();

    EXPECT_TRUE(user.hasPlayerId()) << "the lobby must ask for LOAD_LOBBY, not LOAD_LOBBY_NEW_PLAYER";
    EXPECT_EQ(user.playerId(), "15");
    EXPECT_EQ(user.playerSecret(), "secret-15");
    const auto after = RequestForm::build("LOAD_LOBBY", {});
    // A missing field becomes readable text, which makes a failed comparison easy to understand.
    const auto field = [](const engine::FormFields& form, std::string_view name) {
        for (const auto& [key, value] : form) {
            if (key == name) {
                return value;
            }
        }
        return std::string("(absent)");
    };
    for (const char* name : {"uid", "s", "oauth_token"}) {
        EXPECT_EQ(field(after, name), field(before, name)) << name;
    }
    EXPECT_EQ(DataStore::readText("PLAYER_GUEST_ID"), "77");
    EXPECT_EQ(DataStore::readText("PLAYER_GUEST_SECRET"), "guest-secret");
    // The rebuilt plain store holds the id again, and the first-run values around it.
    EXPECT_EQ(engine::LocalObject(services.storage.path(), "Vantorra").read("PLAYER_ID"),
              std::optional<LocalValue>(std::string("15")));
    EXPECT_TRUE(user.soundEnabled());
    // The model is released while the world and the credential folder declared above are still
    // alive.
    UserInfo::resetForTests();
}

TEST_F(UserInfoTest, PlayerAndSocialIdsCountOnlyWithAPositiveLeadingInteger) {
    struct Case {
        std::optional<std::string> id;
        bool counts;
    };
    // Leading spaces and trailing text are tolerated, so " 15x" counts as 15, while "000" and "-5"
    // are not positive. The last row has 23 digits, more than a 64-bit integer can hold, and must
    // still count instead of wrapping or failing.
    const Case cases[] = {
        {std::nullopt, false},
        {"", false},
        {"0", false},
        {"null", false},
        {"undefined", false},
        {"abc", false},
        {"-5", false},
        {"000", false},
        {"15", true},
        {" 15x", true},
        {"10000000000000001", true},
        {"99999999999999999999999", true},
    };
    // One model takes all the ids in turn, so a rejected id must also undo the effect of an
    // accepted one.
    auto& user = model();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.value_or("<none>"));
        user.setPlayerId(c.id);
        user.setFacebookUserId(c.id);
        EXPECT_EQ(user.hasPlayerId(), c.counts);
        EXPECT_EQ(user.facebookEnabled(), c.counts);
    }
}

TEST_F(UserInfoTest, ActivePowerupIsAcceptedOnlyWithStock) {
    auto& user = model();
    EventCounter events{QuillmoorEvent::POWERUP_CHANGED};

    // A refusal changes nothing: the value in memory, the stored value and the event count all
    // stay as they were.
    EXPECT_FALSE(user.setActivePowerup("MULTIPLIER_X3"));
    EXPECT_EQ(user.activePowerup(), "MULTIPLIER_NONE");
    EXPECT_EQ(DataStore::readText("POWERUP_ACTIVE"), "MULTIPLIER_NONE");
    EXPECT_EQ(events[QuillmoorEvent::POWERUP_CHANGED], 0);

    user.setPowerupInventoryAmount(1, "MULTIPLIER_X3");
    user.setPowerupInventoryAmount(4, "MULTIPLIER_X5");
    EXPECT_EQ(user.powerupInventoryAmountForKey("MULTIPLIER_X3"), 1);
    EXPECT_EQ(user.powerupInventoryAmountForKey("MULTIPLIER_X2"), 0);
    // The total adds up the amounts of all kinds, here 1 + 4, not the number of kinds.
    EXPECT_EQ(user.powerupInventoryTotalCount(), 5);
    EXPECT_TRUE(user.setActivePowerup("MULTIPLIER_X3"));
    EXPECT_EQ(user.activePowerup(), "MULTIPLIER_X3");
    EXPECT_EQ(DataStore::readText("POWERUP_ACTIVE"), "MULTIPLIER_X3");
    EXPECT_EQ(events[QuillmoorEvent::POWERUP_CHANGED], 1);

    user.setPowerupInventoryAmount(0, "MULTIPLIER_X3");
    // The powerup that is already active is refused as well once its stock is 0.
    EXPECT_FALSE(user.setActivePowerup("MULTIPLIER_X3"));
    EXPECT_TRUE(user.setActivePowerup("MULTIPLIER_NONE"));  // always accepted
    // The two events are the accepted X3 and the accepted NONE; neither the stock changes nor the
    // refusals raise this one.
    EXPECT_EQ(events[QuillmoorEvent::POWERUP_CHANGED], 2);
}

TEST_F(UserInfoTest, SoundToggleIsAnnouncedAfterTheWriteEveryTime) {
    auto& user = model();
    // The listener reads the store while the event is being delivered, so each entry shows what
    // had been written by then.
    std::vector<bool> storedWhenHeard;
    auto listener = QuillmoorEventDispatcher::getInstance().addEventListener(
        QuillmoorEvent::SOUND_TOGGLED,
        [&](const QuillmoorEvent&) { storedWhenHeard.push_back(DataStore::readFlag("SOUND_ENABLED")); });
    user.setSoundEnabled(false);
    // Setting the same value again is announced too, which gives the second false in the expected
    // list.
    user.setSoundEnabled(false);
    user.setSoundEnabled(true);
    EXPECT_EQ(storedWhenHeard, (std::vector<bool>{false, false, true}));
}

TEST_F(UserInfoTest, CreditBonusDeadlineRunsOnTheClock) {
    auto& user = model();
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), 0);
    user.setSecondsUntilNextCreditBonus(90);
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), 90);
    services.clock->advance(89.5);
    // Half a second is left and reads as 0, because the fraction is cut off towards zero.
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), 0);
    services.clock->advance(1.0);
    // The deadline is now half a second in the past, and -0.5 is cut to 0 as well.
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), 0);
    services.clock->advance(9.5);
    // In all 100 s have passed since 90 was set, so the value goes on below zero to -10 instead of
    // stopping at 0.
    EXPECT_EQ(user.secondsUntilNextCreditBonus(), -10);
}

TEST_F(UserInfoTest, MailboxPollsEvery600SecondsAndAnnouncesEveryChange) {
    auto& user = model();
    user.setFacebookUserId("10000000000000001");
    EventCounter events{QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED};
    // Setting the social id may have started polls of its own. The list is emptied and the count
    // noted, so the checks below cover only what follows.
    mailbox.pending.clear();
    const int pollsBefore = mailbox.polls;

    user.loadMailboxNotifications();
    EXPECT_EQ(mailbox.polls, pollsBefore + 1);
    mailbox.reply({giftRequest("r1"), giftRequest("r2"), giftRequest("r3")});
    EXPECT_EQ(user.mailboxNotifications().size(), 3u);
    EXPECT_EQ(events[QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED], 1);

    // At 599.9 s the timer has not fired; 0.2 s more takes it past 600.
    services.advance(599.9);
    EXPECT_EQ(mailbox.polls, pollsBefore + 1);
    services.advance(0.2);
    EXPECT_EQ(mailbox.polls, pollsBefore + 2);
    // The emptied list must reach the badge, or it keeps showing three.
    mailbox.reply({});
    EXPECT_TRUE(user.mailboxNotifications().empty());
    EXPECT_EQ(events[QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED], 2);

    // Empty again: nothing changed, nothing announced; a failure is ignored.
    services.advance(600.0);
    mailbox.reply({});
    services.advance(600.0);
    mailbox.fail();
    EXPECT_EQ(events[QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED], 2);
    // The four polls are the explicit one and three from the timer. The failed one counts as well,
    // and the timer keeps running after it.
    EXPECT_EQ(mailbox.polls, pollsBefore + 4);

    // Every call restarts the period.
    services.advance(300.0);
    user.loadMailboxNotifications();
    // The old period would have ended 300 s after the repeated call. No extra poll after 599 s
    // shows that the earlier timer was replaced and not joined by a second one.
    services.advance(599.0);
    EXPECT_EQ(mailbox.polls, pollsBefore + 5);
    services.advance(1.1);
    EXPECT_EQ(mailbox.polls, pollsBefore + 6);
}

TEST_F(UserInfoTest, GuestPollAsksNothingButStillEmptiesAndRearms) {
    auto& user = model();
    // An id of "0" does not count as signed in, so the mailbox must not be asked although the
    // timer keeps running.
    user.setFacebookUserId("0");
    EventCounter events{QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED};
    const int pollsBefore = mailbox.polls;
    // Two full periods pass, which also covers the timer's second round.
    services.advance(1200.5);
    EXPECT_EQ(mailbox.polls, pollsBefore);
    EXPECT_TRUE(user.mailboxNotifications().empty());
    EXPECT_EQ(events[QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED], 0);
}

TEST_F(UserInfoTest, LateMailboxReplyAfterTheModelWentIsDropped) {
    auto& user = model();
    user.setFacebookUserId("10000000000000001");
    user.loadMailboxNotifications();
    // The ASSERT protects reply(), which needs a waiting poll.
    ASSERT_FALSE(mailbox.pending.empty());
    // The poll's handlers stay in the fake mailbox, so they can still be called after the model is
    // destroyed.
    UserInfo::resetForTests();
    mailbox.reply({giftRequest("late")});  // must not touch the destroyed model
    services.advance(601.0);               // nor must its poll timer fire
    SUCCEED();
}

TEST_F(UserInfoTest, RemovingARequestTakesThatVeryRecordAndAlwaysAnnounces) {
    auto& user = model();
    user.setFacebookUserId("10000000000000001");
    user.loadMailboxNotifications();
    // The pointers are kept because removal goes by object identity and not by request id.
    auto kept = giftRequest("r1");
    auto handled = giftRequest("r2");
    mailbox.reply({kept, handled});
    EventCounter events{QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED};

    user.removeNotification(giftRequest("r1"));  // equal, but not the same record
    EXPECT_EQ(user.mailboxNotifications().size(), 2u);
    user.removeNotification(handled);
    ASSERT_EQ(user.mailboxNotifications().size(), 1u);
    EXPECT_EQ(user.mailboxNotifications()[0], kept);
    user.removeNotification(handled);  // gone already: still announced, still deleted
    EXPECT_EQ(events[QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED], 3);
    // The mailbox is asked to delete the id on each call, even when the list did not hold the
    // record. That gives "r1" from the look-alike and "r2" twice.
    EXPECT_EQ(mailbox.cleared, (std::vector<std::string>{"r1", "r2", "r2"}));
}

TEST_F(UserInfoTest, LogoutClearsTheAccountButKeepsTheDeviceKeys) {
    auto& user = model();
    user.setPlayerId("15");
    user.setPlayerSecret("secret-15");
    user.setFacebookUserId("10000000000000001");
    user.setSoundEnabled(false);
    user.setTopFloorReached(3);
    // These keys are written straight to the store to stand beside the account: the token must be
    // cleared by logout, while the guest keys and the temporary name must stay.
    DataStore::write(std::string("token"), "FBAccessTokenKey");
    DataStore::write(std::string("77"), "PLAYER_GUEST_ID");
    DataStore::write(std::string("guest-secret"), "PLAYER_GUEST_SECRET");
    DataStore::write(std::string("Ann"), "TEMP_PLAYER_NAME");
    user.setPowerupInventoryAmount(1, "MULTIPLIER_X2");
    user.setActivePowerup("MULTIPLIER_X2");
    user.creditBalance = 5000;
    // The amount is larger than a 32-bit integer can hold.
    user.lifetimeWinnings = 9000000000;
    user.tier2MedalCount = 3;
    user.starCount = 12;
    user.bundleSale = BundleInfo("sale_1", 3600, {BundleInfoItem("CREDITS", 1000)}, 0.5, "$1.99");
    user.wantsToFacebook = true;

    user.logout();
    EXPECT_FALSE(user.hasPlayerId());
    EXPECT_FALSE(user.playerSecret().has_value());
    EXPECT_FALSE(user.facebookEnabled());
    EXPECT_TRUE(user.soundEnabled());
    EXPECT_EQ(user.topFloorReached(), 0);
    // Logout writes the first-run null instead of removing the key, so the read gives a present
    // value that is null.
    EXPECT_EQ(DataStore::read("FBAccessTokenKey"), std::optional<LocalValue>(nullptr));
    EXPECT_EQ(DataStore::readText("PLAYER_GUEST_ID"), "77");
    EXPECT_EQ(DataStore::readText("PLAYER_GUEST_SECRET"), "guest-secret");
    EXPECT_EQ(DataStore::readText("TEMP_PLAYER_NAME"), "Ann");
    EXPECT_FALSE(services.credentials->read("PLAYER_ID")) << "the account's id left the credential store too";
    EXPECT_EQ(user.powerupInventoryTotalCount(), 0);
    EXPECT_EQ(user.activePowerup(), "MULTIPLIER_X2");  // the stored choice stays, as on a restart
    // Nothing of the old account reaches the next one.
    EXPECT_FALSE(user.bundleSale.has_value());
    EXPECT_TRUE(std::isnan(user.creditBalance));
    EXPECT_EQ(user.lifetimeWinnings, 0);
    EXPECT_EQ(user.tier2MedalCount, 0);
    EXPECT_EQ(user.starCount, 0);
    EXPECT_FALSE(user.wantsToFacebook);
}

TEST_F(UserInfoTest, ClearAllThenLogoutLeavesExactlyTheFirstRunStore) {
    auto& user = model();
    DataStore::write(std::string("77"), "PLAYER_GUEST_ID");
    DataStore::write(std::string("Ann"), "PLAYER_USERNAME");
    // Logout alone would leave the guest keys in place, so clearAll() has to run first; logout()
    // then writes the first-run values into the emptied store.
    DataStore::clearAll();
    user.logout();
    EXPECT_EQ(DataStore::readText("POWERUP_ACTIVE"), "MULTIPLIER_NONE");
    EXPECT_EQ(DataStore::read("INITIALIZER"), std::optional<LocalValue>(true));
    // These keys have no first-run value, so they must be absent and not merely null.
    EXPECT_FALSE(DataStore::read("PLAYER_GUEST_ID").has_value());
    EXPECT_FALSE(DataStore::read("PLAYER_USERNAME").has_value());
    EXPECT_FALSE(DataStore::read("PLAYER_GUEST_SECRET").has_value());
    EXPECT_FALSE(services.credentials->read("PLAYER_GUEST_ID"));
}

TEST_F(UserInfoTest, DeveloperNeedsTheSwitchAndAListedId) {
    auto& user = model();
    EXPECT_FALSE(user.isDeveloper());  // no id at all
    // A valid social id is not enough: this one is not on the developer list, while the next one
    // is.
    user.setFacebookUserId("10000000000000004");
    EXPECT_FALSE(user.isDeveloper());
    user.setFacebookUserId("10000000000000002");
    EXPECT_TRUE(user.isDeveloper());

    // A release build's settings switch the tools off: an edited local id then grants nothing.
    services.settings->set("DEVELOPER_TOOLS", false);
    // The model and its id are the same as before, so the switch is read at the time of the call.
    EXPECT_FALSE(user.isDeveloper());
}

TEST_F(UserInfoTest, FloorsBundleExpiryAndFriends) {
    auto& user = model();
    user.setTopFloorReached(2);
    // A floor counts as new when it lies above the highest one reached: 3 is new after 2 and no
    // longer new once 3 is stored.
    EXPECT_TRUE(user.hasUnlockedNewFloor(3));
    user.setTopFloorReached(3);
    EXPECT_FALSE(user.hasUnlockedNewFloor(3));

    user.bundleSale = BundleInfo("sale_1", 200, {BundleInfoItem("CREDITS", 1000)}, 0.5, "$1.99");
    // After 200.9 s of a 200 s sale the remainder of -0.9 is cut to 0, which is not yet expired.
    // The 0.2 s added below make it -1.1, which reads as -1 and ends the sale.
    services.clock->advance(200.9);
    user.evaluateBundleExpiration();
    EXPECT_TRUE(user.bundleSale.has_value());  // reads 0 until a full second past the end
    services.clock->advance(0.2);
    user.evaluateBundleExpiration();
    EXPECT_FALSE(user.bundleSale.has_value());

    EventCounter events{QuillmoorEvent::FACEBOOK_FRIENDS_LOADED};
    user.setFacebookFriends({Friend("1", "Ann"), Friend("2", "Bob")});
    EXPECT_EQ(events[QuillmoorEvent::FACEBOOK_FRIENDS_LOADED], 1);
    user.facebookFriends().pop_back();  // the list is shared
    // The getter hands out a reference to the model's own list, so the pop_back above changed the
    // model without raising an event.
    EXPECT_EQ(user.facebookFriends().size(), 1u);
}

TEST_F(UserInfoTest, ASecondModelIsRefusedAndTheSecretIsNeverLogged) {
    // Capturing starts before the secret is set, so the lines from storing it are searched too.
    engine::LogCapture log;
    model().setPlayerSecret("never-in-a-log-4471");
    // The restart adds the loading of the stored secret to what the log is checked for.
    restart();
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("never-in-a-log-4471"), std::string::npos) << line;
    }
    try {
        // Building the model directly, outside getInstance(), must throw; FAIL is reached only if
        // it does not.
        UserInfo second(nullptr);
        FAIL() << "a second model was built";
    } catch (const InvalidSingletonAccess& error) {
        EXPECT_STREQ(error.what(), "Invalid Singleton access.  Use Model.instance.");
    }
}

}  // namespace
