#pragma once

#include <string>
#include <vector>

// The operations of the Android billing extension. Each calls one native function and returns at
// once; the native side answers later, if at all.
class IInAppPurchase {
public:
    virtual ~IInAppPurchase() = default;

    virtual void init(const std::string& publicKey) = 0;
    virtual void makePurchase(const std::string& productId) = 0;
    virtual void consumePurchase(const std::string& productId) = 0;
    virtual void startBillingService() = 0;
    virtual void getInventory() = 0;
    virtual void getProductDetails(const std::vector<std::string>& productSkus) = 0;
};
