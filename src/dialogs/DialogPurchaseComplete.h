#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/DialogPurchaseResult.h"

// "Success": a purchase of credits or of one powerup kind went through; the server's reply is
// already in the player model, so the dialog only celebrates it and flies the coins into the
// balance bar. The owner of the store screen shows it (see DialogPurchaseResult).
class DialogPurchaseComplete : public DialogPurchaseResult {
public:
    DialogPurchaseComplete(const std::string& productType, std::int64_t amount,
                           const std::shared_ptr<BalanceManager>& balanceManager = nullptr);
    static std::shared_ptr<DialogPurchaseComplete> create(
        const std::string& productType, std::int64_t amount,
        const std::shared_ptr<BalanceManager>& balanceManager = nullptr) {
        return std::make_shared<DialogPurchaseComplete>(productType, amount, balanceManager);
    }

    // "You got 1,500 credits", "You got 5 3x multipliers".
    static std::string messageFor(const std::string& productType, std::int64_t amount);
};
