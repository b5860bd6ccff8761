#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/EventSubscription.h"
#include "common/QuillmoorEvent.h"

// The global event bus. Delivery is synchronous and in subscription order; a listener may raise
// further events (delivered at once, inside the outer dispatch) and may subscribe or unsubscribe
// any listener, itself included, while a dispatch runs.
class QuillmoorEventDispatcher {
    class SingletonLock;

public:
    using Listener = std::function<void(const QuillmoorEvent& event)>;

    // Only getInstance can pass the lock; any other construction throws InvalidSingletonAccess.
    explicit QuillmoorEventDispatcher(const SingletonLock* lock);
    QuillmoorEventDispatcher(const QuillmoorEventDispatcher&) = delete;
    QuillmoorEventDispatcher& operator=(const QuillmoorEventDispatcher&) = delete;

    static QuillmoorEventDispatcher& getInstance();

    // Builds the event and dispatches it on the one dispatcher.
    static void dispatchQuillmoorEvent(std::string_view type, nlohmann::json data = nullptr);

    [[nodiscard]] EventSubscription addEventListener(std::string_view type, Listener listener);
    void removeEventListener(EventSubscription& subscription) { subscription.cancel(); }
    bool hasEventListener(std::string_view type) const;

    // Listeners added during the dispatch are first called by the next one; listeners removed
    // during it are not called any more. A type nobody hears is dropped.
    void dispatchEvent(const QuillmoorEvent& event);

private:
    struct Entry {
        std::uint64_t id = 0;
        Listener listener;
        bool removed = false;
    };
    struct Registry {
        std::map<std::string, std::vector<std::shared_ptr<Entry>>, std::less<>> listenersByType;
        std::uint64_t nextId = 1;

        void remove(const std::string& type, std::uint64_t id);
    };

    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};
