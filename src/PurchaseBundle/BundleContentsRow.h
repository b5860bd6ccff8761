#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "PurchaseBundle/BundleInfoItem.h"
#include "engine/display/Sprite.h"
#include "engine/geom/Point.h"

// What a sale bundle holds, as one row of pictures with their amounts: credits as a pile of coins,
// powerups as their badges, sorted by type name and centred on the row's origin. The bundle sale
// screen and the bundle's purchase result each build one and own it as a child.
class BundleContentsRow : public engine::Sprite {
public:
    static constexpr float kItemSpacing = 80.0f;
    static constexpr float kLabelBelowItem = 40.0f;

    explicit BundleContentsRow(const std::vector<BundleInfoItem>& contents);
    static std::shared_ptr<BundleContentsRow> create(const std::vector<BundleInfoItem>& contents) {
        return std::make_shared<BundleContentsRow>(contents);
    }

    // A copy by type name ignoring case, so "CREDITS" leads and the powerups follow by factor;
    // equal names keep their order.
    static std::vector<BundleInfoItem> sortedContents(std::vector<BundleInfoItem> contents);
    // Item i of n from the row's middle.
    static float itemX(std::size_t index, std::size_t count);

    const std::vector<BundleInfoItem>& items() const { return items_; }
    const std::vector<std::shared_ptr<engine::Sprite>>& pictures() const { return pictures_; }
    // The row's last credits line, where a purchase's coins start, with its amount.
    std::optional<engine::Point> creditsPoint() const { return creditsPoint_; }
    std::int64_t creditsAmount() const { return creditsAmount_; }

private:
    void addItem(const BundleInfoItem& item, float x);

    std::vector<BundleInfoItem> items_;
    std::vector<std::shared_ptr<engine::Sprite>> pictures_;
    std::optional<engine::Point> creditsPoint_;
    std::int64_t creditsAmount_ = 0;
};
