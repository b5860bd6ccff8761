#pragma once

#include <any>
#include <string>

namespace engine {

class EventDispatcher;

// Something that happened, sent to the listeners of its type on its target and, when it bubbles,
// on each of the target's ancestors in turn.
class Event {
public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* COMPLETE = "complete";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : type_(std::move(type)), data_(std::move(data)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    const std::any& data() const { return data_; }
    // The payload as a T, or null when it holds something else.
    template <class T>
    const T* dataAs() const {
        return std::any_cast<T>(&data_);
    }

    // Where the event was dispatched, and whose listeners run now. Valid during the dispatch.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    template <class T>
    T* targetAs() const {
        return dynamic_cast<T*>(target_);
    }
    template <class T>
    T* currentTargetAs() const {
        return dynamic_cast<T*>(currentTarget_);
    }

    // The remaining listeners of the current target still run; no further ancestor hears it.
    void stopPropagation() { propagationStopped_ = true; }
    // Not even the remaining listeners of the current target hear it.
    void stopImmediatePropagation() {
        propagationStopped_ = true;
        immediatePropagationStopped_ = true;
    }
    bool isPropagationStopped() const { return propagationStopped_; }
    bool isImmediatePropagationStopped() const { return immediatePropagationStopped_; }

private:
    friend class EventDispatcher;

    std::string type_;
    std::any data_;
    bool bubbles_ = false;
    bool propagationStopped_ = false;
    bool immediatePropagationStopped_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace engine
