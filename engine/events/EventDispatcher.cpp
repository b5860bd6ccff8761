/*
 * Keeps listeners in a table by event type and runs them from a copy of the list. Removing a
 * listener has two parts: its entry is flagged, for dispatches already walking a copy, and it
 * leaves the table, for later ones. The table is made on the first subscription, so a null table
 * means that nobody has subscribed yet.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine {

struct EventDispatcher::Entry {
    Listener listener;
    bool removed = false;
};

struct EventDispatcher::Table {
    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> byType;

    void removeAll(const std::string& type) {
        const auto found = byType.find(type);
        if (found == byType.end()) {
            return;
        }
        for (const auto& entry : found->second) {
            entry->removed = true;
        }
        byType.erase(found);
    }
};

// Flags the entries too, so a dispatch still running when this object dies calls none of the
// remaining listeners.
EventDispatcher::~EventDispatcher() {
    removeEventListeners();
}

Subscription EventDispatcher::addEventListener(std::string type, Listener listener) {
    if (!table_) {
        table_ = std::make_shared<Table>();
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(listener)});
    // The type must be used here, before the closure below takes it by move.
    table_->byType[type].push_back(entry);
    // Weak references let the handle outlive the dispatcher and keep it from holding the listener
    // alive.
    return Subscription([weakTable = std::weak_ptr<Table>(table_), weakEntry = std::weak_ptr<Entry>(entry),
                         type = std::move(type)] {
        const auto entry = weakEntry.lock();
        if (!entry) {
            return;
        }
        // Set before the table is looked at: a running dispatch may hold this entry even when the
        // table no longer does.
        entry->removed = true;
        const auto table = weakTable.lock();
        if (!table) {
            return;
        }
        const auto found = table->byType.find(type);
        if (found == table->byType.end()) {
            return;
        }
        std::erase(found->second, entry);
        // An emptied list must go, since hasEventListener only tests whether the type has a key.
        if (found->second.empty()) {
            table->byType.erase(found);
        }
    });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (table_) {
        table_->removeAll(type);
    }
}

void EventDispatcher::removeEventListeners() {
    if (!table_) {
        return;
    }
    for (auto& [type, entries] : table_->byType) {
        for (const auto& entry : entries) {
            entry->removed = true;
        }
    }
    table_->byType.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return table_ && table_->byType.contains(type);
}

void EventDispatcher::dispatchEvent(Event& event) {
    setTarget(event, this);
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(std::string type, bool bubbles, std::any data) {
    Event event(std::move(type), bubbles, std::move(data));
    dispatchEvent(event);
}

void EventDispatcher::invokeListeners(Event& event) {
    if (!table_) {
        return;
    }
    const auto found = table_->byType.find(event.type());
    if (found == table_->byType.end()) {
        return;
    }
    // A snapshot: listeners may change the table, or destroy this dispatcher, while we walk it.
    const std::vector<std::shared_ptr<Entry>> entries = found->second;
    event.currentTarget_ = this;
    // The loop must use no members of this object, which a listener may have destroyed. The copy
    // also keeps a listener that unsubscribes itself alive until its call returns.
    for (const auto& entry : entries) {
        if (event.isImmediatePropagationStopped()) {
            break;
        }
        if (!entry->removed) {
            entry->listener(event);
        }
    }
}

}  // namespace engine
