/*
 * Shows a form for one name and follows it from typing to the reply of the account request. The
 * button and the enter key both end in submit(), which turns them away while sending_ is up or
 * before the field has changed once. Success stores the account, dismisses the dialog and then
 * calls the owner; a failure opens the controls again and leads to a toast, the owner's OAuth
 * callback or an error dialog. After destroy() the null input_ marks the dialog as gone.
 */
#include "dialogs/DialogNameEntry.h"

#include "Assets.h"
#include "Database.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "PlayerAccount.h"
#include "common/DataStore.h"
#include "common/ErrorCodes.h"
#include "dialogs/DialogError.h"
#include "dialogs/TimedDialog.h"
#include "engine/animation/BoundCallback.h"
#include "engine/controls/Button.h"
#include "engine/controls/TextInput.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/DeviceTextField.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"

namespace {

constexpr std::string_view kLogPrefix = "DialogNameEntry";
constexpr const char* kTitle = "Choose a name to start construction!";
constexpr float kInputWidth = 200.0f;
constexpr float kInputHeight = 28.0f;
constexpr float kEntryFontSize = 18.0f;
// Lighter than typed text, yet it reads on the field's face.
constexpr std::uint32_t kPlaceholderColor = 0x666666;
constexpr std::uint32_t kTypedColor = 0x000000;
constexpr float kButtonGap = 8.0f;
constexpr float kSendingAlpha = 0.8f;
// A share of the background's height, not a distance: on a picture 300 high the title's middle
// lies 111 above the centre.
constexpr float kTitleFromCentre = 0.37f;
constexpr DialogNameEntry::Notice kNoNameNotice{16.0f, {200.0f, 30.0f}, 30.0f};
constexpr DialogNameEntry::Notice kNameTakenNotice{18.0f, {300.0f, 40.0f}, 46.0f};

}  // namespace

DialogNameEntry::DialogNameEntry(std::function<void()> onSuccess, std::function<void()> onOauthError)
    : onSuccess_(std::move(onSuccess)), onOauthError_(std::move(onOauthError)) {
    build();
    // Until this runs, the field and the button stay disabled. The lambda holds a bare this, so
    // destroy() clears it.
    onOpenAnimationComplete = [this] { enableControls(); };
}

void DialogNameEntry::build() {
    auto background = engine::Image::create(Assets::GetTexture("dialog_bg_wide"));
    GameDisplayHelpers::SetPivotPointToCenter(*background);
    addChild(background);
    const float width = background->width();
    const float height = background->height();

    auto title = engine::TextField::create(width - 40.0f, 40.0f, kTitle,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW), 20,
                                           GameConstants::COLOR_FACEBOOK_BLUE);
    title->setAutoScale(true);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    // In the picture's header band.
    title->setY(-height * kTitleFromCentre);
    addChild(title);
    // Must come before addSubmitButton(), which places the button from the field's position.
    addInput();
    addSubmitButton();
}

void DialogNameEntry::addInput() {
    input_ = GameDisplayHelpers::entryInput(kInputWidth, kInputHeight, kEntryFontSize);
    input_->setMaxChars(kNameLimit);
    input_->setEnabled(false);  // until the dialog has opened
    // The input and the button sit side by side, centred as one row.
    const float rowWidth = kInputWidth + kButtonGap + Assets::GetTexture("button_blank")->width();
    // With a button 92 wide the row is 200 + 8 + 92 = 300, so the field starts at -150 and the
    // button at 58. The 10 moves the field's middle that far below the dialog's centre.
    input_->setPosition(-rowWidth / 2.0f, -kInputHeight / 2.0f + 10.0f);
    addChild(input_);

    placeholder_ = engine::TextField::create(kInputWidth, kInputHeight, DEFAULT_TEXT,
                                             std::string(GameConstants::FONT_HELVETICA), kEntryFontSize,
                                             kPlaceholderColor);
    // The placeholder lies over the field; if it were touchable, it would take the tap meant for
    // the field.
    placeholder_->setTouchable(false);
    placeholder_->setPosition(input_->x(), input_->y());
    addChild(placeholder_);

    changed_ = input_->addEventListener(engine::Event::CHANGE, [this](engine::Event&) { onFirstChange(); });
    entered_ = input_->addEventListener(engine::TextInput::ENTER, [this](engine::Event&) { submit(); });
}

void DialogNameEntry::addSubmitButton() {
    submitButton_ = engine::Button::create(Assets::GetTexture("button_blank"), "Go!");
    submitButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW));
    submitButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    submitButton_->setColor(GameConstants::COLOR_FACEBOOK_BLUE);
    submitButton_->setAlphaWhenDisabled(kSendingAlpha);
    submitButton_->setEnabled(false);
    // Centres the button on the field's height: one 40 high starts (28 - 40) / 2 = -6, thus 6
    // above the field.
    submitButton_->setPosition(input_->x() + kInputWidth + kButtonGap,
                               input_->y() + (kInputHeight - submitButton_->height()) / 2.0f);
    addChild(submitButton_);
    pressed_ =
        submitButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { submit(); });
}

