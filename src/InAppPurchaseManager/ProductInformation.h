#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One purchasable product of the store. The store screen fills in the price text that the app
// store reports.
struct ProductInformation {
    ProductInformation(std::string productId, std::int64_t itemAmount, std::string productType,
                       std::string itunesCost = "")
        : productId(std::move(productId)),
          itemAmount(itemAmount),
          productType(std::move(productType)),
          itunesCost(std::move(itunesCost)) {}

    // An entry of a product-list reply's `products`, for products of the given type.
    static ProductInformation fromReply(const nlohmann::json& product, std::string productType);

    std::string productId;  // the product id in the app store
    std::int64_t itemAmount;
    std::string productType;  // "CREDITS", a powerup type or "BUNDLE"
    std::string itunesCost;   // the server's price text
    std::optional<std::string> itemPrice;
};
