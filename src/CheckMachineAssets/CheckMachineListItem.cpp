/*
 * Supplies what picture and sound rows have in common: a stretched background whose size defines
 * the row's size, and helpers that create a label or mark, place it and add it as a child. The
 * background is made in the constructor, so derived constructors can already use the row's
 * measures to place their own parts.
 */
#include "CheckMachineAssets/CheckMachineListItem.h"

#include "GameDisplayHelpers.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"

namespace {

// The part that stretches starts one border in from the left and top; 8 + 35 + 8 makes up the
// picture's own 51 points of height.
constexpr engine::Rectangle kFaceSlices{CheckMachineListItem::kFaceBorder, CheckMachineListItem::kFaceBorder,
                                        264.0f, 35.0f};
constexpr float kSideMargin = 30.0f;

}  // namespace

CheckMachineListItem::CheckMachineListItem(AssetType assetType) : assetType_(assetType) {
    background_ = GameDisplayHelpers::slicedPicture("result_bg", kFaceSlices);
    background_->setWidth(GameDisplayHelpers::ScreenSize().width - kSideMargin);
    background_->setHeight(kRowHeight);
    addChild(background_);
}

float CheckMachineListItem::rowWidth() const {
    return background_->width();
}

float CheckMachineListItem::rowHeight() const {
    return background_->height();
}

std::shared_ptr<engine::TextField> CheckMachineListItem::addLabel(const Label& label, float x, float y,
                                                                  float width, float height) {
    auto field = engine::TextField::create(width, height, label.text, std::string(label.font), label.size,
                                           label.color);
    field->setAutoScale(true);
    field->setHorizontalAlign(label.align);
    field->setTouchable(false);
    field->setPosition(x, y);
    addChild(field);
    return field;
}

std::shared_ptr<engine::Quad> CheckMachineListItem::addMark(bool found, float x, float y) {
    auto mark = engine::Quad::create(kMarkSize, kMarkSize, found ? kGreen : kRed);
    mark->setTouchable(false);
    // Shifts from centre to top left: a 20-point mark at (100, 30) starts at (90, 20).
    mark->setPosition(x - kMarkSize / 2.0f, y - kMarkSize / 2.0f);
    addChild(mark);
    return mark;
}
