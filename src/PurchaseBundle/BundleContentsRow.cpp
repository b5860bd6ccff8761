/*
 * Sorts a bundle's contents once, then lays out a picture and an amount label for each line at
 * evenly spaced positions around the row's origin. The constructor does all of this, and the
 * credits line also leaves its position and amount behind for whoever flies the coins.
 */
#include "PurchaseBundle/BundleContentsRow.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "PowerupSelection/RewardImage.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kLabelWidth = 70.0f;
constexpr float kLabelHeight = 30.0f;
constexpr float kLabelSize = 18.0f;

bool beforeIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, so each char is made
        // unsigned first.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

BundleContentsRow::BundleContentsRow(const std::vector<BundleInfoItem>& contents)
    : items_(sortedContents(contents)) {
    setTouchable(false);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        addItem(items_[i], itemX(i, items_.size()));
    }
}

std::vector<BundleInfoItem> BundleContentsRow::sortedContents(std::vector<BundleInfoItem> contents) {
    std::stable_sort(contents.begin(), contents.end(), [](const BundleInfoItem& a, const BundleInfoItem& b) {
        return beforeIgnoringCase(a.productType(), b.productType());
    });
    return contents;
}

float BundleContentsRow::itemX(std::size_t index, std::size_t count) {
    // Three items stand at -80, 0 and 80, two at -40 and 40. The count must be at least one, since
    // count - 1 is unsigned; the constructor's loop makes no call for an empty row.
    return kItemSpacing * static_cast<float>(index) - kItemSpacing / 2.0f * static_cast<float>(count - 1);
}

void BundleContentsRow::addItem(const BundleInfoItem& item, float x) {
    const bool credits = item.productType() == GameConstants::CREDITS;
    auto picture = RewardImage::getRewardImage(item.productType(), 0);
    picture->setTouchable(false);
    picture->setPosition(x, 0.0f);
    addChild(picture);
    // Added once per item in sorted order, so pictures_ and items_ share their indexes.
    pictures_.push_back(picture);

    const std::string amount = GameHelpers::AddCommas(item.itemAmount());
    // Credits show the bare amount, powerups a count such as "x10".
    auto label = engine::TextField::create(kLabelWidth, kLabelHeight, credits ? amount : "x" + amount,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL),
                                           kLabelSize, GameConstants::COLOR_PLATINUM);
    label->setHorizontalAlign(engine::HorizontalAlign::Center);
    label->setAutoScale(true);
    label->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*label);
    label->setPosition(x, kLabelBelowItem);
    addChild(label);

    if (credits) {
        // The point is in the row's own coordinates, so a user elsewhere in the display tree has
        // to convert it.
        creditsPoint_ = engine::Point{x, 0.0f};
        creditsAmount_ = static_cast<std::int64_t>(item.itemAmount());
    }
}
