/*
 * Keeps the player's state in memory and writes part of it through to DataStore. getInstance
 * builds the model and then runs initialize, which loads most stored values through the public
 * setters, so loading also writes them back and raises their events. logout resets the store and
 * the account's fields and then takes the same path. The mailbox poll starts at the end of
 * initialize, and each round arms the next one on the juggler.
 */
#include "UserInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "GameConstants.h"
#include "GameHelpers.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "common/QuillmoorEventDispatcher.h"
#include "common/SingletonAccess.h"
#include "engine/animation/BoundCallback.h"

// The type is complete only in this file, so other files cannot create a lock to hand to the
// constructor.
class UserInfo::SingletonLock {};

namespace {

using engine::LocalValue;

std::unique_ptr<UserInfo>& instanceSlot() {
    // A local static is built at the first call, so the slot does not depend on the order in which
    // globals are initialized.
    static std::unique_ptr<UserInfo> instance;
    return instance;
}

UserInfo::SocialMailbox& installedMailbox() {
    // Kept outside the model, so a mailbox can be installed before the first poll and survives
    // resetForTests.
    static UserInfo::SocialMailbox mailbox;
    return mailbox;
}

LocalValue textOrNull(const std::optional<std::string>& text) {
    // A missing text is written as null, so clearing an id also overwrites the old one in the
    // store.
    return text ? LocalValue(*text) : LocalValue(nullptr);
}

void announce(std::string_view type) {
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(type);
}

}  // namespace

UserInfo::UserInfo(const SingletonLock* lock) {
    requireSingletonLock(lock);
}

UserInfo::~UserInfo() {
    if (nextPoll_) {
        nextPoll_->cancel();
    }
}

UserInfo& UserInfo::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) {
        static const SingletonLock lock;
        instance = std::make_unique<UserInfo>(&lock);
        // After the slot holds the model: listeners of the events that initialize raises may
        // already read it.
        instance->initialize();
    }
    return *instance;
}

void UserInfo::resetForTests() {
    instanceSlot().reset();
}

void UserInfo::setSocialMailbox(SocialMailbox mailbox) {
    installedMailbox() = std::move(mailbox);
}

UserInfo::SocialMailbox UserInfo::mailbox() const {
    return installedMailbox();
}

void UserInfo::writeFirstRunValues(StoredAccount account) {
    // What the credential store keeps of an account; a plain store that starts afresh (its file
    // was damaged) must not wipe it.
    const auto keptAccountValue = [account](std::string_view key) {
        if (account != StoredAccount::Keep ||
            (key != DataStore::PLAYER_ID && key != DataStore::PLAYER_SECRET &&
             key != DataStore::FB_ACCESS_TOKEN_KEY)) {
            return false;
        }
        const auto stored = DataStore::read(key);
        // A stored null does not count as kept. With Keep, a PLAYER_ID of "42" survives and a null
        // one is written afresh; with Forget both end as null.
        return stored && !std::holds_alternative<std::nullptr_t>(*stored);
    };
    // INITIALIZER is part of the table: once it is stored, initialize does not write these values
    // again at the next start.
    const std::pair<std::string_view, LocalValue> firstRun[] = {
        {DataStore::HAS_SEEN_GROUND_FLOOR_ANIMATION, false},
        {DataStore::SOUND_ENABLED, true},
        {DataStore::MUSIC_ENABLED, true},
        {DataStore::VIBRATION_ENABLED, true},
        {DataStore::INITIALIZER, true},
        {DataStore::FACEBOOK_USER_ID, nullptr},
        {DataStore::FB_ACCESS_TOKEN_KEY, nullptr},
        {DataStore::FB_EXPIRATION_DATE_KEY, nullptr},
        {DataStore::PUSH_TOKEN, std::string()},
        {DataStore::GAME_CENTER_ID, std::string()},
        {DataStore::PLAYER_ID, nullptr},
        {DataStore::PLAYER_SECRET, nullptr},
        {DataStore::TOP_FLOOR_REACHED, std::int64_t{0}},
    };
    for (const auto& [key, value] : firstRun) {
        if (!keptAccountValue(key)) {
            DataStore::write(value, key);
        }
    }
}

