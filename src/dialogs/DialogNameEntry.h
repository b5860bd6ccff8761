#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/ModalDialog.h"
#include "dialogs/TimedDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class TextField;
class TextInput;
}  // namespace engine

struct AccountResult;
struct DatabaseError;

// Creates a new player's account: the player types a name, which goes with the stored access
// token (a social one, or "GUEST") as "CREATE_PLAYER"; the account the server hands out becomes
// the device's and the owner hears of it. A refused token sends the player back to the log-in.
// The lobby (or the developer menu, without callbacks) places it; it closes itself after success.
class DialogNameEntry : public ModalDialog {
public:
    static constexpr const char* DEFAULT_TEXT = "(Player name)";
    static constexpr int kNameLimit = 18;

    // How a toast of the dialog looks and where it shows.
    struct Notice {
        float fontSize;
        TimedDialog::Size box;
        float centreFromTop;
    };

    DialogNameEntry(std::function<void()> onSuccess, std::function<void()> onOauthError);
    static std::shared_ptr<DialogNameEntry> create(std::function<void()> onSuccess = {},
                                                   std::function<void()> onOauthError = {}) {
        return std::make_shared<DialogNameEntry>(std::move(onSuccess), std::move(onOauthError));
    }

    // The "Go!" button and the enter key. Ignored while a name is on its way.
    void submit();

    const std::shared_ptr<engine::TextInput>& input() const { return input_; }
    const std::shared_ptr<engine::Button>& submitButton() const { return submitButton_; }
    // Null once the player has typed.
    const std::shared_ptr<engine::TextField>& placeholder() const { return placeholder_; }
    bool isSending() const { return sending_; }

    void destroy() override;

private:
    void build();
    void addInput();
    void addSubmitButton();
    void enableControls();
    void onFirstChange();
    void send();
    void onAccountCreated(const AccountResult& account);
    void onCreateError(const DatabaseError& error);
    void showNotice(const std::string& text, const Notice& look);
    void showError(int errorCode);

    std::function<void()> onSuccess_;
    std::function<void()> onOauthError_;
    std::shared_ptr<engine::TextInput> input_;
    std::shared_ptr<engine::TextField> placeholder_;
    std::shared_ptr<engine::Button> submitButton_;
    bool textChanged_ = false;
    bool sending_ = false;
    engine::Subscription changed_;
    engine::Subscription entered_;
    engine::Subscription pressed_;
};
