/*
 * Builds a product from one reply entry: a missing text becomes empty, and the price stays unset
 * for the store screen.
 */
#include "InAppPurchaseManager/ProductInformation.h"

#include "ReplyReader.h"

ProductInformation ProductInformation::fromReply(const nlohmann::json& product, std::string productType) {
    const ReplyReader reply(product);
    return ProductInformation(reply.textOrNone("package_id").value_or(""), reply.integer("item_amount"),
                              std::move(productType), reply.textOrNone("itc_dollar").value_or(""));
}
