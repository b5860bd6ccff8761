#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/DialogPurchaseResult.h"

// "Processing...": the store took the payment but has not confirmed it; the goods arrive once it
// has. The twin of DialogPurchaseComplete with a longer, two-line message.
class DialogPurchaseInitiated : public DialogPurchaseResult {
public:
    DialogPurchaseInitiated(const std::string& productType, std::int64_t amount,
                            const std::shared_ptr<BalanceManager>& balanceManager = nullptr);
    static std::shared_ptr<DialogPurchaseInitiated> create(
        const std::string& productType, std::int64_t amount,
        const std::shared_ptr<BalanceManager>& balanceManager = nullptr) {
        return std::make_shared<DialogPurchaseInitiated>(productType, amount, balanceManager);
    }

    static std::string messageFor(const std::string& productType, std::int64_t amount);
};
