/*
 * Looks up a purchase outcome by its exact, case-sensitive name, so "Approve" gives none.
 */
#include "engine/ext/billing/BillingOutcome.h"

#include <array>
#include <utility>

namespace engine {

std::optional<BillingOutcome> billingOutcomeFromText(std::string_view text) {
    // The count must equal the number of rows: a larger one would leave an empty name that matches
    // empty text.
    static constexpr std::array<std::pair<std::string_view, BillingOutcome>, 6> kNames = {{
        {"approve", BillingOutcome::Approve},
        {"cancel", BillingOutcome::Cancel},
        {"fail", BillingOutcome::Fail},
        {"invalid_sku", BillingOutcome::InvalidSku},
        {"already_owned", BillingOutcome::AlreadyOwned},
        {"hold", BillingOutcome::Hold},
    }};
    for (const auto& [name, outcome] : kNames) {
        if (name == text) {
            return outcome;
        }
    }
    return std::nullopt;
}

}  // namespace engine
