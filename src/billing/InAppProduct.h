#pragma once

#include <string>

// One product as the store describes it; the amount is the price as the store formats it.
class InAppProduct {
public:
    InAppProduct(std::string productId, std::string title, std::string amount)
        : productId_(std::move(productId)), title_(std::move(title)), amount_(std::move(amount)) {}

    const std::string& getProductId() const { return productId_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getAmount() const { return amount_; }

private:
    std::string productId_;
    std::string title_;
    std::string amount_;
};
