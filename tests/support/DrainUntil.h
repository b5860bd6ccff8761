#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/runtime/MainQueue.h"

namespace engine::testing {

// Work on real threads (decoding, a local server, the sound mixer) takes real time: drains the
// queue until `done`, giving up after twenty seconds.
inline bool drainUntil(MainQueue& queue, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        if (queue.drain() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

// The same wait for code that counts game time as well (a store that answers after half a
// second): each turn waits a few milliseconds for a post, then `advance` moves the game a step.
inline bool advanceUntil(MainQueue& queue, const std::function<void()>& advance,
                         const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        queue.waitForTask(std::chrono::milliseconds(5));
        advance();
    }
    return true;
}

}  // namespace engine::testing
