#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The price texts the store returned, by store SKU, for the store screens' buttons. Entries are
// added or overwritten, never removed, and last for the run.
class PaymentHelper {
    class SingletonLock;

public:
    static constexpr std::string_view SINGLETON_MESSAGE =
        "Invalid Singleton access.  Use Model.getInstance().";

    // Only getInstance can pass the lock; anything else throws std::logic_error.
    explicit PaymentHelper(const SingletonLock* lock);
    PaymentHelper(const PaymentHelper&) = delete;
    PaymentHelper& operator=(const PaymentHelper&) = delete;

    static PaymentHelper& getInstance();

    void AddEntry(const std::string& sku, const std::string& price);
    // None when the store never priced that SKU.
    std::optional<std::string> GetEntry(std::string_view sku) const;

    // Forgets every price, as a fresh run would.
    static void resetForTests();

private:
    std::map<std::string, std::string, std::less<>> prices_;
};
