/*
 * Stores the delivered prices before answering the waiting caller, so that a success callback can
 * already read them from PaymentHelper.
 */
#include "payments/PriceQuery.h"

#include "payments/PaymentHelper.h"

namespace {

constexpr double kPriceTimeLimitSeconds = 60.0;

}  // namespace

PriceQuery::PriceQuery() : pair_("BILLING_PRICES_TIMEOUT_SECONDS", kPriceTimeLimitSeconds) {}

void PriceQuery::deliver(const std::vector<std::pair<std::string, std::string>>& skuPrices) {
    for (const auto& [sku, price] : skuPrices) {
        PaymentHelper::getInstance().AddEntry(sku, price);
    }
    pair_.succeed();
}
