#include "InAppPurchaseManager/ProductInformation.h"

#include "ReplyReading.h"

ProductInformation ProductInformation::fromReply(const nlohmann::json& product, std::string productType) {
    using R = ReplyReading;
    return ProductInformation(R::textOrNone(product, "package_id").value_or(""),
                              R::integer(product, "item_amount"), std::move(productType),
                              R::textOrNone(product, "itc_dollar").value_or(""));
}