void UserInfo::initialize() {
    const auto initializer = DataStore::read(DataStore::INITIALIZER);
    if (!initializer || std::holds_alternative<std::nullptr_t>(*initializer)) {
        writeFirstRunValues(StoredAccount::Keep);
    }

    // These reads come after the first-run write, so that a fresh store already has its defaults.
    // Going through the setters writes each value back, and setSoundEnabled raises its event even
    // while the model loads.
    setSoundEnabled(DataStore::readFlag(DataStore::SOUND_ENABLED));
    setMusicEnabled(DataStore::readFlag(DataStore::MUSIC_ENABLED));
    setVibrationEnabled(DataStore::readFlag(DataStore::VIBRATION_ENABLED));
    setFacebookUserId(DataStore::readText(DataStore::FACEBOOK_USER_ID));
    setPlayerId(DataStore::readText(DataStore::PLAYER_ID));
    setPlayerSecret(DataStore::readText(DataStore::PLAYER_SECRET));

    experienceLevel = 0;
    experienceLevelXP = 0;
    experienceLevelRange = 1;
    powerupInventory_.clear();
    setSecondsUntilNextCreditBonus(0);
    minimumSpinTime = 800;
    setFacebookFriends({});
    shouldPopInviteDialog = true;
    hasLoadedAMachine = false;
    lastMachinePlayed = 0;

    // The stock is still empty here, so the stored choice comes back without the stock test.
    const auto storedPowerup = DataStore::read(DataStore::POWERUP_ACTIVE);
    // The first-run table has no POWERUP_ACTIVE, so its default is written here. The field is then
    // assigned directly, because setActivePowerup would refuse a stored type while the inventory
    // is empty.
    if (!storedPowerup || std::holds_alternative<std::nullptr_t>(*storedPowerup)) {
        DataStore::write(std::string(GameConstants::MULTIPLIER_NONE), DataStore::POWERUP_ACTIVE);
    }
    activePowerup_ = DataStore::readText(DataStore::POWERUP_ACTIVE).value_or("");

    levelUpRewards = nullptr;
    developerLog.clear();

    // The poll asks facebookEnabled, so it has to come after the social id has been loaded.
    loadMailboxNotifications();
}

void UserInfo::logout() {
    // The store is reset first because initialize reads the identity back from it; in the opposite
    // order the old account would be loaded again.
    writeFirstRunValues(StoredAccount::Forget);
    forgetAccountValues();
    initialize();
}

// What the previous account left in memory must not reach the next one: a held sale would block
// the next lobby's own sale, and its balance, medals and stars would show until replaced.
void UserInfo::forgetAccountValues() {
    // NaN is also the field's starting value and marks a balance that has not been set. It
    // compares unequal even to itself, so test it with std::isnan.
    creditBalance = std::numeric_limits<double>::quiet_NaN();
    lifetimeWinnings = 0;
    allTimeWinnings = 0.0;
    tier1MedalCount = 0;
    tier2MedalCount = 0;
    tier3MedalCount = 0;
    tier4MedalCount = 0;
    allowSelectAllInviteButton = false;
    wantsToFacebook = false;
    wantsToAskFriends = false;
    bundleSale.reset();
    starCount = 0;
    starsToUnlockNextFloor = 0;
}

void UserInfo::setPlayerId(std::optional<std::string> id) {
    playerId_ = std::move(id);
    DataStore::write(textOrNull(playerId_), DataStore::PLAYER_ID);
}

void UserInfo::setPlayerSecret(std::optional<std::string> secret) {
    playerSecret_ = std::move(secret);
    DataStore::write(textOrNull(playerSecret_), DataStore::PLAYER_SECRET);
}

