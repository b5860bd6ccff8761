/*
 * Holds at most one success and error pair, and sends an answer, a timeout and a replacement alike
 * through take(), which empties the slot before a callback runs.
 */
#include "payments/PendingPair.h"

#include "common/GameServices.h"
#include "engine/runtime/Log.h"

void PendingPair::replace(Callback onSuccess, Callback onError) {
    fail();
    pair_.emplace(std::move(onSuccess), std::move(onError));
    const double seconds = GameServices::settings().real(timeLimitSetting_, defaultSeconds_);
    GameServices::juggler().delayedCall(timeLimit_.token(), seconds, [this] {
        engine::Log::warning("PendingPair", "the store gave no answer within " + timeLimitSetting_);
        fail();
    });
}

void PendingPair::succeed() {
    if (auto pair = take(); pair && pair->first) {
        pair->first();
    }
}

void PendingPair::fail() {
    if (auto pair = take(); pair && pair->second) {
        pair->second();
    }
}

std::optional<std::pair<PendingPair::Callback, PendingPair::Callback>> PendingPair::take() {
    // Stops the timer of the pair being taken, so it cannot fail a later pair.
    timeLimit_.invalidate();
    return std::exchange(pair_, std::nullopt);
}
