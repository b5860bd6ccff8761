#include "PurchaseBundle/BundleInfo.h"

#include "GameHelpers.h"
#include "GameServices.h"
#include "ReplyReading.h"

BundleInfo::BundleInfo(std::string bundleId, int secondsRemaining, std::vector<BundleInfoItem> contents,
                       double discount, std::string itunesCost, std::shared_ptr<const engine::Clock> clock)
    : bundleId_(std::move(bundleId)),
      contents_(std::move(contents)),
      discount_(discount),
      itunesCost_(std::move(itunesCost)),
      clock_(clock ? std::move(clock) : GameServices::clock()),
      expiry_(clock_->wallTime() + std::chrono::seconds(secondsRemaining)) {}

std::optional<BundleInfo> BundleInfo::fromReply(const nlohmann::json& bundlePackage,
                                                std::shared_ptr<const engine::Clock> clock) {
    using R = ReplyReading;
    std::vector<BundleInfoItem> contents;
    for (const auto& [productType, amount] : R::object(bundlePackage, "contents").items()) {
        contents.emplace_back(productType, R::real(&amount));
    }
    if (contents.empty()) {
        return std::nullopt;
    }
    return BundleInfo(R::textOrNone(bundlePackage, "bundle_id").value_or(""),
                      static_cast<int>(R::integer(bundlePackage, "expiration")), std::move(contents),
                      R::real(bundlePackage, "discount"),
                      R::textOrNone(bundlePackage, "itc_dollar").value_or(""), std::move(clock));
}

int BundleInfo::secondsRemaining() const {
    return static_cast<int>(GameHelpers::SecondsBetweenDates(clock_->wallTime(), expiry_));
}
