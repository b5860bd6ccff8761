/*
 * Carries out one of two account steps without a dialog and answers the lobby through one of two
 * callbacks. Arrival on the stage arms a one-frame delay, after which start() either stores the
 * guest token and reports at once, or sends a name to the database and reports from the reply.
 * DataStore links the steps: the log-in writes the token that the name entry reads, and a refused
 * token leaves the name there for the next attempt.
 */
#include "Lobby/IntroductionStandIn.h"

#include "Database.h"
#include "PlayerAccount.h"
#include "common/DataStore.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"

namespace {

constexpr std::string_view kLogPrefix = "IntroductionStandIn";
constexpr const char* kGuestToken = "GUEST";
// Scales the random number for a made-up name: 0.25 gives "Builder 250000".
constexpr double kNameNumbers = 1000000.0;

}  // namespace

IntroductionStandIn::IntroductionStandIn(Role role, std::function<void()> done,
                                         std::function<void()> tokenRefused)
    : role_(role), done_(std::move(done)), tokenRefused_(std::move(tokenRefused)) {
    // weak_from_this() is still empty while the constructor runs, so it is read inside the
    // listener, once a shared_ptr owns the object. The listener cancels itself first, so adding
    // the object to a stage again cannot start it twice.
    addedToStage_ = addEventListener(engine::Event::ADDED_TO_STAGE, [this](engine::Event&) {
        addedToStage_.cancel();
        GameServices::juggler().delayedCall(weak_from_this(), engine::Frames{1}, [this] { start(); });
    });
}

std::shared_ptr<IntroductionStandIn> IntroductionStandIn::logIn(std::function<void()> completion) {
    return std::make_shared<IntroductionStandIn>(Role::LogIn, std::move(completion), nullptr);
}

std::shared_ptr<IntroductionStandIn> IntroductionStandIn::nameEntry(std::function<void()> success,
                                                                    std::function<void()> tokenRefused) {
    return std::make_shared<IntroductionStandIn>(Role::NameEntry, std::move(success),
                                                 std::move(tokenRefused));
}

void IntroductionStandIn::start() {
    if (role_ == Role::LogIn) {
        engine::Log::debug(kLogPrefix, "the log-in dialog is not built yet: playing as a guest");
        DataStore::write(std::string(kGuestToken), DataStore::FB_ACCESS_TOKEN_KEY);
        report(done_);
        return;
    }
    const auto number = static_cast<long long>(GameServices::random() * kNameNumbers);
    // A name kept after a refused token wins over the new made-up one, so the player's name
    // survives another log-in.
    name_ = DataStore::readText(DataStore::TEMP_PLAYER_NAME).value_or("Builder " + std::to_string(number));
    engine::Log::debug(kLogPrefix, "the name entry is not built yet: creating the player \"" + name_ + "\"");
    const auto token = DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY).value_or(kGuestToken);
    Database::submitNameAndFetchAccount(
        weak_from_this(), name_, token, [this](const AccountResult& account) { onAccount(account); },
        [this](const DatabaseError& error) { onError(error); });
}

void IntroductionStandIn::onAccount(const AccountResult& account) {
    PlayerAccount::store(account);
    report(done_);
}

// A taken name or another refusal keeps the stand-in waiting, as the real dialog stays open.
void IntroductionStandIn::onError(const DatabaseError& error) {
    engine::Log::debug(kLogPrefix, "creating the player failed with code " + std::to_string(error.errorID));
    // With any other code neither callback runs.
    if (error.errorID == ErrorCodes::OAUTH_ERROR) {
        DataStore::write(name_, DataStore::TEMP_PLAYER_NAME);
        report(tokenRefused_);
    }
}

// The lobby answers by destroying this stand-in: the answer must not live in it meanwhile.
void IntroductionStandIn::report(const std::function<void()>& answer) {
    // `answer` refers to done_ or tokenRefused_, which destroy() sets to null; the copy keeps the
    // function whole while it runs, and `self` keeps the object until the call returns.
    const auto self = shared_from_this();
    const std::function<void()> run = answer;
    if (run) {
        run();
    }
}

// Ends both ways start() could still be reached, the listener and the delayed call. With the
// callbacks null, a database reply that still came in would report to nobody.
void IntroductionStandIn::destroy() {
    addedToStage_.cancel();
    GameServices::juggler().removeAllOf(weak_from_this());
    done_ = nullptr;
    tokenRefused_ = nullptr;
    engine::Sprite::destroy();
}
