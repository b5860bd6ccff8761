/*
 * Lays out one column of badge, stock and button, and keeps its look in step with the player
 * model. The parts are built once without text; restyle fills them in and is the one place that
 * changes them afterwards, at construction and on the two powerup events. A tap changes nothing
 * here: it passes a type to chosen_, and the selection decides what follows. That decision rests
 * on stock_, the amount last shown.
 */
#include "PowerupSelection/PowerupSelectionItem.h"

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "PowerupSelection/PowerupImage.h"
#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kLabelSize = 18.0f;
constexpr float kCaptionSize = 16.0f;
constexpr float kStockBoxWidth = 80.0f;
constexpr float kStockBoxHeight = 26.0f;
// The packaged button is wider than the 90 points between two items; at this scale a gap stays.
constexpr float kButtonScale = 0.84f;
constexpr std::uint32_t kUntinted = 0xFFFFFF;
constexpr const char* kSlateFace = "button_blank";
constexpr std::string_view kStrokedFont = GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL;

// Starts empty, as restyle supplies the text. It takes no touches, since the caption lies over the
// button that must receive the taps.
std::shared_ptr<engine::TextField> whiteLabel(float width, float height, float size) {
    auto field = engine::TextField::create(width, height, "",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL), size,
                                           GameConstants::COLOR_PLATINUM);
    field->setHorizontalAlign(engine::HorizontalAlign::Center);
    field->setAutoScale(true);
    field->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*field);
    return field;
}

}  // namespace

PowerupSelectionItem::PowerupSelectionItem(std::string powerupType,
                                           std::function<void(const std::string&)> chosen)
    : powerupType_(std::move(powerupType)), chosen_(std::move(chosen)) {
    stock_ = UserInfo::getInstance().powerupInventoryAmountForKey(powerupType_);
    build();
    // Must follow build, because it writes to the label, caption and button made there. The
    // listeners come later still, so no event can reach an item without its parts.
    restyle();
    auto& bus = QuillmoorEventDispatcher::getInstance();
    powerupChanged_ =
        bus.addEventListener(QuillmoorEvent::POWERUP_CHANGED, [this](const QuillmoorEvent&) { restyle(); });
    powerupPurchased_ =
        bus.addEventListener(QuillmoorEvent::POWERUP_PURCHASED, [this](const QuillmoorEvent&) { restyle(); });
}

std::shared_ptr<PowerupSelectionItem> PowerupSelectionItem::create(
    std::string powerupType, std::function<void(const std::string&)> chosen) {
    return std::make_shared<PowerupSelectionItem>(std::move(powerupType), std::move(chosen));
}

void PowerupSelectionItem::build() {
    badge_ = PowerupImage::imageFromPowerupType(powerupType_);
    badge_->setTouchable(false);
    addChild(badge_);

    stockLabel_ = whiteLabel(kStockBoxWidth, kStockBoxHeight, kLabelSize);
    stockLabel_->setY(kStockLabelBelowBadge);
    addChild(stockLabel_);

    button_ = engine::Button::create(Assets::GetTexture(kSlateFace));
    const float faceWidth = button_->width();
    const float faceHeight = button_->height();
    caption_ = whiteLabel(faceWidth, faceHeight, kCaptionSize);
    // The caption is a child of the button and is placed in the unscaled face's coordinates: on a
    // face of 100 by 40 it sits at (50, 18). The scale set below then shrinks both together.
    caption_->setPosition(faceWidth / 2.0f, faceHeight / 2.0f - kCaptionRaise);
    button_->addChild(caption_);
    button_->setScale(kButtonScale);
    // The width is read again after scaling: a face of 100 is now 84 wide, so x is -42 and the
    // button is centred under the badge.
    button_->setPosition(-button_->width() / 2.0f, kButtonTopBelowBadge);
    addChild(button_);
    tapped_ = button_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onTapped(); });

    // Centred on its own middle, so the selection places the whole column.
    const engine::Rectangle bounds = getBounds(this);
    // If the column runs from y = -30 to 110, the pivot's y is -30 + 140 / 2 = 40. From here on
    // the badge's centre is no longer the item's origin, so its place has to be asked of the badge
    // itself.
    setPivot(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
}

PowerupSelectionItem::Style PowerupSelectionItem::styleFor(bool active, std::int64_t stock) {
    // Tested before the stock, so an active kind reads "Cancel" even when none is left.
    if (active) {
        return {"Cancel", kSlateFace, GameConstants::COLOR_NEGATIVE_RED, GameConstants::COLOR_PLATINUM,
                kStrokedFont};
    }
    if (stock > 0) {
        return {"Use", kSlateFace, GameConstants::COLOR_GREEN, GameConstants::COLOR_PLATINUM, kStrokedFont};
    }
    // A yellow tint turns the slate face olive: "Get" has a yellow face of its own, and a dark
    // caption, without the stroke that would blur it into a blot.
    return {"Get", "button_blank_yellow", kUntinted, GameConstants::COLOR_GREY_DARK,
            GameConstants::FONT_CANDAL_SHADOW};
}

void PowerupSelectionItem::restyle() {
    auto& user = UserInfo::getInstance();
    stock_ = user.powerupInventoryAmountForKey(powerupType_);
    stockLabel_->setText("x" + std::to_string(stock_));
    const Style style = styleFor(user.activePowerup() == powerupType_, stock_);
    // Every property is set each time, since the styles differ in face, tint, colour and font, and
    // an item that goes from "Get" to "Use" must lose all of the old look.
    caption_->setText(style.caption);
    caption_->setColor(style.captionColor);
    caption_->setFontName(std::string(style.captionFont));
    button_->setUpState(Assets::GetTexture(style.face));
    button_->setColor(style.tint);
}

void PowerupSelectionItem::addSheen() {
    GameServices::juggler().delayedCall(alive_.token(), kSheenDelay,
                                        [this] { GameDisplayHelpers::addSheen(button_); });
}

void PowerupSelectionItem::onTapped() {
    const auto self = shared_from_this();  // the choice may close the selection
    // The call may end in destroy, which clears chosen_; the copy keeps the function alive until
    // it returns.
    if (auto chosen = chosen_) {
        // Whether the kind is active is asked at the moment of the tap, not taken from the
        // caption.
        const bool active = UserInfo::getInstance().activePowerup() == powerupType_;
        chosen(active ? std::string(GameConstants::MULTIPLIER_NONE) : powerupType_);
    }
}

void PowerupSelectionItem::destroy() {
    // Callbacks and listeners are cut off before the parts go, because restyle uses the label,
    // caption and button without testing them.
    alive_.invalidate();
    tapped_.cancel();
    powerupChanged_.cancel();
    powerupPurchased_.cancel();
    chosen_ = nullptr;
    auto& juggler = GameServices::juggler();
    juggler.removeAllOf(weak_from_this());
    if (button_) {
        // The sheen is put on the button and not on the item, so the juggler is cleared for each
        // of them.
        juggler.removeAllOf(button_);
        button_->removeFromParent(true);
    }
    removeChildren(true);
    badge_.reset();
    stockLabel_.reset();
    button_.reset();
    caption_.reset();
    engine::Sprite::destroy();
}
