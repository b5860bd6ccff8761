/*
 * Lists products, reloads balances and turns purchase receipts into credits or powerups. The three
 * store commands pass their own fields to one shared check, which reads the receipt, finds the
 * product, records the order and then delivers. The receipts table is what makes a repeated order
 * pay once, and the reply is built from balances read after delivery.
 */
#include "commands/StoreCommands.h"

#include "engine/crypto/Base64.h"
#include "game/StoreCatalog.h"
#include "protocol/ApiError.h"

namespace devserver {

std::optional<StoreCommands::Receipt> StoreCommands::readReceipt(const std::string& text) {
    std::string json = text;
    // The first character decides the format: text starting with '{' is taken as plain JSON,
    // anything else must decode as base64. Leading whitespace therefore sends plain JSON down the
    // base64 path.
    if (!json.empty() && json.front() != '{') {
        const auto decoded = engine::base64Decode(json);
        if (!decoded) {
            return std::nullopt;
        }
        json = *decoded;
    }
    const auto document = nlohmann::json::parse(json, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    Receipt receipt;
    receipt.productId = document.value("productId", "");
    // The purchaseToken is used only when orderId is absent. An orderId that is present but empty
    // is not replaced, and the receipt is rejected below.
    receipt.orderKey = document.value("orderId", document.value("purchaseToken", ""));
    if (receipt.productId.empty() || receipt.orderKey.empty()) {
        return std::nullopt;
    }
    return receipt;
}

void StoreCommands::registerWith(CommandTable& table) {
    table.add("LOAD_ITC_CREDIT_PACKAGES",
              [this](const CommandRequest&, const Player*) { return productList("CREDITS"); });
    table.add("LOAD_ITC_MULTIPLIER_PACKAGES", [this](const CommandRequest& request, const Player*) {
        // A missing multiplier_id becomes 0. An id without a powerup type gives an empty string,
        // which is refused rather than answered with an empty product list.
        const std::string type =
            StoreCatalog::powerupType(static_cast<int>(request.integer("multiplier_id").value_or(0)));
        if (type.empty()) {
            throw ApiError(ErrorCode::InvalidMultiplier, "no such powerup");
        }
        return productList(type);
    });
    table.add("VERIFY_GOOGLE_PLAY_RECEIPT", [this](const CommandRequest& request, const Player* player) {
        return verify("google", request.text("data"), request.text("signature"), *player);
    });
    table.add("VERIFY_AMAZON_STORE_RECEIPT", [this](const CommandRequest& request, const Player* player) {
        return verify("amazon", request.text("purchase_token"), request.text("amazon_user_id"), *player);
    });
    table.add("VERIFY_IOS_RECEIPT", [this](const CommandRequest& request, const Player* player) {
        // This request supplies no separate proof field, so a constant fills the argument; verify
        // refuses an empty one.
        return verify("apple", request.text("receipt"), "receipt", *player);
    });
    table.add("RELOAD_BALANCES", [this](const CommandRequest&, const Player* player) {
        nlohmann::json reply;
        parts_.writeBalances(*player, reply);
        return reply;
    });
}

nlohmann::json StoreCommands::productList(const std::string& productType) {
    nlohmann::json products = nlohmann::json::array();
    for (const auto& product : StoreCatalog::products()) {
        if (product.productType == productType) {
            products.push_back({{"package_id", product.sku},
                                {"item_amount", product.amount},
                                {"itc_dollar", product.price}});
        }
    }
    return {{"products", products}};
}

void StoreCommands::deliver(const std::string& productType, std::int64_t amount, const Player& player) {
    if (productType == "CREDITS") {
        context_.players.addCredits(player.id, amount);
    } else if (const int id = StoreCatalog::powerupId(productType); id != 0) {
        context_.players.addPowerups(player.id, id, amount);
    }
}

nlohmann::json StoreCommands::verify(const std::string& store, const std::string& receiptText,
                                     const std::string& proof, const Player& player) {
    const auto receipt = readReceipt(receiptText);
    if (!receipt || proof.empty()) {
        throw ApiError(ErrorCode::InvalidPurchase, "the receipt cannot be read");
    }
    const StoreProduct* product = StoreCatalog::find(receipt->productId);
    if (product == nullptr) {
        throw ApiError(ErrorCode::InvalidPurchase, "the receipt names no product of this game");
    }
    // The store name is part of the key, so the same order id from two stores counts as two
    // orders: "google:A1" and "amazon:A1" do not collide.
    const std::string key = store + ":" + receipt->orderKey;
    if (context_.database.queryInteger("SELECT 1 FROM receipts WHERE receipt_key = ?", key)) {
        // A client whose reply got lost asks again: it hears the verdict again, paid once. The
        // same order from anyone else, or naming another product, is a replay.
        if (!context_.database.queryInteger(
                "SELECT 1 FROM receipts WHERE receipt_key = ? AND player_id = ? AND product_id = ?", key,
                player.id, product->sku)) {
            throw ApiError(ErrorCode::InvalidPurchase, "the receipt was used before");
        }
        return verdict(*product, player);
    }
    // The order is recorded before anything is delivered, so a later request with the same key
    // takes the branch above.
    context_.database.run(
        "INSERT INTO receipts (receipt_key, player_id, product_id, accepted_at) VALUES (?, ?, ?, ?)", key,
        player.id, product->sku, context_.clock.now());
    // A bundle has no single amount to hand out; its contents map product types to amounts, and
    // each entry goes through the same delivery as a separate purchase.
    if (product->productType == "BUNDLE") {
        const nlohmann::json contents = StoreCatalog::bundleContents();
        for (const auto& [type, amount] : contents.items()) {
            deliver(type, amount.get<std::int64_t>(), player);
        }
    } else {
        deliver(product->productType, product->amount, player);
    }
    return verdict(*product, player);
}

nlohmann::json StoreCommands::verdict(const StoreProduct& product, const Player& player) {
    // Looked up again because the passed player was loaded before delivery; using its credits
    // would report the old balance after a purchase.
    const Player after = *context_.players.find(player.id);
    return {{"success", true},
            {"product_id", product.sku},
            {"product_type", product.productType},
            {"credit_balance", after.credits},
            {"multipliers", context_.players.powerupList(player.id)}};
}

}  // namespace devserver
