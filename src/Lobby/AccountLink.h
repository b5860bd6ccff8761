#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Lifetime.h"

namespace engine {
class DisplayObjectContainer;
}  // namespace engine

struct AccountResult;
struct DatabaseError;
class FBConnectingIndicator;

// Links the game account with the player's social-network account: the connecting indicator
// over the lobby, the social log-in, "LINK_ACCOUNT_WITH_FBUID" with its token, and the linked
// account stored. A log-in that ends without a token (cancelled or failed) sends nothing and
// shows nothing; a token the server refuses (1009) brings a short notice and drops the social
// session. The lobby owns it and reloads when it reports the link; once the lobby is gone no
// answer reaches it.
class AccountLink {
public:
    static constexpr double kLoginDelay = 0.2;
    static constexpr double kIndicatorSeconds = 5.0;

    // `lobby` holds the indicator and the notice; `onLinked` runs once the account is stored.
    AccountLink(std::weak_ptr<engine::DisplayObjectContainer> lobby, std::function<void()> onLinked);
    ~AccountLink();
    AccountLink(const AccountLink&) = delete;
    AccountLink& operator=(const AccountLink&) = delete;

    // Ignored while a link is under way.
    void start();
    bool isRunning() const { return running_; }

private:
    void onLoggedIn(const std::string& accessToken);
    void onLinkComplete(const AccountResult& account);
    void onLinkError(const DatabaseError& error);
    void showTokenRefused();
    void removeIndicator();

    std::weak_ptr<engine::DisplayObjectContainer> lobby_;
    std::function<void()> onLinked_;
    std::shared_ptr<FBConnectingIndicator> indicator_;
    bool running_ = false;
    engine::Lifetime lifetime_;
};
