/*
 * Supplies the title, the message and its box to DialogPurchaseResult, which builds the whole
 * dialog from them.
 */
#include "dialogs/DialogPurchaseComplete.h"

#include "GameHelpers.h"

namespace {

constexpr float kMessageWidth = 200.0f;
constexpr float kMessageHeight = 20.0f;

}  // namespace

DialogPurchaseComplete::DialogPurchaseComplete(const std::string& productType, std::int64_t amount,
                                               const std::shared_ptr<BalanceManager>& balanceManager)
    : DialogPurchaseResult(productType, amount, balanceManager,
                           {"Success", messageFor(productType, amount), kMessageWidth, kMessageHeight}) {}

// Has to stay static: the constructor calls it for the base's arguments, before the object exists.
// A type without a known multiplier has factor 0 and reads "0x multipliers".
std::string DialogPurchaseComplete::messageFor(const std::string& productType, std::int64_t amount) {
    const std::string count = GameHelpers::AddCommas(static_cast<double>(amount));
    if (isCredits(productType)) {
        return "You got " + count + " credits";
    }
    return "You got " + count + " " + std::to_string(factorOf(productType)) + "x multipliers";
}
