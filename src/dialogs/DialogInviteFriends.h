#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Friend.h"
#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

class ActivityIndicator;
class FriendInviteRenderer;
class FriendPickerHint;
class FriendPickerLoad;

namespace engine {
class Button;
class List;
class TextField;
}  // namespace engine

// The friend picker "Ask for Credits": once it has slid in, it loads the player's friends less
// those asked recently, lets the player choose any of them (or all at once) and hands the chosen
// ids to the social network's request dialogs as requests for credits, closing at once. The lobby
// and the play state put it on their screen (the lobby also queues one as its invitation); it
// closes itself.
class DialogInviteFriends : public ModalDialog {
public:
    static constexpr float LIST_WIDTH = 230.0f;
    static constexpr float CONTAINER_HEIGHT = 200.0f;
    static constexpr float kScrollBarWidth = 25.0f;
    static constexpr float kScrollThumbHeight = 30.0f;

    static constexpr const char* kTitle = "Ask for Credits";
    static constexpr const char* kListText =
        "Ask your friends to send you credits,\nmake sure you return the favor!";
    static constexpr const char* kLoadErrorText = "Unable to load your friends at this time.";
    static constexpr const char* kNoFriendsText = "You don't have any friends to send invites to.";
    static constexpr const char* kPermissionText = "Click below to access your friend list.";

    DialogInviteFriends();
    ~DialogInviteFriends() override;
    static std::shared_ptr<DialogInviteFriends> create() { return std::make_shared<DialogInviteFriends>(); }

    // The outcomes of the load; public so that a preview can show each without a network.
    void showFriends(std::vector<Friend> friends);
    void showMessage(const std::string& text);
    void showPermissionPrompt();

    // "Send Invites": the chosen friends' ids, in random order, then the close.
    void sendInvites();
    // "Select All & Send".
    void selectAllAndSend();
    // The close button, and the end of sending.
    void closePicker();

    // Null while not shown.
    const std::shared_ptr<ActivityIndicator>& spinner() const { return spinner_; }
    const std::shared_ptr<engine::List>& list() const { return list_; }
    const std::shared_ptr<engine::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<engine::Button>& selectAllButton() const { return selectAllButton_; }
    const std::shared_ptr<engine::Button>& loadFriendsButton() const { return loadFriendsButton_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return closeButton_; }
    // The list's text, the load-error or no-friends text, or the prompt's text.
    const std::shared_ptr<engine::TextField>& message() const { return message_; }
    std::shared_ptr<FriendPickerHint> hint() const { return hint_.lock(); }

    void destroy() override;

private:
    void buildPanel();
    void makeLoad();
    void startLoading();
    void showSpinner();
    void removeSpinner();
    void clearOutcome();
    void addList(std::vector<Friend> friends);
    void addListButtons();
    std::shared_ptr<engine::Button> addBlueButton(const std::string& caption, float x, float y,
                                                  void (DialogInviteFriends::*onTap)());
    void updateSendButton();
    std::vector<std::string> selectedIdsInRandomOrder() const;
    void requestPermission();

    float panelWidth_ = 0.0f;
    float panelHeight_ = 0.0f;
    std::unique_ptr<FriendPickerLoad> load_;
    std::shared_ptr<ActivityIndicator> spinner_;
    std::shared_ptr<engine::List> list_;
    std::shared_ptr<engine::Button> sendButton_;
    std::shared_ptr<engine::Button> selectAllButton_;
    std::shared_ptr<engine::Button> loadFriendsButton_;
    std::shared_ptr<engine::Button> closeButton_;
    std::shared_ptr<engine::TextField> message_;
    std::weak_ptr<FriendPickerHint> hint_;
    std::vector<engine::Subscription> taps_;
    engine::Subscription selectionChanged_;
};
