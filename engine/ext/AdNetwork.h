#pragma once

#include <string>
#include <vector>

namespace engine {

// The interstitial ad network as the game's start-up uses it: a support test, then a start with
// the app id and signature of the build's store.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual bool isSupported() const = 0;
    // Empty id and signature for stores that carry none.
    virtual void start(const std::string& appId, const std::string& appSignature) = 0;
};

// This machine has no ad network: it says it is supported, so start-up runs its usual road, and
// logs the start. The signature is never logged.
class LoggingAdNetwork : public AdNetwork {
public:
    bool isSupported() const override { return true; }
    void start(const std::string& appId, const std::string& appSignature) override;
};

// Records what start-up asked of it.
class FakeAdNetwork : public AdNetwork {
public:
    struct Start {
        std::string appId;
        std::string appSignature;
    };

    bool isSupported() const override { return supported; }
    void start(const std::string& appId, const std::string& appSignature) override {
        starts.push_back({appId, appSignature});
    }

    bool supported = true;
    std::vector<Start> starts;
};

}  // namespace engine
