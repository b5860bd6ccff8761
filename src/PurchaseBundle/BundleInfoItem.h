#pragma once

#include <string>

// One content line of a sale bundle: "CREDITS" or a powerup type, and how many.
class BundleInfoItem {
public:
    BundleInfoItem(std::string productType, double quantity)
        : productType_(std::move(productType)), itemAmount_(quantity) {}

    const std::string& productType() const { return productType_; }
    double itemAmount() const { return itemAmount_; }

private:
    std::string productType_;
    double itemAmount_;
};
