/*
 * Keeps a set of armed faults by target and the blocking waits that some of them lead to. Text
 * such as a command-line value passes through parse to become a target and a Fault, arm stores it,
 * and take hands it out per request and uses it up. Waiting requests and the threads that watch or
 * release them share one mutex and one condition variable, so a change to the hung count, the
 * release count or the stop flag must reach the waiters through a notify_all.
 */
#include "faults/FaultInjector.h"

#include <stdexcept>

namespace devserver {

void FaultInjector::arm(const std::string& target, const Fault& fault) {
    std::lock_guard lock(mutex_);
    faults_[target] = fault;
}

void FaultInjector::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

// An exact target wins over "*", and "content" never falls back to "*", so a fault for every
// command leaves content requests alone.
std::optional<Fault> FaultInjector::take(const std::string& target) {
    std::lock_guard lock(mutex_);
    auto found = faults_.find(target);
    if (found == faults_.end() && target != kContent) {
        found = faults_.find(kAnyCommand);
    }
    if (found == faults_.end()) {
        return std::nullopt;
    }
    // Copied before the count drops, because the entry may be erased below. With remaining 2, the
    // first take leaves 1 and the second erases the entry; with 0 the count is never touched and
    // the fault stays until clear.
    const Fault fault = found->second;
    if (fault.remaining > 0 && --found->second.remaining == 0) {
        faults_.erase(found);
    }
    return fault;
}

std::optional<FaultMode> FaultInjector::modeFromName(const std::string& name) {
    static const std::map<std::string, FaultMode> kModes = {
        {"hang", FaultMode::Hang},          {"drop", FaultMode::Drop},   {"garbage", FaultMode::Garbage},
        {"bad_hash", FaultMode::BadHash},   {"error", FaultMode::Error}, {"delay", FaultMode::Delay},
        {"interrupt", FaultMode::Interrupt}};
    const auto found = kModes.find(name);
    return found == kModes.end() ? std::nullopt : std::optional(found->second);
}

std::pair<std::string, Fault> FaultInjector::parse(const std::string& text) {
    const auto first = text.find(':');
    if (first == std::string::npos || first == 0) {
        throw std::invalid_argument("a fault reads TARGET:MODE[:VALUE], got '" + text + "'");
    }
    const auto second = text.find(':', first + 1);
    const std::string modeName =
        text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    const auto mode = modeFromName(modeName);
    if (!mode) {
        throw std::invalid_argument("unknown fault mode '" + modeName + "'");
    }
    Fault fault;
    fault.mode = *mode;
    // Without a VALUE the defaults of Fault stay. "login:error:1002" sets code to 1002, while any
    // mode but error puts the number in delayMs; std::stoi throws when the value does not start
    // with a number.
    if (second != std::string::npos) {
        const int value = std::stoi(text.substr(second + 1));
        (fault.mode == FaultMode::Error ? fault.code : fault.delayMs) = value;
    }
    return {text.substr(0, first), fault};
}

void FaultInjector::waitForRelease() {
    std::unique_lock lock(mutex_);
    // Waiting for the count to differ from this snapshot means that a release frees just the
    // requests already hung, and a later request waits for the next one.
    const auto releasesAtStart = releases_;
    ++hung_;
    // Wakes awaitHung, which waits on the same condition variable for hung_ to grow.
    wake_.notify_all();
    wake_.wait(lock, [&] { return stopping_ || releases_ != releasesAtStart; });
    --hung_;
}

void FaultInjector::awaitHung(std::size_t count) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || hung_ >= count; });
}

// Only stop cuts this short; releaseAll wakes the thread, but the predicate sends it back to wait
// out the rest.
void FaultInjector::sleepFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, duration, [&] { return stopping_; });
}

void FaultInjector::releaseAll() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    wake_.notify_all();
}

void FaultInjector::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
}

}  // namespace devserver