void UserInfo::setFacebookUserId(std::optional<std::string> id) {
    facebookUserId_ = std::move(id);
    DataStore::write(textOrNull(facebookUserId_), DataStore::FACEBOOK_USER_ID);
}

bool UserInfo::hasPlayerId() const {
    if (!playerId_ || playerId_->empty() || *playerId_ == "null" || *playerId_ == "undefined") {
        return false;
    }
    return isPositiveId(playerId_);
}

bool UserInfo::facebookEnabled() const {
    return isPositiveId(facebookUserId_);
}

bool UserInfo::isDeveloper() const {
    if (!facebookUserId_ || !GameConstants::DEVELOPER_TOOLS()) {
        return false;
    }
    // Held in a local so that begin and end belong to the same container even if the list is
    // returned by value.
    const auto developers = GameConstants::DEVELOPERS();
    return std::find(developers.begin(), developers.end(), *facebookUserId_) != developers.end();
}

void UserInfo::setSoundEnabled(bool enabled) {
    soundEnabled_ = enabled;
    DataStore::write(enabled, DataStore::SOUND_ENABLED);
    // Raised last, so a listener that reads the model finds the new value.
    announce(QuillmoorEvent::SOUND_TOGGLED);
}

void UserInfo::setMusicEnabled(bool enabled) {
    musicEnabled_ = enabled;
    DataStore::write(enabled, DataStore::MUSIC_ENABLED);
}

void UserInfo::setVibrationEnabled(bool enabled) {
    vibrationEnabled_ = enabled;
    DataStore::write(enabled, DataStore::VIBRATION_ENABLED);
}

std::int64_t UserInfo::secondsUntilNextCreditBonus() const {
    // The time left is worked out from the fixed deadline at each call, so nothing has to count
    // down. Cutting toward zero turns 12.9 into 12 and -0.5 into 0.
    const double left =
        GameHelpers::SecondsBetweenDates(GameServices::clock()->wallTime(), creditBonusDeadline_);
    return static_cast<std::int64_t>(std::trunc(left));
}

void UserInfo::setSecondsUntilNextCreditBonus(std::int64_t seconds) {
    creditBonusDeadline_ = engine::Clock::wallTimeAfter(GameServices::clock()->wallTime(), seconds);
}

void UserInfo::setPowerupInventoryAmount(std::int64_t amount, std::string_view powerupType) {
    // The amount replaces the old one and is not added to it: 3 followed by 2 leaves 2.
    powerupInventory_.insert_or_assign(std::string(powerupType), amount);
}

std::int64_t UserInfo::powerupInventoryAmountForKey(std::string_view powerupType) const {
    // find leaves the map unchanged for an unknown type, where operator[] would insert an entry.
    const auto found = powerupInventory_.find(powerupType);
    return found == powerupInventory_.end() ? 0 : found->second;
}

std::int64_t UserInfo::powerupInventoryTotalCount() const {
    std::int64_t total = 0;
    for (const auto& [type, count] : powerupInventory_) {
        total += count;
    }
    return total;
}

const std::string& UserInfo::activePowerup() {
    // This is why the getter is not const: an empty choice is replaced in memory, while the store
    // is left alone.
    if (activePowerup_.empty()) {
        activePowerup_ = GameConstants::MULTIPLIER_NONE;
    }
    return activePowerup_;
}

bool UserInfo::setActivePowerup(std::string_view powerupType) {
    // A type missing from the inventory counts as 0 and is refused like one that has run out.
    // Accepting a type takes nothing off its stock.
    if (powerupType != GameConstants::MULTIPLIER_NONE && powerupInventoryAmountForKey(powerupType) <= 0) {
        return false;
    }
    activePowerup_ = powerupType;
    DataStore::write(activePowerup_, DataStore::POWERUP_ACTIVE);
    announce(QuillmoorEvent::POWERUP_CHANGED);
    return true;
}

