#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class TextField;
}  // namespace engine

// The small card the play state lays over the panel's list: "Tourney Over!" (its "Next!" moves
// the panel on to the next tournament) or "Still Here?" (its "Update" resumes the refreshing).
// The play state builds, shows, fades out and destroys it.
class LeaderboardNotification : public engine::Sprite {
public:
    static constexpr const char* NOTIFICATION_TOURNEY_OVER = "NOTIFICATION_TOURNEY_OVER";
    static constexpr const char* NOTIFICATION_REFRESH = "NOTIFICATION_REFRESH";

    explicit LeaderboardNotification(const std::string& type = NOTIFICATION_TOURNEY_OVER);
    static std::shared_ptr<LeaderboardNotification> create(
        const std::string& type = NOTIFICATION_TOURNEY_OVER) {
        return std::make_shared<LeaderboardNotification>(type);
    }

    bool isTourneyOver() const { return tourneyOver_; }
    // The play state's answer to the button; without one the button does nothing.
    std::function<void()> slotMachine;
    // The button acts once; a notice on its way out takes no taps.
    void onHit();
    void beginClosing();
    bool isClosing() const { return closing_; }
    std::string titleText() const;
    engine::Button& button() const { return *button_; }

    void destroy() override;

private:
    bool tourneyOver_ = true;
    bool closing_ = false;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::Button> button_;
    engine::Subscription tapped_;
};
