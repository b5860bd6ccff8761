#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "interfaces/IState.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

class Game;

// The developer menu (state 111): the build's version, the endpoint in use and the player's ids,
// and a column of buttons to the other developer screens, a complete log-out, the statistics
// display, the endpoint switch and test openings of dialogs. Game owns it as the current state;
// it owns its buttons and every test dialog it opens.
class AdminState : public engine::Sprite, public IState {
public:
    static constexpr double kLogoutDelay = 0.1;

    explicit AdminState(Game& game);
    static std::shared_ptr<AdminState> create(Game& game);

    // Version, endpoint, uid and fbuid, one a line. No secret is ever part of it.
    std::string statsText() const;
    // The buttons top to bottom.
    const std::vector<std::shared_ptr<engine::Button>>& buttons() const { return buttons_; }

    void update() override {}
    void destroy() override;

private:
    struct Entry {
        std::string caption;
        std::function<void()> action;
    };
    std::vector<Entry> entries();
    void buildButtons();
    void buildButton(const Entry& entry, int place);
    void addBadges();
    void updateStats();
    void showToast(const std::string& text);
    void toggleEndpoint();
    void logout();
    void openNameEntry();
    void openRateUs();

    Game& game_;
    std::shared_ptr<engine::TextField> stats_;
    std::vector<std::shared_ptr<engine::Button>> buttons_;
    std::vector<engine::Subscription> taps_;
    engine::Lifetime lifetime_;
};
