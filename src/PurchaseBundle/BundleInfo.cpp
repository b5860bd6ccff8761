/*
 * Reads a bundle from a server reply and turns its remaining seconds into a fixed expiry on the
 * given clock, against which the time left is later measured.
 */
#include "PurchaseBundle/BundleInfo.h"

#include "GameHelpers.h"
#include "ReplyReader.h"
#include "common/GameServices.h"

// Members are initialised in the order the class declares them, and expiry_ reads clock_, so
// clock_ must stay declared before it. A null clock is replaced by the game's own.
BundleInfo::BundleInfo(std::string bundleId, std::int64_t secondsRemaining,
                       std::vector<BundleInfoItem> contents, double discount, std::string itunesCost,
                       std::shared_ptr<const engine::Clock> clock)
    : bundleId_(std::move(bundleId)),
      contents_(std::move(contents)),
      discount_(discount),
      itunesCost_(std::move(itunesCost)),
      clock_(clock ? std::move(clock) : GameServices::clock()),
      expiry_(engine::Clock::wallTimeAfter(clock_->wallTime(), secondsRemaining)) {}

std::optional<BundleInfo> BundleInfo::fromReply(const nlohmann::json& bundlePackage,
                                                std::shared_ptr<const engine::Clock> clock) {
    const ReplyReader reply(bundlePackage);
    std::vector<BundleInfoItem> contents;
    // The contents are an object of type and amount, such as {"CREDITS": 80000}. An amount that
    // cannot be read keeps its line, with 0.
    if (const auto* items = reply.find("contents"); items != nullptr && items->is_object()) {
        for (const auto& [productType, amount] : items->items()) {
            contents.emplace_back(productType, ReplyReader::realOf(&amount).value_or(0.0));
        }
    }
    if (contents.empty()) {
        return std::nullopt;
    }
    return BundleInfo(reply.textOrNone("bundle_id").value_or(""), reply.integer("expiration"),
                      std::move(contents), reply.real("discount").value_or(0.0),
                      reply.textOrNone("itc_dollar").value_or(""), std::move(clock));
}

std::int64_t BundleInfo::secondsRemaining() const {
    // The cast cuts -0.4 to 0, so the result turns negative only a full second after the expiry.
    return static_cast<std::int64_t>(GameHelpers::SecondsBetweenDates(clock_->wallTime(), expiry_));
}
