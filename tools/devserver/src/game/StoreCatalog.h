#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

struct StoreProduct {
    std::string sku;
    std::string productType;  // "CREDITS", a powerup type or "BUNDLE"
    std::int64_t amount = 0;
    std::string price;
};

// What the store sells: credit packages, powerup packages and the sale bundle.
class StoreCatalog {
public:
    static const std::vector<StoreProduct>& products();
    static const StoreProduct* find(const std::string& sku);
    static const StoreProduct& bundle();
    // The bundle's contents: product type → amount.
    static nlohmann::json bundleContents();
    static constexpr int kBundleDiscountPercent = 40;
    // The powerup type of a server id 1 to 4, or empty.
    static std::string powerupType(int multiplierId);
    static int powerupId(const std::string& powerupType);
};

}  // namespace devserver
