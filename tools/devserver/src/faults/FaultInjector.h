#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

enum class FaultMode {
    Hang,       // no answer until released or the server stops; then the connection closes
    Drop,       // the connection closes in the middle of the reply
    Garbage,    // an HTML page instead of JSON
    BadHash,    // the command runs, the reply carries a wrong hash
    Error,      // a signed error reply with the given code; the command does not run
    Delay,      // the reply comes after the given milliseconds
    Interrupt,  // content only: half the file, then the connection closes
};

struct Fault {
    FaultMode mode = FaultMode::Delay;
    int code = 1000;
    int delayMs = 0;
    int remaining = 0;  // requests it still applies to; 0 = until cleared
};

// Faults armed per target (a command name, "*" for every command, or "content") and the waits
// they cause. Every wait ends when the server stops, so a hung request never outlives it.
class FaultInjector {
public:
    static constexpr const char* kAnyCommand = "*";
    static constexpr const char* kContent = "content";

    void arm(const std::string& target, const Fault& fault);
    void clear();
    // The fault for this target (or for every command), counting one use of it.
    std::optional<Fault> take(const std::string& target);

    // Parses "TARGET:MODE[:VALUE]" (VALUE is the code for "error", milliseconds for "delay").
    static std::pair<std::string, Fault> parse(const std::string& text);
    static std::optional<FaultMode> modeFromName(const std::string& name);

    void waitForRelease();
    // Returns once at least `count` requests are hung (for tests that release them).
    void awaitHung(std::size_t count);
    void sleepFor(std::chrono::milliseconds duration);
    void releaseAll();
    void stop();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<std::string, Fault> faults_;
    std::uint64_t releases_ = 0;
    std::size_t hung_ = 0;
    bool stopping_ = false;
};

}  // namespace devserver
