/*
 * Runs one account link at a time as a chain of delayed and asynchronous steps: indicator, log-in,
 * server request, then storing the account and telling the lobby. `running_` is set at the start
 * and cleared at each end of the chain, so a new attempt can follow. The lifetime token is what
 * keeps late answers from reaching a destroyed object.
 */
#include "Lobby/AccountLink.h"

#include "Database.h"
#include "PlayerAccount.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "dialogs/TokenRefusedNotice.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/runtime/Log.h"
#include "social/FacebookHelper.h"
#include "widgets/FBConnectingIndicator.h"

namespace {

constexpr std::string_view kLogPrefix = "LobbyState";

}  // namespace

AccountLink::AccountLink(std::weak_ptr<engine::DisplayObjectContainer> lobby, std::function<void()> onLinked)
    : lobby_(std::move(lobby)), onLinked_(std::move(onLinked)) {}

AccountLink::~AccountLink() {
    // Invalidated first, so no pending timer or answer can call in while the rest is taken down.
    lifetime_.invalidate();
    removeIndicator();
}

void AccountLink::start() {
    const auto lobby = lobby_.lock();
    if (running_ || !lobby) {
        return;
    }
    running_ = true;
    indicator_ = FBConnectingIndicator::create();
    lobby->addChild(indicator_);
    const engine::OwnerToken owner = lifetime_.token();
    // The indicator is a courtesy, not a lock: a slow link must not leave it up for ever.
    GameServices::juggler().delayedCall(owner, kIndicatorSeconds, [this] { removeIndicator(); });
    // The log-in call is given no owner, so its callback carries the token and checks it before
    // touching `this`.
    GameServices::juggler().delayedCall(owner, kLoginDelay, [this, owner] {
        FacebookHelper::login([this, owner](const std::string& accessToken) {
            if (!owner.expired()) {
                onLoggedIn(accessToken);
            }
        });
    });
}

void AccountLink::onLoggedIn(const std::string& accessToken) {
    if (accessToken.empty()) {
        // A cancelled log-in is the player's choice, not an error: nothing to send, nothing to say.
        engine::Log::debug(kLogPrefix, "the social log-in ended without a token; nothing is linked");
        removeIndicator();
        running_ = false;
        return;
    }
    // The indicator may already have gone by its own timer when the answer comes, which
    // `removeIndicator` allows for.
    Database::linkFacebookAccount(
        lifetime_.token(), accessToken, [this](AccountResult account) { onLinkComplete(account); },
        [this](const DatabaseError& error) { onLinkError(error); });
}

void AccountLink::onLinkComplete(const AccountResult& account) {
    removeIndicator();
    running_ = false;
    PlayerAccount::store(account);
    engine::Log::debug(kLogPrefix, "the account is linked; the lobby reloads for it");
    // Runs a copy, because the callback may lead the lobby to destroy this object and the member
    // function with it. The account is stored and `running_` cleared before that.
    const auto onLinked = onLinked_;
    if (onLinked) {
        onLinked();
    }
}

void AccountLink::onLinkError(const DatabaseError& error) {
    running_ = false;
    engine::Log::debug(kLogPrefix, "the account link failed with code " + std::to_string(error.errorID));
    // Other error codes are only logged. The refused token is dropped even when the lobby has gone
    // and no notice can show.
    if (error.errorID == ErrorCodes::OAUTH_ERROR) {
        showTokenRefused();
        FacebookHelper::invalidateFacebookToken();
    }
}

void AccountLink::showTokenRefused() {
    const auto lobby = lobby_.lock();
    if (!lobby) {
        return;
    }
    TokenRefusedNotice::showOver(*lobby);
}

void AccountLink::removeIndicator() {
    // Called from the timer, the outcomes and the destructor, so a second call must do nothing.
    if (indicator_) {
        indicator_->removeFromParent(true);
        indicator_.reset();
    }
}
