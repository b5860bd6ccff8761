#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DatabaseError.h"
#include "Friend.h"
#include "PurchaseBundle/BundleInfo.h"
#include "QuillmoorFBAppRequestData.h"
#include "engine/animation/DelayedCall.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Lifetime.h"

// The one in-memory model of the player, shared by every screen. Identity, settings, the active
// powerup and the highest delivered floor mirror keys of the local store and are loaded from it
// when the model is built; everything else is filled from the server's replies and by the
// screens. The model also runs the gift-mailbox poll, every 600 s for the whole run.
//
// Plain values without side effects are public fields; properties that write the store or raise
// an event on assignment have a getter and a setter.
class UserInfo {
    class SingletonLock;

public:
    static constexpr double MAILBOX_POLL_SECONDS = 600.0;

    // Where the mailbox poll reads the player's gift requests and deletes a handled one: the
    // social network's helper, which the start-up puts in place (the test world too, unless a
    // test puts its own); without one nothing is read or deleted.
    struct SocialMailbox {
        using RequestsHandler =
            std::function<void(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests)>;
        using ErrorHandler = std::function<void(const DatabaseError& error)>;

        std::function<void(RequestsHandler, ErrorHandler)> loadFbAppRequests;
        std::function<void(const std::string& requestId)> notificationClear;
    };

    // Only getInstance can pass the lock; any other construction throws InvalidSingletonAccess.
    explicit UserInfo(const SingletonLock* lock);
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    // Built on first use from the local store of the installed services.
    static UserInfo& getInstance();
    // Drops the model, so the next getInstance builds it afresh (tests, after installing their
    // services). Its pending poll goes with it.
    static void resetForTests();
    // Replaces where the mailbox comes from; an empty member falls back to the social helper.
    static void setSocialMailbox(SocialMailbox mailbox);

    // Loads the model from the store, writing the first-run values when the store has none.
    void initialize();
    // Writes the first-run values, forgets what belonged to the account, and initializes again.
    void logout();

    // Identity. Each setter writes its key; the secret is never logged or shown.
    const std::optional<std::string>& playerId() const { return playerId_; }
    void setPlayerId(std::optional<std::string> id);
    const std::optional<std::string>& playerSecret() const { return playerSecret_; }
    void setPlayerSecret(std::optional<std::string> secret);
    // The social-network id as a text, "0" for a guest.
    const std::optional<std::string>& facebookUserId() const { return facebookUserId_; }
    void setFacebookUserId(std::optional<std::string> id);
    // An id that is set, not "null", "undefined" or empty, and whose leading integer is above 0.
    bool hasPlayerId() const;
    // Whether a stored id stands for an account: it starts (after blanks) with a decimal integer
    // above 0. Only the digits matter, so a 17-digit social id is judged without becoming a number.
    static bool isPositiveId(const std::optional<std::string>& text);
    // Logged in to the social network: the social id's leading integer is above 0.
    bool facebookEnabled() const;
    // A developer of this build: the developer tools are switched on by the settings and the
    // social id is on the developer list.
    bool isDeveloper() const;

    // Settings. Assigning `soundEnabled` raises "SOUND_TOGGLED" every time, after the write.
    bool soundEnabled() const { return soundEnabled_; }
    void setSoundEnabled(bool enabled);
    bool musicEnabled() const { return musicEnabled_; }
    void setMusicEnabled(bool enabled);
    bool vibrationEnabled() const { return vibrationEnabled_; }
    void setVibrationEnabled(bool enabled);

    // Whole seconds from now to the next timed credit bonus, cut toward zero: 0 from a second
    // before the deadline to a second after it, negative from then on.
    std::int64_t secondsUntilNextCreditBonus() const;
    void setSecondsUntilNextCreditBonus(std::int64_t seconds);

    // Powerups.
    const std::map<std::string, std::int64_t, std::less<>>& powerupInventory() const {
        return powerupInventory_;
    }
    void setPowerupInventoryAmount(std::int64_t amount, std::string_view powerupType);
    std::int64_t powerupInventoryAmountForKey(std::string_view powerupType) const;
    std::int64_t powerupInventoryTotalCount() const;
    // "MULTIPLIER_NONE" when nothing is held.
    const std::string& activePowerup();
    // Accepted only for "MULTIPLIER_NONE" or a type in stock: then stored and announced with
    // "POWERUP_CHANGED". Anything else changes nothing; the result tells which it was.
    bool setActivePowerup(std::string_view powerupType);

    // Friends: every assignment raises "FACEBOOK_FRIENDS_LOADED". The list is shared: what a
    // reader takes out of it is gone for the next one.
    std::vector<Friend>& facebookFriends() { return facebookFriends_; }
    void setFacebookFriends(std::vector<Friend> friends);

    // The gift mailbox, in the order the social network listed the requests.
    const std::vector<std::shared_ptr<QuillmoorFBAppRequestData>>& mailboxNotifications() const {
        return mailboxNotifications_;
    }
    // One poll now, and the next one 600 s from now (a pending one is cancelled).
    void loadMailboxNotifications();
    // Takes that very request out of the mailbox, announces the change and has the social
    // network delete the request.
    void removeNotification(const std::shared_ptr<QuillmoorFBAppRequestData>& request);

    // The highest floor delivered on this device, read from the store at each call.
    std::int64_t topFloorReached() const;
    void setTopFloorReached(std::int64_t floor);
    bool hasUnlockedNewFloor(std::int64_t floorNumber) const { return floorNumber > topFloorReached(); }

    // Drops the sale bundle once it has run out.
    void evaluateBundleExpiration();

    // Plain values, set from replies and by the screens.
    double creditBalance = std::numeric_limits<double>::quiet_NaN();
    int minimumSpinTime = 800;  // milliseconds from sending a spin to presenting it
    std::int64_t experienceLevel = 0;
    std::int64_t experienceLevelXP = 0;
    std::int64_t experienceLevelRange = 1;
    nlohmann::json levelUpRewards;  // null when the last spin raised no level
    std::int64_t lifetimeWinnings = 0;
    double allTimeWinnings = 0.0;
    int tier1MedalCount = 0;
    int tier2MedalCount = 0;
    int tier3MedalCount = 0;
    int tier4MedalCount = 0;
    bool shouldPopInviteDialog = true;
    bool allowSelectAllInviteButton = false;
    bool wantsToFacebook = false;
    bool wantsToAskFriends = false;
    std::optional<BundleInfo> bundleSale;
    int starCount = 0;
    int starsToUnlockNextFloor = 0;
    bool hasLoadedAMachine = false;
    int lastMachinePlayed = 0;
    std::vector<std::string> developerLog;

private:
    enum class StoredAccount { Keep, Forget };
    void writeFirstRunValues(StoredAccount account);
    void forgetAccountValues();
    SocialMailbox mailbox() const;
    void takeMailboxResult(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests,
                           bool hadRequests);

    std::optional<std::string> playerId_;
    std::optional<std::string> playerSecret_;
    std::optional<std::string> facebookUserId_;
    bool soundEnabled_ = false;
    bool musicEnabled_ = false;
    bool vibrationEnabled_ = false;
    engine::Clock::WallTime creditBonusDeadline_{};
    std::map<std::string, std::int64_t, std::less<>> powerupInventory_;
    std::string activePowerup_;
    std::vector<Friend> facebookFriends_;
    std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> mailboxNotifications_;
    std::shared_ptr<engine::DelayedCall> nextPoll_;
    engine::Lifetime lifetime_;  // late poll results and the poll timer die with the model
};
