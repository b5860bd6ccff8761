/*
 * Keeps the listeners in a map from event type to a list of shared entries, inside a registry that
 * the dispatcher owns. `addEventListener` hands back a subscription that refers to the registry
 * weakly and cancels through `Registry::remove`. `dispatchEvent` walks a copy of the list, and the
 * `removed` flag on the shared entries is how a cancellation reaches a walk already under way.
 * Nothing here locks, so all use belongs on one thread.
 */
#include "common/QuillmoorEventDispatcher.h"

#include <algorithm>

#include "common/SingletonAccess.h"

class QuillmoorEventDispatcher::SingletonLock {};

QuillmoorEventDispatcher::QuillmoorEventDispatcher(const SingletonLock* lock) {
    requireSingletonLock(lock);
}

QuillmoorEventDispatcher& QuillmoorEventDispatcher::getInstance() {
    static const SingletonLock lock;
    static QuillmoorEventDispatcher instance(&lock);
    return instance;
}

void QuillmoorEventDispatcher::dispatchQuillmoorEvent(std::string_view type, nlohmann::json data) {
    getInstance().dispatchEvent(QuillmoorEvent(type, std::move(data)));
}

EventSubscription QuillmoorEventDispatcher::addEventListener(std::string_view type, Listener listener) {
    auto& registry = *registry_;
    // Ids are not reused, so cancelling late or twice cannot hit another listener.
    const auto id = registry.nextId++;
    auto [entries, inserted] = registry.listenersByType.try_emplace(std::string(type));
    entries->second.push_back(std::make_shared<Entry>(Entry{id, std::move(listener)}));
    // The bus may go first (tests rebuild it); the subscription then has nothing left to undo.
    return EventSubscription([weakRegistry = std::weak_ptr<Registry>(registry_), key = entries->first, id] {
        if (auto registry = weakRegistry.lock()) {
            registry->remove(key, id);
        }
    });
}

bool QuillmoorEventDispatcher::hasEventListener(std::string_view type) const {
    const auto found = registry_->listenersByType.find(type);
    return found != registry_->listenersByType.end() && !found->second.empty();
}

void QuillmoorEventDispatcher::dispatchEvent(const QuillmoorEvent& event) {
    const auto found = registry_->listenersByType.find(event.type());
    if (found == registry_->listenersByType.end()) {
        return;
    }
    // A copy, so that listeners may subscribe and unsubscribe while we walk it; each entry is
    // held alive for its own call even if it removes itself.
    const auto snapshot = found->second;
    for (const auto& entry : snapshot) {
        // With A, B and C subscribed, if A cancels B during the dispatch, the copy still holds B;
        // the flag makes the walk go on to C.
        if (!entry->removed) {
            entry->listener(event);
        }
    }
}

void QuillmoorEventDispatcher::Registry::remove(const std::string& type, std::uint64_t id) {
    const auto found = listenersByType.find(type);
    if (found == listenersByType.end()) {
        return;
    }
    auto& entries = found->second;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e->id == id; });
    if (entry != entries.end()) {
        (*entry)->removed = true;
        entries.erase(entry);
    }
    // Dropping the emptied list keeps the map to types that have listeners. `entries` refers into
    // it and must not be used afterwards.
    if (entries.empty()) {
        listenersByType.erase(found);
    }
}
