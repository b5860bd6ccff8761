#pragma once

#include "game/CommandTable.h"
#include "game/GameContext.h"
#include "game/ReplyParts.h"
#include "game/StoreCatalog.h"

namespace devserver {

// Product lists, receipt checks (each receipt pays once; its buyer may ask again) and the balance
// reload.
class StoreCommands {
public:
    explicit StoreCommands(GameContext& context) : context_(context), parts_(context) {}
    void registerWith(CommandTable& table);

    // A store's proof of purchase as the development stores write it: a JSON object (plain or
    // base64) with `productId` and a unique `orderId` (or `purchaseToken`).
    struct Receipt {
        std::string productId;
        std::string orderKey;
    };
    static std::optional<Receipt> readReceipt(const std::string& text);

private:
    nlohmann::json productList(const std::string& productType);
    nlohmann::json verify(const std::string& store, const std::string& receiptText, const std::string& proof,
                          const Player& player);
    // The reply to an accepted receipt: the product and the player's balances now.
    nlohmann::json verdict(const StoreProduct& product, const Player& player);
    void deliver(const std::string& productType, std::int64_t amount, const Player& player);

    GameContext& context_;
    ReplyParts parts_;
};

}  // namespace devserver
