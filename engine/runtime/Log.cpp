/*
 * Turns each message into one line, hides the secret texts in it, and hands it to the registered
 * sinks and to stderr. The level shortcuts all end in write(), which does this under the mutex of
 * one process-wide LogState, so threads take turns line by line. A LogCapture registers its own
 * sink there and, unless it echoes, raises a counter that keeps lines off stderr while it lives.
 */
#include "engine/runtime/Log.h"

#include <algorithm>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<const Log::Sink*> sinks;
    Log::HiddenTexts hiddenTexts;
    int silencingCaptures = 0;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& state() {
    static LogState instance;
    return instance;
}

}  // namespace

std::string Log::format(std::string_view prefix, std::string_view message) {
    if (prefix.empty()) {
        return std::string(message);
    }
    std::string line;
    line.reserve(prefix.size() + message.size() + 3);
    line.append("[").append(prefix).append("] ").append(message);
    return line;
}

void Log::setHiddenTexts(HiddenTexts source) {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.hiddenTexts = std::move(source);
}

std::string Log::hideTexts(std::string text, std::vector<std::string> texts) {
    // Longest first, so that a secret containing another is hidden whole.
    std::sort(texts.begin(), texts.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const auto& secret : texts) {
        if (secret.empty()) {
            continue;
        }
        // The search goes on after the inserted marker, so a secret such as "hidden", which the
        // marker itself contains, cannot loop for ever.
        for (auto at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + HIDDEN.size())) {
            text.replace(at, secret.size(), HIDDEN);
        }
    }
    return text;
}

void Log::write(Level level, std::string_view prefix, std::string_view message) {
    auto& s = state();
    // Held while the source and the sinks run, so neither may log or add or remove a sink: the
    // mutex is not recursive. In return, once removeSink() is back no write still uses that sink.
    const std::lock_guard lock(s.mutex);
    const std::string line =
        hideTexts(format(prefix, message), s.hiddenTexts ? s.hiddenTexts() : std::vector<std::string>());
    for (const Sink* sink : s.sinks) {
        (*sink)(level, line);
    }
    if (s.silencingCaptures == 0) {
        std::cerr << line << '\n';
    }
}

void Log::debug(std::string_view message) {
    write(Level::Debug, {}, message);
}
void Log::debug(std::string_view prefix, std::string_view message) {
    write(Level::Debug, prefix, message);
}
void Log::warning(std::string_view message) {
    write(Level::Warning, {}, message);
}
void Log::warning(std::string_view prefix, std::string_view message) {
    write(Level::Warning, prefix, message);
}
void Log::error(std::string_view message) {
    write(Level::Error, {}, message);
}
void Log::error(std::string_view prefix, std::string_view message) {
    write(Level::Error, prefix, message);
}

void Log::addSink(const Sink* sink) {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.sinks.push_back(sink);
}

void Log::removeSink(const Sink* sink) {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}

LogCapture::LogCapture(bool echo) {
    sink_ = [this](Log::Level, const std::string& line) { lines_.push_back(line); };
    Log::addSink(&sink_);
    if (!echo) {
        auto& s = state();
        const std::lock_guard lock(s.mutex);
        // A count rather than a flag, so with two silent captures alive stderr stays quiet until
        // both are gone.
        ++s.silencingCaptures;
        echo_ = false;
    }
}

LogCapture::~LogCapture() {
    // Unregistered before the members go, as LogState holds only the address of `sink_`.
    Log::removeSink(&sink_);
    if (!echo_) {
        auto& s = state();
        const std::lock_guard lock(s.mutex);
        --s.silencingCaptures;
    }
}

bool LogCapture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace engine
