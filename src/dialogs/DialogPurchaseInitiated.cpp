/*
 * Hands DialogPurchaseResult the texts for a payment still waiting to be confirmed, in a box high
 * enough for several lines.
 */
#include "dialogs/DialogPurchaseInitiated.h"

#include "GameHelpers.h"

namespace {

constexpr float kMessageWidth = 230.0f;
constexpr float kMessageHeight = 80.0f;
// Starts with a space because it is appended directly to the goods: 1500 credits read "1,500
// credits will be added...".
constexpr const char* kWhenConfirmed =
    " will be added to your account automatically after your payment has been confirmed.\nThank you!";

}  // namespace

DialogPurchaseInitiated::DialogPurchaseInitiated(const std::string& productType, std::int64_t amount,
                                                 const std::shared_ptr<BalanceManager>& balanceManager)
    : DialogPurchaseResult(
          productType, amount, balanceManager,
          {"Processing...", messageFor(productType, amount), kMessageWidth, kMessageHeight}) {}

// Static because the constructor needs the text before the base is built.
std::string DialogPurchaseInitiated::messageFor(const std::string& productType, std::int64_t amount) {
    const std::string count = GameHelpers::AddCommas(static_cast<double>(amount));
    if (isCredits(productType)) {
        return count + " credits" + kWhenConfirmed;
    }
    return count + " " + std::to_string(factorOf(productType)) + "x multipliers" + kWhenConfirmed;
}
