#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/runtime/Lifetime.h"
#include "payments/IPaymentController.h"

// The one pending pair of callbacks of a store controller's operation (a purchase, or a price
// query). A new call replaces the pair, and the caller it replaces hears its error, so no caller
// waits for ever; so does a pair whose answer does not come within its time limit (a setting,
// read at each call). Once answered the pair is forgotten, and an answer with no pair pending
// reaches nobody. Owned by its controller.
class PendingPair {
public:
    using Callback = IPaymentController::Callback;

    PendingPair(std::string_view timeLimitSetting, double defaultSeconds)
        : timeLimitSetting_(timeLimitSetting), defaultSeconds_(defaultSeconds) {}

    // Keeps the pair and starts its time limit.
    void replace(Callback onSuccess, Callback onError);
    bool pending() const { return pair_.has_value(); }
    // Run the pending pair's callback, if a pair is pending, after forgetting it: the callback may
    // start the next call.
    void succeed();
    void fail();

private:
    std::optional<std::pair<Callback, Callback>> take();

    std::string timeLimitSetting_;
    double defaultSeconds_;
    std::optional<std::pair<Callback, Callback>> pair_;
    engine::Lifetime timeLimit_;
};
