#include "SlotMachine/ReelPreview.h"

#include <algorithm>
#include <array>
#include <string>

#include "Database.h"
#include "DatabaseError.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachine/AudioButton.h"
#include "SlotMachine/BetLineManager.h"
#include "SlotMachine/BetManager.h"
#include "SlotMachine/ItemData.h"
#include "SlotMachine/SpinButton.h"
#include "SlotMachine/StandInSlotMachine.h"
#include "SlotMachine/WheelManager.h"
#include "SlotMachineSingleton.h"
#include "common/GameServices.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x1B2A3A;
// Grid positions count from 1 down each reel, so 2, 5 and 8 are the middle cells of the three
// reels.
const std::vector<int> kWinningLine = {2, 5, 8};

// A colour that is not text keeps its place as an empty string, so the colours after it keep their
// index; SpinButton picks its tint by a fixed index.
std::vector<std::string> colorTexts(const MachineResult& machine) {
    std::vector<std::string> texts;
    for (const auto& color : machine.machineColors) {
        texts.push_back(color.is_string() ? color.get<std::string>() : "");
    }
    return texts;
}

}  // namespace

ReelPreview::ReelPreview() {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

std::shared_ptr<ReelPreview> ReelPreview::create() {
    auto preview = std::make_shared<ReelPreview>();
    preview->load();
    return preview;
}

void ReelPreview::load() {
    Database::loadMachineInfo(
        lifetime_.token(), kMachineId, [this](MachineResult machine) { onMachineLoaded(machine); },
        [this](const DatabaseError& error) {
            showMessage("The machine did not load: code " + std::to_string(error.errorID));
        });
}

void ReelPreview::onMachineLoaded(const MachineResult& machine) {
    // The context is filled before any widget exists: SpinButton reads the machine colours in its
    // constructor, and the background picture comes from this asset manager.
    auto& context = SlotMachineSingleton::getInstance();
    context.machineId = kMachineId;
    context.setMachineColors(colorTexts(machine));
    context.assetManager().enqueueMachineAssets(kMachineId, {});
    auto items = ItemData::listFromReply(kMachineId, machine.machineItems);
    auto bets = machine.betAmounts;
    // The queue takes no token of its own, so both callbacks carry one and check it before they
    // touch the preview. Items and bets are captured by value because the reply is gone by the
    // time the pictures arrive. Progress below 1.0 is ignored.
    context.assetManager().loadQueue(
        [this, token = lifetime_.token(), items, bets](double ratio) {
            if (ratio >= 1.0 && !token.expired()) {
                layOut(bets, items);
            }
        },
        [this, token = lifetime_.token()] {
            if (!token.expired()) {
                showMessage("The machine's pictures did not load");
            }
        });
}

void ReelPreview::layOut(std::vector<std::int64_t> bets, std::vector<std::shared_ptr<ItemData>> items) {
    // Checked before anything is built, so a refused list leaves just the backdrop and the
    // message.
    if (const auto refusal = WheelManager::refusalFor(items)) {
        showMessage(*refusal);
        return;
    }
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    const float w = screen.width;
    const float h = screen.height;
    addMachineBackground();

    // Both lists are moved into the owner here; from now on the items are read back through
    // machineItemsData.
    owner_ = std::make_shared<StandInSlotMachine>(std::move(bets), std::move(items));
    owner_->onPullHandle = [this] { spin(); };
    owner_->onLastWheelStopped = [this] { showWinningLine(); };

    wheels_ = WheelManager::create(owner_->machineItemsData());
    wheels_->delegate = owner_;
    wheels_->setPosition(w / 2.0f - 230.0f, h / 2.0f);
    addChild(wheels_);

    auto bet = BetManager::create(owner_);
    bet->setPosition(w / 2.0f - 235.0f, h - 25.0f - bet->height() / 2.0f + 1.0f);
    addChild(bet);

    // This layer sits at the reels' own position, so the pay lines match them while they hang
    // here. The lines change parents: here during a spin, in the reels' line layer while a win
    // shows.
    lineLayer_ = engine::Sprite::create();
    lineLayer_->setPosition(wheels_->x(), wheels_->y());
    addChild(lineLayer_);
    lines_ = BetLineManager::create(bet->lineAmount());
    lineLayer_->addChild(lines_);

    auto spinButton = SpinButton::create(owner_);
    spinButton->placeOnScreen(w / 2.0f + 104.0f, bet->y());
    addChild(spinButton);
    auto audio = AudioButton::create();
    audio->setPosition(w / 2.0f + 210.0f, 2.0f);
    addChild(audio);
    widgets_ = {wheels_, bet, lines_, spinButton, audio};
    spin();
}

void ReelPreview::addMachineBackground() {
    auto background =
        engine::Image::create(SlotMachineSingleton::getInstance().assetManager().getTexture("bg"));
    GameDisplayHelpers::scaleToFitScreenSize(*background);
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    background->setPosition(centre.x, centre.y);
    addChild(background);
}

void ReelPreview::spin() {
    // A tap while a reel still turns is dropped, so a second set of stops is never scheduled over
    // the first.
    if (!wheels_ || wheels_->isAnyWheelSpinning()) {
        return;
    }
    lineLayer_->addChild(lines_);
    lines_->highlightAllLinesUpTo(0, 0);
    wheels_->spinWheels();
    std::vector<int> ordinary;
    int chest = 0;
    for (const auto& item : owner_->machineItemsData()) {
        // Win-only items go to the chest, and with several of them the last one counts. Scatter
        // and minigame items are left out of the stops altogether.
        if (item->isWinOnly()) {
            chest = item->itemId();
        } else if (!item->isScatter() && !item->isMinigame()) {
            ordinary.push_back(item->itemId());
        }
    }
    // The index wraps: with three ordinary symbols, symbol(3) is the first again and symbol(4) the
    // second. Without ordinary symbols each cell gets the chest, or 0 if there is none.
    const auto symbol = [&](std::size_t i) {
        return ordinary.empty() ? chest : ordinary[i % ordinary.size()];
    };
    // Line 1 (the middle row) wins on the first ordinary symbol; the chest lands bottom right.
    const std::array<int, 9> stops = {symbol(1), symbol(0), symbol(2),
                                      symbol(3), symbol(0), symbol(1),
                                      symbol(2), symbol(0), chest != 0 ? chest : symbol(4)};
    // The stops run reel by reel, three to a reel. Indices 1, 4 and 7 all hold symbol(0), which
    // are positions 2, 5 and 8 of kWinningLine. The token keeps this call from reaching wheels_
    // after destroy has reset it.
    GameServices::juggler().delayedCall(lifetime_.token(), kStopsAfterSeconds, [this, stops] {
        wheels_->setStopItems(stops[0], stops[1], stops[2], stops[3], stops[4], stops[5], stops[6], stops[7],
                              stops[8]);
    });
}

void ReelPreview::showWinningLine() {
    wheels_->lineLayer()->addChild(lines_);
    lines_->unhighlightAllLines(0.1);
    lines_->highlightLine(true, 1, 0.25);
    wheels_->highlightPositions(kWinningLine);
    wheels_->playItemSounds(kWinningLine);
    wheels_->highlightWinOnly();
}

void ReelPreview::showMessage(const std::string& text) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    auto message = engine::TextField::create(screen.width - 40.0f, 60.0f, text,
                                             std::string(GameConstants::FONT_HELVETICA), 14,
                                             GameConstants::COLOR_PLATINUM);
    message->setPosition(20.0f, screen.height / 2.0f - 30.0f);
    addChild(message);
}

void ReelPreview::destroy() {
    // Must come first: the waiting callbacks use the pointers that are reset below.
    lifetime_.invalidate();
    for (const auto& widget : widgets_) {
        widget->destroy();
    }
    widgets_.clear();
    wheels_.reset();
    lines_.reset();
    lineLayer_.reset();
    owner_.reset();
    removeChildren(true);
    engine::Sprite::destroy();
}
