#include "engine/ext/social/SocialEventHub.h"

#include <algorithm>

namespace engine {

bool SocialEventHub::Listener::hears(SocialEventKind kind) const {
    return live && std::ranges::find(kinds, kind) != kinds.end();
}

Subscription SocialEventHub::subscribe(std::initializer_list<SocialEventKind> kinds, Handler handler) {
    auto listener = std::make_shared<Listener>(Listener{.kinds = kinds, .handler = std::move(handler)});
    listeners_->push_back(listener);
    return Subscription([list = std::weak_ptr(listeners_), weak = std::weak_ptr(listener)] {
        const auto held = weak.lock();
        if (!held) {
            return;
        }
        held->live = false;
        if (const auto live = list.lock()) {
            std::erase(*live, held);
        }
    });
}

void SocialEventHub::dispatch(const SocialEvent& event) const {
    // A copy, so that listeners may come and go while the event goes round.
    const Listeners turn = *listeners_;
    for (const auto& listener : turn) {
        if (listener->hears(event.kind)) {
            // Kept alive for its own call even when it unsubscribes inside it.
            const Handler handler = listener->handler;
            handler(event);
        }
    }
}

std::size_t SocialEventHub::listenerCount(SocialEventKind kind) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(*listeners_, [kind](const auto& listener) { return listener->hears(kind); }));
}

}  // namespace engine
