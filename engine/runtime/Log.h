#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug trace: plain lines, some with a bracketed class prefix ("[Database] ..."), on stderr.
// Callers redact what they know to be secret before they log; as the last step every line has
// each of the hidden texts (the secret settings' values, asked for afresh at each line) replaced,
// so a server or a file that echoes one back cannot put it into the trace.
class Log {
public:
    enum class Level { Debug, Warning, Error };
    using Sink = std::function<void(Level, const std::string& line)>;

    static void debug(std::string_view message);
    static void debug(std::string_view prefix, std::string_view message);
    static void warning(std::string_view message);
    static void warning(std::string_view prefix, std::string_view message);
    static void error(std::string_view message);
    static void error(std::string_view prefix, std::string_view message);

    static void write(Level level, std::string_view prefix, std::string_view message);

    // "[Prefix] message", or the message alone without a prefix.
    static std::string format(std::string_view prefix, std::string_view message);

    // Where the texts that no line may carry come from (empty ones are ignored); each is written
    // as HIDDEN instead. An empty source hides nothing.
    using HiddenTexts = std::function<std::vector<std::string>()>;
    static void setHiddenTexts(HiddenTexts source);
    // `text` with every occurrence of each of `texts` written as HIDDEN.
    static std::string hideTexts(std::string text, std::vector<std::string> texts);
    static constexpr std::string_view HIDDEN = "<hidden>";

private:
    friend class LogCapture;
    static void addSink(const Sink* sink);
    static void removeSink(const Sink* sink);
};

// Collects every line logged while it lives (tests read what was logged). Lines still reach
// stderr only when `echo` is set.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink sink_;
    bool echo_ = true;
};

}  // namespace engine
