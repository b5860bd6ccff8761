/*
 * Builds a titled panel with a close button and one row for each ordinary symbol, every row
 * labelled "2" and "3". The constructor does all the building and reads the machine's item list
 * once, through a weak reference, so a panel made without a live machine has its frame but no
 * rows. A tap on the close button runs onHit, which asks the machine to close the panel.
 */
#include "SlotMachine/PayoutPanel.h"

#include <string>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachine/ISlotMachine.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachineSingleton.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr float kTitleSize = 28.0f;
constexpr float kCountSize = 13.0f;
constexpr float kCountBox = 30.0f;
constexpr float kCloseScale = 0.8f;
constexpr float kFirstRowY = 70.0f;
// Symbols and counts are both placed by their centres, so the counts sit 8 units lower than the
// symbol: 70 and 78 in the first row.
constexpr float kCountRowY = 78.0f;

std::shared_ptr<engine::TextField> countLabel(const char* text, float x, float y) {
    auto label = engine::TextField::create(kCountBox, kCountBox, text,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE_NORMAL),
                                           kCountSize, GameConstants::COLOR_PLATINUM);
    // With the pivot in the middle, x and y name the centre of the 30 by 30 box, not its corner.
    GameDisplayHelpers::SetPivotPointToCenter(*label);
    label->setPosition(x, y);
    return label;
}

}  // namespace

PayoutPanel::PayoutPanel(std::weak_ptr<ISlotMachine> owner) : slotMachine(std::move(owner)) {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_square"));
    addChild(background);
    const float width = background->width();

    auto title = engine::TextField::create(width - 20.0f, 50.0f, "Payouts",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kTitleSize,
                                           GameConstants::COLOR_PLATINUM);
    title->setHorizontalAlign(engine::HorizontalAlign::Left);
    title->setPosition(15.0f, 5.0f);
    addChild(title);

    closeButton_ = engine::Button::create(Assets::GetTexture("button_close"));
    closeButton_->setScale(kCloseScale);
    GameDisplayHelpers::SetPivotPointToCenter(*closeButton_);
    closeButton_->setPosition(width - 35.0f, 30.0f);
    closeTapped_ =
        closeButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { onHit(); });
    addChild(closeButton_);
    addRows();
}

void PayoutPanel::addRows() {
    const auto machine = slotMachine.lock();
    if (!machine) {
        return;
    }
    for (const auto& item : machine->machineItemsData()) {
        if (item->isMinigame() || item->isScatter() || item->isWinOnly()) {
            continue;
        }
        // The counter moves on only for items that get a row, so skipped items leave no gap. The
        // third symbol shown has offset 30 * 2 = 60, which puts it at y 130 and its counts at y
        // 138.
        const float offset = kRowPitch * static_cast<float>(rowCount_++);
        auto symbol = engine::Image::create(
            SlotMachineSingleton::getInstance().assetManager().getTexture(item->imageURLFilenameLocal()));
        GameDisplayHelpers::SetPivotPointToCenter(*symbol);
        symbol->setScale(kSymbolScale);
        symbol->setPosition(25.0f, kFirstRowY + offset);
        addChild(symbol);
        addChild(countLabel("2", 55.0f, kCountRowY + offset));
        addChild(countLabel("3", 75.0f, kCountRowY + offset));
    }
}

void PayoutPanel::onHit() {
    const auto self = shared_from_this();  // closing releases the panel
    if (const auto machine = slotMachine.lock()) {
        machine->closePayoutPanel();
    }
}

void PayoutPanel::destroy() {
    // The tap handler captures a bare this, so it is cut off before anything it relies on is
    // released.
    closeTapped_.cancel();
    engine::Sprite::destroy();
    closeButton_.reset();
    slotMachine.reset();
}