void DialogNameEntry::enableControls() {
    // Null after destroy(), which drops the button along with the field.
    if (!input_) {
        return;
    }
    input_->setEnabled(true);
    input_->setMaxChars(kNameLimit);
    input_->setFocus();
    submitButton_->setEnabled(true);
}

// Acts on the first change alone; deleting the text again does not bring the placeholder back.
void DialogNameEntry::onFirstChange() {
    if (textChanged_) {
        return;
    }
    textChanged_ = true;
    if (placeholder_) {
        placeholder_->removeFromParent(true);
        placeholder_.reset();
    }
    input_->textDisplay()->setColor(kTypedColor);
}

void DialogNameEntry::submit() {
    // The second test covers a call after destroy(), when there is no text left to read.
    if (sending_ || !input_) {
        return;  // the enter key still works while the button is off: one account per name
    }
    // The flag decides, not the text, so a player who really types "(Player name)" gets through.
    if (!textChanged_) {
        showNotice("Please enter a name", kNoNameNotice);
        enableControls();
        return;
    }
    send();
}

void DialogNameEntry::send() {
    // Raised before the request starts, so a second press of enter is dropped. Only
    // onCreateError() lowers it; after a success the dialog closes with it still up.
    sending_ = true;
    submitButton_->setEnabled(false);
    const std::string token = DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY).value_or("");
    // Neither the weak pointer nor the callbacks own the dialog, so a slow reply does not keep it
    // alive.
    Database::submitNameAndFetchAccount(
        weak_from_this(), input_->text(), token, [this](AccountResult account) { onAccountCreated(account); },
        [this](const DatabaseError& error) { onCreateError(error); });
}

void DialogNameEntry::onAccountCreated(const AccountResult& account) {
    // Dismissing or the owner's callback may drop the last outside reference; this one keeps the
    // object valid until the method returns.
    const auto self = shared_from_this();
    DataStore::write(account.userName, DataStore::PLAYER_USERNAME);
    PlayerAccount::store(account);
    // Clears the name that onCreateError() may have kept from a refused attempt.
    DataStore::write(std::string(), DataStore::TEMP_PLAYER_NAME);
    dismissDialog(true);
    // Called through a copy, because the callback may lead to destroy(), which empties the member
    // while it would still be running.
    const auto onSuccess = onSuccess_;
    if (onSuccess) {
        onSuccess();
    }
}

void DialogNameEntry::onCreateError(const DatabaseError& error) {
    const auto self = shared_from_this();
    // Must be down before a retry, or submit() would ignore it.
    sending_ = false;
    enableControls();
    engine::Log::debug(kLogPrefix, "creating the player failed with code " + std::to_string(error.errorID));
    if (error.errorID == ErrorCodes::USERNAME_TAKEN) {
        showNotice("That name has already been used, select a new name.", kNameTakenNotice);
    } else if (error.errorID == ErrorCodes::OAUTH_ERROR) {
        // Kept outside the dialog, so the typed name outlasts it if the owner's callback closes
        // it.
        DataStore::write(input_->text(), DataStore::TEMP_PLAYER_NAME);
        const auto onOauthError = onOauthError_;
        if (onOauthError) {
            onOauthError();
        }
    } else {
        showError(error.errorID);
    }
}

// The toast goes to the parent, beside the dialog and not inside it; without a parent it is
// silently skipped.
void DialogNameEntry::showNotice(const std::string& text, const Notice& look) {
    if (const auto container = parent()) {
        TimedDialog::showNearTop(*container, text, look.fontSize, look.box, look.centreFromTop);
    }
}

void DialogNameEntry::showError(int errorCode) {
    const auto container = parent();
    if (!container) {
        return;
    }
    auto dialog = DialogError::create(errorCode);
    // A lost connection offers "Retry": it sends the typed name again, as the button says.
    if (errorCode == ErrorCodes::CONNECTION) {
        // Goes through submit() and its checks again, and sends what the field holds at that
        // moment, not a copy of the failed name.
        dialog->completionBlock = engine::boundTo(weak_from_this(), [this] { submit(); });
    }
    container->addChild(dialog);
}

void DialogNameEntry::destroy() {
    onSuccess_ = nullptr;
    onOauthError_ = nullptr;
    // The listeners capture a bare this, so they are cancelled before the controls they use are
    // let go.
    changed_.cancel();
    entered_.cancel();
    pressed_.cancel();
    onOpenAnimationComplete = nullptr;
    input_.reset();
    placeholder_.reset();
    submitButton_.reset();
    ModalDialog::destroy();
}
