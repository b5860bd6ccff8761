// The game's simulated store prices every product this server sells, as a store would show it.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/StoreCatalog.h"

namespace devserver::testing {

TEST(StorePrices, EveryProductOnSaleHasAStorePriceText) {
    std::ifstream file(VANTORRA_SOURCE_DIR "/config/store-prices.json");
    ASSERT_TRUE(file);
    const auto prices = nlohmann::json::parse(file);
    for (const auto& product : StoreCatalog::products()) {
        ASSERT_TRUE(prices.contains(product.sku)) << product.sku;
        const std::string price = prices[product.sku].get<std::string>();
        // The store's own format, unlike the server's `itc_dollar`.
        EXPECT_NE(price, product.price) << product.sku;
        EXPECT_NE(price.find(','), std::string::npos) << price;
    }
}

}  // namespace devserver::testing
