#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "engine/ext/social/SocialEvent.h"

namespace engine {

// The extension's listeners: each one hears the kinds it subscribed to, in the order of
// subscription, for as long as its handle lives. A listener may unsubscribe itself or any other
// while an event goes round; one that is gone by its turn hears nothing, one subscribed meanwhile
// hears only later events.
class SocialEventHub {
public:
    using Handler = std::function<void(const SocialEvent& event)>;

    Subscription subscribe(std::initializer_list<SocialEventKind> kinds, Handler handler);
    void dispatch(const SocialEvent& event) const;
    // Listeners of that kind now.
    std::size_t listenerCount(SocialEventKind kind) const;

private:
    struct Listener {
        std::vector<SocialEventKind> kinds;
        Handler handler;
        bool live = true;

        bool hears(SocialEventKind kind) const;
    };
    using Listeners = std::vector<std::shared_ptr<Listener>>;

    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace engine
