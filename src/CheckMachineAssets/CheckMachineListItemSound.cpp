/*
 * Builds a sound row in two stages: the constructor lays out the labels and, for an MP3 path, the
 * holder, then create() starts the download once a shared pointer owns the row. The loader's
 * result arrives through a callback, which marks the holder and sets loaded_. That flag is what
 * lets a touch judged to be a tap play the sound. destroy() ends the touch listener and drops the
 * loader before the base class takes the row down.
 */
#include "CheckMachineAssets/CheckMachineListItemSound.h"

#include <cmath>

#include "Assets.h"
#include "CheckMachineAssets/AssetManagerNoCache.h"
#include "CheckMachineAssets/ContentAddress.h"
#include "GameConstants.h"
#include "engine/display/Image.h"
#include "engine/display/TouchEvent.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::string_view LOG_PREFIX = "CheckMachineListItemSound";
constexpr float kTextInset = 8.0f;
constexpr float kHolderSize = 40.0f;
constexpr float kHolderFromRight = 100.0f;
constexpr float kNotSpecifiedHeight = 20.0f;
constexpr const char* NOT_SPECIFIED = "not specified";

}  // namespace

CheckMachineListItemSound::CheckMachineListItemSound(std::string soundType, std::optional<std::string> path)
    : CheckMachineListItem(AssetType::Sound), soundType_(std::move(soundType)), sourceUrl_(std::move(path)) {
    addLabels();
    touched_ = background()->addEventListener(engine::TouchEvent::TOUCH, [this](engine::Event& event) {
        onTouch(static_cast<engine::TouchEvent&>(event));
    });
}

std::shared_ptr<CheckMachineListItemSound> CheckMachineListItemSound::create(
    std::string soundType, std::optional<std::string> path) {
    auto row = std::make_shared<CheckMachineListItemSound>(std::move(soundType), std::move(path));
    // This cannot move into the constructor: startDownload takes weak_from_this(), which is empty
    // until make_shared has finished building the row, and the load callback would then treat the
    // row as gone.
    row->startDownload();
    return row;
}

void CheckMachineListItemSound::addLabels() {
    const float middle = rowHeight() / 2.0f;
    const float width = rowWidth() / 2.0f - kTextInset;
    const Label role{soundType_, GameConstants::FONT_HELVETICA_SMALL, kPathFontSize, kGreyText};
    addLabel(role, kTextInset, middle - kPathLineHeight, width, kPathLineHeight)
        ->setVerticalAlign(engine::VerticalAlign::Bottom);
    addLabel({sourceUrl_.value_or(NOT_SPECIFIED), role.font, role.size, role.color}, kTextInset, middle,
             width, kPathLineHeight)
        ->setVerticalAlign(engine::VerticalAlign::Bottom);
    // The test finds ".mp3" anywhere in the path. For "2/win.ogg" the left label still shows the
    // path, the right half says "not specified", and clearing sourceUrl_ makes startDownload
    // return at once.
    const bool isMp3 = sourceUrl_ && sourceUrl_->find(".mp3") != std::string::npos;
    if (!isMp3) {
        addLabel({NOT_SPECIFIED, GameConstants::FONT_HELVETICA, 16, kGreyText}, rowWidth() / 2.0f,
                 middle - kNotSpecifiedHeight / 2.0f, width, kNotSpecifiedHeight);
        sourceUrl_.reset();
        return;
    }
    auto holder = engine::Image::create(Assets::GetTexture("lobby_holder"));
    holder->setWidth(kHolderSize);
    holder->setHeight(kHolderSize);
    holder->setTouchable(false);
    holder->setPosition(rowWidth() - kHolderFromRight, middle - kHolderSize / 2.0f);
    addChild(holder);
    // The holder's left edge is 100 points from the row's right side and it is 40 wide, so marks
    // are centred 80 points from that side.
    holderMiddleX_ = holder->x() + kHolderSize / 2.0f;
}

void CheckMachineListItemSound::startDownload() {
    if (!sourceUrl_) {
        return;
    }
    const auto address = ContentAddress::of(*sourceUrl_);
    if (!address) {
        addMark(false, holderMiddleX_, rowHeight() / 2.0f);
        return;
    }
    soundName_ = AssetManagerNoCache::getName(*address).value_or("");
    loader_ = std::make_unique<AssetManagerNoCache>(1);
    loader_->enqueue({*address});
    const std::weak_ptr<engine::DisplayObject> alive = weak_from_this();
    loader_->loadQueue([this, alive](double ratio) {
        // The callback holds a bare this, so the weak pointer is tested before the row is touched.
        if (ratio == 1.0 && !alive.expired()) {
            onLoaded();
        }
    });
}

void CheckMachineListItemSound::onLoaded() {
    // A full ratio says that the queue ended; whether the sound is really there decides the
    // colour.
    loaded_ = loader_ && loader_->getSound(soundName_) != nullptr;
    addMark(loaded_, holderMiddleX_, rowHeight() / 2.0f);
}

void CheckMachineListItemSound::play() {
    if (loaded_) {
        engine::Log::debug(LOG_PREFIX, "playing " + *sourceUrl_);
        loader_->playSound(soundName_);
    }
}

void CheckMachineListItemSound::onTouch(engine::TouchEvent& event) {
    const auto touch = event.getTouch(background().get());
    if (!touch) {
        return;
    }
    if (touch->phase() == engine::TouchPhase::Began) {
        touchStart_ = touch->globalLocation();
        return;
    }
    if (touch->phase() != engine::TouchPhase::Ended || !touchStart_) {
        return;
    }
    const engine::Point start = *touchStart_;
    touchStart_.reset();
    if (isTap(start, touch->globalLocation())) {
        play();
    }
}

// Both limits are exclusive: 9 points across and 3 down is a tap, 10 across or 4 down is not.
bool CheckMachineListItemSound::isTap(engine::Point start, engine::Point end) {
    return std::abs(end.x - start.x) < TOUCH_MOVEMENT_TOLERANCE_X &&
           std::abs(end.y - start.y) < TOUCH_MOVEMENT_TOLERANCE_Y;
}

void CheckMachineListItemSound::destroy() {
    touched_.cancel();
    loader_.reset();
    CheckMachineListItem::destroy();
}
