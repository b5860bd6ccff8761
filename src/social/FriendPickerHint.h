#pragma once

#include <memory>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

// The hint laid over the friend picker's list when it first shows: a dark veil with a hand that
// says the list scrolls. It fades away on its own a moment later, or goes at once when the player
// touches it. The picker owns it; it removes itself from the picker when done.
class FriendPickerHint : public engine::Sprite {
public:
    static constexpr float kVeilOpacity = 0.6f;
    static constexpr double kFadeDelaySeconds = 1.75;
    static constexpr double kFadeSeconds = 0.75;

    FriendPickerHint(float width, float height);
    static std::shared_ptr<FriendPickerHint> create(float width, float height);

    void destroy() override;

private:
    void startFading();
    void remove();

    engine::Subscription touched_;
};
