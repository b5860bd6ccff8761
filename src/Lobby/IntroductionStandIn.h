#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

struct AccountResult;
struct DatabaseError;

// Stands in for the introduction's two account dialogs until the social ones exist. The log-in
// plays as a guest ("GUEST" as the stored access token) and reports at once; the name entry
// creates the account under a made-up builder's name, stores it and reports success, or the
// refused token (1009) with the name kept. Each starts one frame after it is on the stage. The
// lobby adds it to itself and removes and destroys it, as it will the real dialogs.
class IntroductionStandIn : public engine::Sprite {
public:
    enum class Role { LogIn, NameEntry };

    IntroductionStandIn(Role role, std::function<void()> done, std::function<void()> tokenRefused);
    static std::shared_ptr<IntroductionStandIn> logIn(std::function<void()> completion);
    static std::shared_ptr<IntroductionStandIn> nameEntry(std::function<void()> success,
                                                          std::function<void()> tokenRefused);

    Role role() const { return role_; }
    void destroy() override;

private:
    void start();
    void onAccount(const AccountResult& account);
    void onError(const DatabaseError& error);
    void report(const std::function<void()>& answer);

    Role role_;
    std::function<void()> done_;
    std::function<void()> tokenRefused_;
    std::string name_;
    engine::Subscription addedToStage_;
};
