#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// The native side refused to run a function (it is not there, or not ready for it).
class ExtensionCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open channel to a native extension: the app calls native functions by name with text
// arguments; the native side answers later, if at all, with status answers (a kind and a
// payload text), always on the game thread and never inside the call that caused them.
class ExtensionChannel {
public:
    using StatusHandler = std::function<void(const std::string& kind, const std::string& payload)>;

    virtual ~ExtensionChannel() = default;

    // Throws ExtensionCallError when the native side cannot run the function.
    virtual void call(const std::string& function, const std::optional<std::string>& argument) = 0;
    // Where the status answers go from now on; an empty handler hears nothing.
    virtual void setStatusHandler(StatusHandler handler) = 0;
};

// Records the calls and lets a test send status answers itself.
class FakeExtensionChannel : public ExtensionChannel {
public:
    struct Call {
        std::string function;
        std::optional<std::string> argument;
    };

    void call(const std::string& function, const std::optional<std::string>& argument) override {
        calls.push_back({function, argument});
        if (function == failingFunction) {
            throw ExtensionCallError("the native side cannot run " + function);
        }
    }
    void setStatusHandler(StatusHandler handler) override { handler_ = std::move(handler); }

    void answer(const std::string& kind, const std::string& payload = {}) const {
        if (handler_) {
            handler_(kind, payload);
        }
    }

    std::vector<Call> calls;
    std::string failingFunction;  // calls of this name throw

private:
    StatusHandler handler_;
};

}  // namespace engine
