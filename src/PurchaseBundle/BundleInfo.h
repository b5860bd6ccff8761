#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PurchaseBundle/BundleInfoItem.h"
#include "engine/runtime/Clock.h"

// A limited-time sale bundle. Its expiry is fixed when it is built; the time left is read from
// the game clock each time.
class BundleInfo {
public:
    BundleInfo(std::string bundleId, std::int64_t secondsRemaining, std::vector<BundleInfoItem> contents,
               double discount, std::string itunesCost, std::shared_ptr<const engine::Clock> clock = nullptr);

    // A reply's `bundle_package` object; none when it has no contents (such a sale is ignored).
    static std::optional<BundleInfo> fromReply(const nlohmann::json& bundlePackage,
                                               std::shared_ptr<const engine::Clock> clock = nullptr);

    const std::string& bundleId() const { return bundleId_; }
    // Whole seconds to the expiry, cut toward zero; negative once expired.
    std::int64_t secondsRemaining() const;
    const std::vector<BundleInfoItem>& contents() const { return contents_; }
    double discount() const { return discount_; }
    const std::string& itunesCost() const { return itunesCost_; }

    // The bundle screen opens by itself only until it has been shown once.
    bool hasBeenPresentedModally = false;

private:
    std::string bundleId_;
    std::vector<BundleInfoItem> contents_;
    double discount_;
    std::string itunesCost_;
    std::shared_ptr<const engine::Clock> clock_;
    engine::Clock::WallTime expiry_;
};
