/*
 * Builds a one-field form and turns the typed text into a server request for a machine's asset
 * list. A tap on "Go!" and the Enter event both end in submit(), which reads an id from the text
 * and hands Database two callbacks. One opens the list and the other shows an error, and both
 * switch the controls back on first. Callbacks that outlive a call hold a bare pointer to the
 * state, so they hang on lifetime_ or on a subscription, and destroy() ends all of these before
 * the sprite itself is torn down.
 */
#include "states/CheckMachineState.h"

#include "Assets.h"
#include "CheckMachineAssets/CheckMachineList.h"
#include "CheckMachineAssets/MachineIdText.h"
#include "Database.h"
#include "Game.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "SlotMachineSingleton.h"
#include "common/GameServices.h"
#include "dialogs/TimedDialog.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/controls/TextInput.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/DeviceTextField.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::string_view LOG_PREFIX = "CheckMachineState";
constexpr float kBackFromMiddle = 212.0f;
constexpr float kBackFromTop = 25.0f;
constexpr float kTitleTop = 50.0f;
constexpr float kTitleHeight = 30.0f;
constexpr float kTitleMargin = 20.0f;
constexpr float kInputWidth = 200.0f;
constexpr float kInputHeight = 28.0f;
constexpr float kInputTop = 110.0f;
constexpr float kInputFontSize = 18.0f;
constexpr int kInputLimit = 18;
constexpr float kGoGap = 20.0f;
constexpr std::uint32_t kGoColor = 0x55CC55;
constexpr float kWaitingAlpha = 0.8f;
constexpr const char* ERROR_TEXT = "Error Loading Asset List";
constexpr float kErrorFontSize = 18.0f;
constexpr TimedDialog::Size kErrorBox{300.0f, 40.0f};
constexpr float kErrorFromTop = 46.0f;

}  // namespace

// addInput() has to run before addGoButton(), which reads the position of input_ to place itself.
CheckMachineState::CheckMachineState(Game& game) : game_(game) {
    addBackButton();
    addTitle();
    addInput();
    addGoButton();
}

// The delayed call holds a raw pointer and so does not keep the state alive; it is tied to the
// lifetime token that destroy() invalidates. It is set up here, once the constructor has made
// input_.
std::shared_ptr<CheckMachineState> CheckMachineState::create(Game& game) {
    auto state = std::make_shared<CheckMachineState>(game);
    GameServices::juggler().delayedCall(state->lifetime_.token(), kFocusDelay,
                                        [raw = state.get()] { raw->input_->setFocus(); });
    return state;
}

void CheckMachineState::addBackButton() {
    // The open machine's own picture when it has one, else the packaged one.
    backButton_ = engine::Button::create(
        SlotMachineSingleton::getInstance().assetManager().getTexture("button_blank_square"));
    // With the pivot in the middle, the position below is that of the button's centre. On a screen
    // 480 wide that is 240 - 212 = 28 from the left.
    GameDisplayHelpers::SetPivotPointToCenter(*backButton_);
    backButton_->setPosition(GameDisplayHelpers::ScreenCenter().x - kBackFromMiddle, kBackFromTop);
    addChild(backButton_);
    backTap_ = backButton_->addEventListener(
        engine::Event::TRIGGERED, [this](engine::Event&) { game_.changeState(Game::ADMIN_STATE); });
}

void CheckMachineState::addTitle() {
    // Takes the margin off both sides: a screen 480 wide gives a title 440 wide that starts at 20.
    const float width = GameDisplayHelpers::ScreenSize().width - 2 * kTitleMargin;
    auto title = engine::TextField::create(width, kTitleHeight, "Enter a machine id to test",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW), 20,
                                           GameConstants::COLOR_PLATINUM);
    title->setAutoScale(true);
    title->setPosition(kTitleMargin, kTitleTop);
    addChild(title);
}

void CheckMachineState::addInput() {
    input_ = GameDisplayHelpers::entryInput(kInputWidth, kInputHeight, kInputFontSize);
    input_->textDisplay()->setColor(0x000000);
    input_->setMaxChars(kInputLimit);
    input_->setText(DEFAULT_TEXT);
    input_->setPosition(GameDisplayHelpers::ScreenCenter().x - kInputWidth / 2.0f, kInputTop);
    addChild(input_);
    entered_ = input_->addEventListener(engine::TextInput::ENTER, [this](engine::Event&) { submit(); });
}

void CheckMachineState::addGoButton() {
    goButton_ = engine::Button::create(Assets::GetTexture("button_blank"), "Go!");
    goButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW));
    goButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    goButton_->setColor(kGoColor);
    goButton_->setAlphaWhenDisabled(kWaitingAlpha);
    // The button follows the input's right edge after a gap and shares its vertical middle. A
    // button 48 high beside the 28-high input at 110 gets 110 + (28 - 48) / 2 = 100, so it sticks
    // out evenly above and below.
    goButton_->setPosition(input_->x() + kInputWidth + kGoGap,
                           input_->y() + (kInputHeight - goButton_->height()) / 2.0f);
    addChild(goButton_);
    goTap_ = goButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { submit(); });
}

void CheckMachineState::submit() {
    goButton_->setEnabled(false);
    // Text that yields no id never reaches the server; it takes the same error path as a failed
    // request, which also enables the button again.
    const auto machineId = MachineIdText::read(input_->text());
    if (!machineId) {
        engine::Log::debug(LOG_PREFIX, "Machine id out of range: " + input_->text());
        onAssetsError();
        return;
    }
    Database::adminCheckMachineAssets(
        lifetime_.token(), *machineId, [this](const MachineAssetsResult& result) { onAssetsLoaded(result); },
        [this](const DatabaseError& error) {
            engine::Log::debug(LOG_PREFIX, "Asset list failed with " + std::to_string(error.errorID));
            onAssetsError();
        });
}

void CheckMachineState::onAssetsLoaded(const MachineAssetsResult& result) {
    setControlsEnabled(true);
    // The id in the answer is a JSON value, so its type is checked before it is read. Anything but
    // an integer becomes 0, and the list still opens with the items received.
    const std::int64_t machineId =
        result.machineId.is_number_integer() ? result.machineId.get<std::int64_t>() : 0;
    addChild(CheckMachineList::create(machineId, result.items, result.soundSet));
}

// Serves both a refused id and a failed request. The input is enabled before it is given the
// focus, so the developer can correct the id at once.
void CheckMachineState::onAssetsError() {
    setControlsEnabled(true);
    input_->setFocus();
    TimedDialog::showNearTop(*this, ERROR_TEXT, kErrorFontSize, kErrorBox, kErrorFromTop);
}

void CheckMachineState::setControlsEnabled(bool enabled) {
    input_->setEnabled(enabled);
    goButton_->setEnabled(enabled);
}

void CheckMachineState::destroy() {
    // The lifetime goes first, then the subscriptions, and only then the base sprite, because the
    // callbacks behind them use this object and its controls.
    lifetime_.invalidate();
    backTap_.cancel();
    goTap_.cancel();
    entered_.cancel();
    engine::Sprite::destroy();
}
