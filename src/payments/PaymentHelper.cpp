/*
 * Keeps the run's price texts in one map behind a function-local static, so the first caller of
 * getInstance builds it and later callers share it.
 */
#include "payments/PaymentHelper.h"

#include <stdexcept>

class PaymentHelper::SingletonLock {};

PaymentHelper::PaymentHelper(const SingletonLock* lock) {
    if (lock == nullptr) {
        throw std::logic_error(std::string(SINGLETON_MESSAGE));
    }
}

PaymentHelper& PaymentHelper::getInstance() {
    static const SingletonLock lock;
    static PaymentHelper instance(&lock);
    return instance;
}

void PaymentHelper::AddEntry(const std::string& sku, const std::string& price) {
    // A price delivered again for the same SKU replaces the earlier text.
    prices_.insert_or_assign(sku, price);
}

std::optional<std::string> PaymentHelper::GetEntry(std::string_view sku) const {
    const auto found = prices_.find(sku);
    if (found == prices_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void PaymentHelper::resetForTests() {
    getInstance().prices_.clear();
}
