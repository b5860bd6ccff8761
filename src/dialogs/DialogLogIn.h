#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
}

struct AccountResult;
struct DatabaseError;
struct DialogConfirmationDelegate;
class DialogConfirmation;
class FBConnectingIndicator;

// The first dialog of a new player: log in with the social network, which fetches the account
// of the player's social id, or play as a guest, which restores the guest account kept on this
// device. Either road ends in the owner's completion, which reloads the lobby or opens the name
// entry; a failed road leaves the dialog up for another try. The lobby places it and removes it.
class DialogLogIn : public ModalDialog {
public:
    static constexpr double kGuestButtonDelay = 2.5;
    static constexpr double kGuestButtonFadeSeconds = 1.0;

    explicit DialogLogIn(std::function<void()> onLoginComplete);
    static std::shared_ptr<DialogLogIn> create(std::function<void()> onLoginComplete) {
        return std::make_shared<DialogLogIn>(std::move(onLoginComplete));
    }

    // The confirmation's answer: true logs in with the network, false goes on as a guest.
    void confirmReturnChooseFacebook(bool useFacebook);

    const std::shared_ptr<engine::Button>& facebookButton() const { return facebookButton_; }
    const std::shared_ptr<engine::Button>& guestButton() const { return guestButton_; }
    bool isLoggingIn() const { return indicator_ != nullptr; }

    void destroy() override;

private:
    void build();
    void addButtons(float height);
    void startSocialLogIn();
    void onLoggedIn(const std::string& accessToken);
    void onAccountFetched(const AccountResult& account);
    void onFetchError(const DatabaseError& error);
    void openGuestConfirmation();
    void continueAsGuest();
    void showIndicator();
    void removeIndicator();
    void complete();

    std::function<void()> onLoginComplete_;
    std::shared_ptr<engine::Button> facebookButton_;
    std::shared_ptr<engine::Button> guestButton_;
    std::shared_ptr<FBConnectingIndicator> indicator_;
    std::shared_ptr<DialogConfirmation> confirmation_;
    std::shared_ptr<DialogConfirmationDelegate> confirmationAnswers_;
    engine::Subscription facebookPress_;
    engine::Subscription guestPress_;
    engine::Subscription arrival_;
};
