/*
 * Shows one reel symbol and animates its win effects: scale pulses, and a chest that swaps its
 * closed picture for an open one and back. Both effects first remove the picture's tweens and
 * restore its base scale, so a restart never builds on a half-grown picture. The delayed steps
 * hang on lifetime_, which destroy ends before it releases the pictures.
 */
#include "SlotMachine/WheelItem.h"

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/display/Image.h"

namespace {

std::shared_ptr<engine::Texture> pictureFor(const ItemData& item) {
    if (item.isWinOnly()) {
        return Assets::GetTexture("chestreel");
    }
    return SlotMachineSingleton::getInstance().assetManager().getTexture(item.imageURLFilenameLocal());
}

std::shared_ptr<engine::Image> centredImage(std::shared_ptr<engine::Texture> texture, float scale) {
    auto image = engine::Image::create(std::move(texture));
    GameDisplayHelpers::SetPivotPointToCenter(*image);
    image->setScale(scale);
    return image;
}

}  // namespace

WheelItem::WheelItem(std::shared_ptr<ItemData> itemData)
    : itemData_(std::move(itemData)), baseScale_(itemData_->isWinOnly() ? kChestScale : 1.0f) {
    image_ = centredImage(pictureFor(*itemData_), baseScale_);
    addChild(image_);
}

void WheelItem::showHighlightBox(bool highlight, double /*duration*/) {
    if (highlight) {
        highlightItem();
    }
}

void WheelItem::highlightItem() {
    pulse(1);
}

void WheelItem::highlightItemMinigame() {
    pulse(kMinigamePulses);
}

// Each round grows the picture to 1.2 times its base scale in 0.1 s, shrinks it in 0.2 s and calls
// again with one fewer; 11 rounds take about 3.3 s. A chest, at base scale 0.5, peaks at 0.6. At
// zero the call just leaves the picture at its base scale.
void WheelItem::pulse(int remaining) {
    auto& juggler = GameServices::juggler();
    juggler.removeTweens(image_);
    image_->setScale(baseScale_);
    if (remaining <= 0) {
        return;
    }
    juggler.tween(image_, kPulseUpSeconds)
        .scaleTo(baseScale_ * kPulseScale)
        .onComplete(lifetime_.token(), [this, remaining] {
            GameServices::juggler()
                .tween(image_, kPulseDownSeconds)
                .scaleTo(baseScale_)
                .onComplete(lifetime_.token(), [this, remaining] { pulse(remaining - 1); });
        });
}

std::shared_ptr<engine::Sprite> WheelItem::highlightItemWinOnly() {
    auto& juggler = GameServices::juggler();
    SoundPlayer::playEffect("chest_open");
    juggler.delayedCall(lifetime_.token(), kChimeDelaySeconds,
                        [] { SoundPlayer::playEffect("positive_chime_long"); });

    juggler.removeTweens(image_);
    image_->setScale(baseScale_);
    // Hidden rather than removed, so closeChest can bring the same picture back.
    image_->setVisible(false);
    if (openChest_) {
        openChest_->removeFromParent(true);
    }
    openChest_ = centredImage(Assets::GetTexture("chestreel_open"), baseScale_);
    addChild(openChest_);

    auto carrier = engine::Sprite::create();
    carrier->setAlpha(0.0f);
    addChild(carrier);
    // A chest opened again before it closed keeps its new open picture for the full time.
    juggler.delayedCall(lifetime_.token(), kChestOpenSeconds,
                        [this, opened = std::weak_ptr(openChest_)] { closeChest(opened.lock()); });
    return carrier;
}

void WheelItem::closeChest(const std::shared_ptr<engine::Image>& opened) {
    // Each opening has its own timer. If the chest opens at 0 s and again at 1 s, the call at 2 s
    // finds its picture replaced and does nothing; the one at 3 s closes the chest.
    if (!opened || opened != openChest_) {
        return;
    }
    openChest_->removeFromParent(true);
    openChest_.reset();
    image_->setVisible(true);
}

void WheelItem::destroy() {
    lifetime_.invalidate();
    if (image_) {
        GameServices::juggler().removeTweens(image_);
    }
    openChest_.reset();
    image_.reset();
    engine::Sprite::destroy();
    // From here on itemData() returns null, so the symbol's data must not be read after destroy.
    itemData_.reset();
}
