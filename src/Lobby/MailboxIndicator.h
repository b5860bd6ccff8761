#pragma once

#include <functional>
#include <memory>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

// The lobby's gifts button, with a red badge counting the player's pending gift requests that
// bounces every 2 s while there are any. It reloads the mailbox when built and follows the model's
// announcements; the lobby places it, sets `mailboxTouched` (bound to itself) and destroys it.
class MailboxIndicator : public engine::Sprite {
public:
    static constexpr double kBounceInterval = 2.0;
    static constexpr double kBounceStepSeconds = 0.1;
    static constexpr float kBounceHeight = 10.0f;
    static constexpr float kBadgeY = 6.0f;

    MailboxIndicator();
    static std::shared_ptr<MailboxIndicator> create();

    // What a tap does: the lobby opens the gift centre.
    std::function<void()> mailboxTouched;

    const std::shared_ptr<engine::Button>& button() const { return button_; }
    const std::shared_ptr<engine::Sprite>& badge() const { return badge_; }
    const std::shared_ptr<engine::TextField>& countLabel() const { return count_; }

    void destroy() override;

private:
    void start();
    void updateBadge();
    void onMailboxChanged();
    void bounce();
    static std::size_t pendingCount();

    std::shared_ptr<engine::Button> button_;
    std::shared_ptr<engine::Sprite> badge_;
    std::shared_ptr<engine::Image> badgeBackground_;
    std::shared_ptr<engine::TextField> count_;
    engine::Subscription tapped_;
    engine::Subscription mailboxChanged_;
    engine::Lifetime alive_;
};
