#pragma once

#include <functional>
#include <memory>

#include "engine/events/Subscription.h"

namespace engine {
class Button;
class DisplayObjectContainer;
class Sprite;
}  // namespace engine
class BalanceManager;
class ExperienceMeter;
class MailboxIndicator;
class StarCounter;
struct BalanceManagerDelegate;

// The lobby's heads-up display over the tower: its two layers (bottom and right), and on them
// the experience meter, the balance bar, the star counter, the "Wins" button and either the
// social log-in button or the gifts button, plus the developer's "admin" button at the top right
// of the lobby itself. Which of them show depends on the player: a player without an id (the
// introduction) sees the star counter alone. The lobby owns it, makes a fresh one for every load
// and destroys the old one first; taps go to the lobby's handlers, the balance bar's questions
// to the lobby's delegate.
class LobbyHeadsUp {
public:
    struct Taps {
        std::function<void()> wins;
        std::function<void()> facebookLogin;
        std::function<void()> admin;
        std::function<void()> mailbox;
    };

    // Adds the content layer to `lobby` (in front of what is there) with its two layers in it,
    // and makes the meter, the bar and the counter, not shown yet.
    LobbyHeadsUp(engine::DisplayObjectContainer& lobby, Taps taps,
                 std::weak_ptr<BalanceManagerDelegate> balanceOwner);
    ~LobbyHeadsUp();
    LobbyHeadsUp(const LobbyHeadsUp&) = delete;
    LobbyHeadsUp& operator=(const LobbyHeadsUp&) = delete;

    // The model's balance at once and its level and progress, as the lobby reply left them.
    void showPlayerProgress();
    // Places what this player gets; the admin button goes on top of the lobby.
    void layout(engine::DisplayObjectContainer& lobby);
    // The meter, the bar, "Wins" and the social or gifts button, once: `layout` adds them for a
    // player with an id, the lobby when a new player's introduction has made one.
    void addPlayerWidgets();
    bool hasPlayerWidgets() const;

    const std::shared_ptr<engine::Sprite>& contentLayer() const { return contentLayer_; }
    const std::shared_ptr<engine::Sprite>& contentLayerBottom() const { return contentLayerBottom_; }
    const std::shared_ptr<engine::Sprite>& contentLayerRight() const { return contentLayerRight_; }
    const std::shared_ptr<engine::Button>& tournamentResultsButton() const {
        return tournamentResultsButton_;
    }
    const std::shared_ptr<engine::Button>& facebookLoginButton() const { return facebookLoginButton_; }
    const std::shared_ptr<engine::Button>& adminButton() const { return adminButton_; }
    const std::shared_ptr<ExperienceMeter>& experienceMeter() const { return experienceMeter_; }
    const std::shared_ptr<BalanceManager>& balanceManager() const { return balanceManager_; }
    const std::shared_ptr<StarCounter>& starCounter() const { return starCounter_; }
    const std::shared_ptr<MailboxIndicator>& mailboxIndicator() const { return mailboxIndicator_; }

    // Ends the taps and takes every layer and button away, disposing them.
    void destroy();

private:
    void addTournamentResultsButton();
    void addFacebookLoginButton();
    void addAdminButton(engine::DisplayObjectContainer& lobby);
    void addMailboxIndicator();
    float socialButtonFloor() const;
    engine::Subscription onTap(const std::shared_ptr<engine::Button>& button,
                               const std::function<void()>& tap);

    Taps taps_;
    std::shared_ptr<engine::Sprite> contentLayer_;
    std::shared_ptr<engine::Sprite> contentLayerBottom_;
    std::shared_ptr<engine::Sprite> contentLayerRight_;
    std::shared_ptr<engine::Button> tournamentResultsButton_;
    std::shared_ptr<engine::Button> facebookLoginButton_;
    std::shared_ptr<engine::Button> adminButton_;
    std::shared_ptr<ExperienceMeter> experienceMeter_;
    std::shared_ptr<BalanceManager> balanceManager_;
    std::shared_ptr<StarCounter> starCounter_;
    std::shared_ptr<MailboxIndicator> mailboxIndicator_;
    engine::Subscription winsTap_;
    engine::Subscription facebookLoginTap_;
    engine::Subscription adminTap_;
};
