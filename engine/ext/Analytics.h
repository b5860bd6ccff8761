#pragma once

#include <string>

namespace engine {

// The analytics service as start-up uses it: the store's API key, then the session start.
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void setApiKey(const std::string& apiKey) = 0;
    virtual void startSession() = 0;
};

// This machine sends no analytics: it logs that a key was set (never the key) and the start.
class LoggingAnalytics : public Analytics {
public:
    void setApiKey(const std::string& apiKey) override;
    void startSession() override;
};

// Records the calls, in order.
class FakeAnalytics : public Analytics {
public:
    void setApiKey(const std::string& key) override {
        apiKey = key;
        calls += "key;";
    }
    void startSession() override { calls += "start;"; }

    std::string apiKey;
    std::string calls;
};

}  // namespace engine
