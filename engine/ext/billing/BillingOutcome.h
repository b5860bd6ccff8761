#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How the simulated store ends one purchase. Hold charges the player and keeps the answer back,
// as when the game dies between the charge and its answer: the purchase comes back next start.
enum class BillingOutcome { Approve, Cancel, Fail, InvalidSku, AlreadyOwned, Hold };

// "approve", "cancel", "fail", "invalid_sku", "already_owned", "hold"; none for any other text.
std::optional<BillingOutcome> billingOutcomeFromText(std::string_view text);

}  // namespace engine