void UserInfo::setFacebookFriends(std::vector<Friend> friends) {
    facebookFriends_ = std::move(friends);
    QuillmoorEventDispatcher::getInstance().dispatchEvent(
        QuillmoorEvent(QuillmoorEvent::FACEBOOK_FRIENDS_LOADED));
}

void UserInfo::loadMailboxNotifications() {
    // The list is emptied before the reply arrives, so the callbacks need to know what it held.
    // After a list of 3, an empty reply is still announced; after an empty list it stays silent.
    const bool hadRequests = !mailboxNotifications_.empty();
    mailboxNotifications_.clear();
    const auto load = mailbox().loadFbAppRequests;
    if (facebookEnabled() && load) {
        load(engine::boundTo(
                 lifetime_.token(),
                 [this, hadRequests](std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests) {
                     takeMailboxResult(std::move(requests), hadRequests);
                 }),
             // A failed poll leaves the list as it is (empty, unless a later poll filled it).
             engine::boundTo(lifetime_.token(), [this, hadRequests](const DatabaseError&) {
                 if (hadRequests && mailboxNotifications_.empty()) {
                     announce(QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED);
                 }
             }));
    } else if (hadRequests) {
        announce(QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED);
    }

    // Without the cancel, a call made from outside the timer would start a second chain of polls
    // beside the running one.
    if (nextPoll_) {
        nextPoll_->cancel();
    }
    // Armed for a guest too, so a later login is picked up by the next round.
    nextPoll_ = GameServices::juggler().delayedCall(lifetime_.token(), MAILBOX_POLL_SECONDS,
                                                    [this] { loadMailboxNotifications(); });
}

// The badge must learn of every change of the list, the emptying of a full one included.
void UserInfo::takeMailboxResult(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> requests,
                                 bool hadRequests) {
    // The reply replaces the whole list, so when two polls overlap the one that answers last wins.
    mailboxNotifications_ = std::move(requests);
    if (!mailboxNotifications_.empty() || hadRequests) {
        announce(QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED);
    }
}

void UserInfo::removeNotification(const std::shared_ptr<QuillmoorFBAppRequestData>& request) {
    // This compares pointers, not request ids, so another object with the same id is not found.
    // The event is raised even when nothing was removed.
    const auto found = std::find(mailboxNotifications_.begin(), mailboxNotifications_.end(), request);
    if (found != mailboxNotifications_.end()) {
        mailboxNotifications_.erase(found);
    }
    announce(QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED);
    const auto clear = mailbox().notificationClear;
    if (request && clear) {
        clear(request->requestId);
    }
}

std::int64_t UserInfo::topFloorReached() const {
    return DataStore::readInteger(DataStore::TOP_FLOOR_REACHED);
}

void UserInfo::setTopFloorReached(std::int64_t floor) {
    DataStore::write(floor, DataStore::TOP_FLOOR_REACHED);
}

void UserInfo::evaluateBundleExpiration() {
    // A sale with exactly 0 seconds left is kept; it goes once the count is negative.
    if (bundleSale && bundleSale->secondsRemaining() < 0) {
        bundleSale.reset();
    }
}

// Scans the text by hand: blanks, an optional sign, then digits up to the first other character. "
// +0042x" is positive, while "-5", "000", "abc" and an empty text are not.
bool UserInfo::isPositiveId(const std::optional<std::string>& text) {
    if (!text) {
        return false;
    }
    auto at = text->begin();
    // The cast matters because isspace and isdigit are undefined for negative char values.
    while (at != text->end() && std::isspace(static_cast<unsigned char>(*at))) {
        ++at;
    }
    if (at != text->end() && (*at == '+' || *at == '-')) {
        if (*at == '-') {
            return false;
        }
        ++at;
    }
    bool positive = false;
    for (; at != text->end() && std::isdigit(static_cast<unsigned char>(*at)); ++at) {
        // One digit other than 0 is enough, so no number is built that could overflow.
        positive = positive || *at != '0';
    }
    return positive;
}
