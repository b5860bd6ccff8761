/*
 * Lets the player pick friends and asks them for credits. The constructor builds the panel and the
 * load, but loading starts only when the open animation has ended. The load answers through one of
 * four callbacks, and each takes the spinner away before showing a list, a message or a permission
 * prompt. Both list buttons end in sendInvites, which hands over the chosen ids in random order
 * and closes the picker. A null load_ means the picker is done, and the methods that would start
 * more loading check it first.
 */
#include "dialogs/DialogInviteFriends.h"

#include <any>
#include <cmath>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "common/GameServices.h"
#include "engine/controls/Button.h"
#include "engine/controls/List.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "social/FacebookApi.h"
#include "social/FacebookHelper.h"
#include "social/FriendInviteRenderer.h"
#include "social/FriendPickerHint.h"
#include "social/FriendPickerLoad.h"
#include "widgets/ActivityIndicator.h"

namespace {

constexpr std::string_view kLogPrefix = "DialogInviteFriends";
constexpr float kPanelWidth = 440.0f;
constexpr float kPanelHeight = 290.0f;
constexpr engine::Rectangle kPanelSlices{24.0f, 60.0f, 412.0f, 236.0f};
constexpr float kBandHeight = 60.0f;
constexpr float kMargin = 15.0f;
constexpr float kCloseInset = 10.0f;
constexpr float kTitleWidth = 300.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kTitleSize = 28.0f;
constexpr float kTextSize = 14.0f;
constexpr float kListTextHeight = 80.0f;
constexpr float kButtonGap = 12.0f;
constexpr float kMessageHeight = 60.0f;
constexpr float kButtonCaptionSize = 16.0f;
constexpr float kDisabledAlpha = 0.5f;

// Takes the pointer by reference so that the caller's member itself becomes null. An empty pointer
// is skipped, which lets clearOutcome run at any stage, even before anything has been shown.
template <class Part>
void removeAndForget(std::shared_ptr<Part>& part) {
    if (part) {
        part->removeFromParent(true);
        part.reset();
    }
}

}  // namespace

// The load is made before the open callback is set, so startLoading finds it there unless the
// picker has been closed in the meantime.
DialogInviteFriends::DialogInviteFriends() {
    buildPanel();
    makeLoad();
    onOpenAnimationComplete = [this] { startLoading(); };
}

DialogInviteFriends::~DialogInviteFriends() = default;

// Coordinates are relative to the panel's centre, so its left edge is at minus half the width. On
// a screen 400 wide the panel shrinks to 400 - 20 = 380; from 460 upwards it keeps its full 440.
void DialogInviteFriends::buildPanel() {
    const auto screen = GameDisplayHelpers::ScreenSize();
    panelWidth_ = std::min(kPanelWidth, screen.width - 2.0f * kCloseInset);
    panelHeight_ = std::min(kPanelHeight, screen.height - 2.0f * kCloseInset);
    auto panel = GameDisplayHelpers::slicedPicture("dialog_bg_huge", kPanelSlices);
    panel->setWidth(panelWidth_);
    panel->setHeight(panelHeight_);
    panel->setPosition(-panelWidth_ / 2.0f, -panelHeight_ / 2.0f);
    addChild(panel);

    auto title = engine::TextField::create(kTitleWidth, kTitleHeight, kTitle,
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kTitleSize,
                                           GameConstants::COLOR_PLATINUM);
    title->setAutoScale(true);
    title->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    // The pivot is the title's centre, so this puts it in the middle of the top band: for a panel
    // 290 high, -145 + 30 = -115.
    title->setY(-panelHeight_ / 2.0f + kBandHeight / 2.0f);
    addChild(title);

    closeButton_ = engine::Button::create(Assets::GetTexture("button_close"));
    GameDisplayHelpers::SetPivotPointToCenter(*closeButton_);
    // Half the button's size is added because its pivot is its centre. Its outer edges then lie
    // kCloseInset inside the panel: at full width the right edge is at 220 - 10 = 210.
    closeButton_->setPosition(panelWidth_ / 2.0f - kCloseInset - closeButton_->width() / 2.0f,
                              -panelHeight_ / 2.0f + kCloseInset + closeButton_->height() / 2.0f);
    addChild(closeButton_);
    taps_.push_back(
        closeButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { closePicker(); }));
}

// Made with the dialog: it hears the friend and permission news from now until the close.
void DialogInviteFriends::makeLoad() {
    // The callbacks hold a bare `this`. That works because the dialog owns the load and drops it
    // in closePicker and destroy, so the load must not be shared with anything that outlives the
    // dialog.
    load_ = std::make_unique<FriendPickerLoad>(
        FriendPickerLoad::Outcomes{
            .friendsToAsk = [this](std::vector<Friend> friends) { showFriends(std::move(friends)); },
            .loadFailed = [this] { showMessage(kLoadErrorText); },
            .noFriends = [this] { showMessage(kNoFriendsText); },
            .permissionMissing = [this] { showPermissionPrompt(); }},
        [] { FacebookApi().LoadFriends(); });
}

// The end of the open animation may come after the picker was closed; load_ is null by then and
// nothing starts.
void DialogInviteFriends::startLoading() {
    if (!load_) {
        return;
    }
    clearOutcome();
    // The spinner goes up before start(). If the load answered within that call, the reverse order
    // would put a spinner over the finished outcome, with nothing left to remove it.
    showSpinner();
    load_->start();
}

void DialogInviteFriends::showSpinner() {
    if (spinner_) {
        return;
    }
    // A quiet wait: nothing dims, and the close button keeps working through it.
    spinner_ = ActivityIndicator::create();
    spinner_->setModalBackgroundOpacity(0.0f);
    spinner_->setTouchable(false);
    engine::Sprite::addChild(spinner_);
}

// The final reset matters as much as the removal: showSpinner returns early while spinner_ is set,
// so a stale pointer would leave the next wait without a spinner.
void DialogInviteFriends::removeSpinner() {
    if (spinner_) {
        spinner_->removeFromParent();
        spinner_->destroy();
        spinner_.reset();
    }
}

// Covers the text and the permission button only. The list and its buttons stay until the dialog
// goes.
void DialogInviteFriends::clearOutcome() {
    removeAndForget(message_);
    removeAndForget(loadFriendsButton_);
}

void DialogInviteFriends::showMessage(const std::string& text) {
    engine::Log::debug(kLogPrefix, "the picker says: " + text);
    removeSpinner();
    clearOutcome();
    message_ =
        engine::TextField::create(panelWidth_ - 4.0f * kMargin, kMessageHeight, text,
                                  std::string(GameConstants::FONT_HELVETICA), kTextSize + 2.0f, 0x000000);
    message_->setAutoScale(true);
    message_->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*message_);
    // The area under the title band has its centre kBandHeight / 2 below the panel's, and the text
    // is raised by half its own height: 30 - 30 = 0. That leaves space beneath it for the
    // permission button, whose centre lands at 60.
    message_->setY(kBandHeight / 2.0f - kMessageHeight / 2.0f);
    addChild(message_);
}

// showMessage has to run first: it clears any earlier button, and it creates the message whose
// position places the new one.
void DialogInviteFriends::showPermissionPrompt() {
    showMessage(kPermissionText);
    loadFriendsButton_ = addBlueButton("Load Friends", 0.0f, message_->y() + kMessageHeight,
                                       &DialogInviteFriends::requestPermission);
}

void DialogInviteFriends::requestPermission() {
    if (!load_) {
        return;
    }
    // The prompt goes; the spinner waits for the network's answer, then the friends load anew.
    clearOutcome();
    showSpinner();
    load_->requestPermission();
}

// The order of the steps is fixed. The text column is measured from the list, the buttons are
// centred on the text column, and the hint is added last so that it lies over the list.
void DialogInviteFriends::showFriends(std::vector<Friend> friends) {
    engine::Log::debug(kLogPrefix, "the picker lists " + std::to_string(friends.size()) + " friends");
    removeSpinner();
    clearOutcome();
    addList(std::move(friends));
    const float columnLeft = list_->x() + LIST_WIDTH + kMargin;
    // The column runs from kMargin right of the list to kMargin inside the panel's right edge. At
    // full width that edge is 220 - 15 = 205, so a wider list takes its extra width from the text
    // and buttons.
    const float columnWidth = panelWidth_ / 2.0f - kMargin - columnLeft;
    message_ = engine::TextField::create(columnWidth, kListTextHeight, kListText,
                                         std::string(GameConstants::FONT_HELVETICA), kTextSize, 0x000000);
    message_->setAutoScale(true);
    message_->setTouchable(false);
    message_->setPosition(columnLeft, list_->y());
    addChild(message_);
    addListButtons();
    auto hint = FriendPickerHint::create(LIST_WIDTH, CONTAINER_HEIGHT);
    hint->setPosition(list_->x(), list_->y());
    addChild(hint);
    // hint_ is a weak reference, so it doesn't keep the hint alive, and destroy has to lock it
    // before use.
    hint_ = hint;
}

void DialogInviteFriends::addList(std::vector<Friend> friends) {
    list_ = engine::List::create(LIST_WIDTH, CONTAINER_HEIGHT);
    list_->setScrollBarSize(kScrollBarWidth, kScrollThumbHeight);
    list_->setAllowMultipleSelection(true);
    // The rows flip themselves, for a touch that ends where it began.
    list_->setSelectable(false);
    list_->setVirtualized(true);
    const float rowWidth = list_->scroller()->viewWidth();
    // rowWidth is captured by value because the list calls the factory after this method has
    // returned.
    list_->setItemRendererFactory([rowWidth] { return FriendInviteRenderer::create(rowWidth); });
    // Each item is stored as exactly a Friend. selectedIdsInRandomOrder casts back to that type,
    // so changing what goes in here without changing the cast would leave every pick out.
    std::vector<std::any> items(friends.begin(), friends.end());
    list_->setItems(std::move(items));
    list_->setPosition(-panelWidth_ / 2.0f + kMargin, -panelHeight_ / 2.0f + kBandHeight + kMargin / 2.0f);
    addChild(list_);
    // The listener is attached before the send button exists; updateSendButton allows for that by
    // checking both pointers.
    selectionChanged_ =
        list_->addEventListener(engine::Event::CHANGE, [this](engine::Event&) { updateSendButton(); });
}

void DialogInviteFriends::addListButtons() {
    const float centreX = message_->x() + message_->width() / 2.0f;
    const float listBottom = list_->y() + CONTAINER_HEIGHT;
    // "Select All & Send" sits level with the list's foot, "Send Invites" above it.
    selectAllButton_ =
        addBlueButton("Select All & Send", centreX, 0.0f, &DialogInviteFriends::selectAllAndSend);
    const float buttonHeight = selectAllButton_->height();
    selectAllButton_->setY(listBottom - buttonHeight / 2.0f);
    // Both positions are centres, so the distance is one button height plus the gap: with buttons
    // 40 high the centres are 52 apart and 12 stays free between them.
    sendButton_ = addBlueButton("Send Invites", centreX, selectAllButton_->y() - buttonHeight - kButtonGap,
                                &DialogInviteFriends::sendInvites);
    // Sets the starting state, since the listener runs only when the selection changes.
    updateSendButton();
}

// `x` and `y` give the button's centre. The tap subscription goes into taps_, so it lasts until
// destroy clears them, even when the button itself is removed earlier.
std::shared_ptr<engine::Button> DialogInviteFriends::addBlueButton(const std::string& caption, float x,
                                                                   float y,
                                                                   void (DialogInviteFriends::*onTap)()) {
    auto button = engine::Button::create(Assets::GetTexture("button_blank_wide"), caption);
    button->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    button->setFontSize(kButtonCaptionSize);
    button->setFontColor(GameConstants::COLOR_PLATINUM);
    button->setColor(GameConstants::COLOR_FACEBOOK_BLUE);
    button->setAlphaWhenDisabled(kDisabledAlpha);
    GameDisplayHelpers::SetPivotPointToCenter(*button);
    button->setPosition(x, y);
    addChild(button);
    taps_.push_back(button->addEventListener(engine::Event::TRIGGERED,
                                             [this, onTap](engine::Event&) { (this->*onTap)(); }));
    return button;
}

void DialogInviteFriends::updateSendButton() {
    if (sendButton_ && list_) {
        sendButton_->setEnabled(!list_->selectedIndices().empty());
    }
}

// The isClosing check keeps a second tap during the close from sending the requests again. With
// nothing selected the picker simply stays open.
void DialogInviteFriends::sendInvites() {
    if (!list_ || isClosing()) {
        return;
    }
    const std::vector<std::string> ids = selectedIdsInRandomOrder();
    if (ids.empty()) {
        return;
    }
    engine::Log::debug(kLogPrefix, "asking " + std::to_string(ids.size()) + " friends for credits");
    // The request dialogs follow on their own; the picker is done.
    FacebookHelper::sendInvitesToSelectedFriends(ids, GameConstants::REQUEST_TYPE_REQUEST_CREDITS);
    closePicker();
}

void DialogInviteFriends::selectAllAndSend() {
    if (!list_ || isClosing()) {
        return;
    }
    // sendInvites reads the ids from the list's selection, so everything must be selected before
    // it is called.
    list_->selectAll();
    sendInvites();
}

// Each id drawn from a uniformly random place among those left.
std::vector<std::string> DialogInviteFriends::selectedIdsInRandomOrder() const {
    std::vector<std::string> left;
    for (const int index : list_->selectedIndices()) {
        // The pointer form of any_cast gives null for an item of another type instead of throwing,
        // and such an item is skipped.
        if (const auto* chosen = std::any_cast<Friend>(&list_->items()[static_cast<std::size_t>(index)])) {
            left.push_back(chosen->facebookUserId);
        }
    }
    std::vector<std::string> ordered;
    while (!left.empty()) {
        // With three ids left and a draw of 0.5, floor(1.5) picks index 1. The cap matters if the
        // draw is exactly 1.0: floor(3.0) would be one past the end and becomes 2. The loop
        // condition keeps size() - 1 from wrapping round at zero.
        const auto at = std::min(left.size() - 1,
                                 static_cast<std::size_t>(std::floor(GameServices::random() * left.size())));
        ordered.push_back(std::move(left[at]));
        // Erasing the emptied slot stops it from being drawn again and shortens the list by one
        // each pass, which ends the loop.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return ordered;
}

// Reached from the close button and from sendInvites, so a call while the dialog is closing or
// finished does nothing.
void DialogInviteFriends::closePicker() {
    if (isClosing() || isFinished()) {
        return;
    }
    // Whatever the load still waits for now answers nobody.
    load_.reset();
    if (list_) {
        for (int index = 0; index < list_->itemCount(); ++index) {
            // An index with no row object yields null from the cast and is passed over; the rows
            // that exist are disabled for the time the close takes.
            if (const auto row = std::dynamic_pointer_cast<FriendInviteRenderer>(list_->rendererAt(index))) {
                row->setEnabled(false);
            }
        }
    }
    dismissDialog(true);
}

// The load and the subscriptions go first, so no callback or tap can reach the parts released
// below. The load is reset here as well because the dialog may be destroyed without closePicker
// having run.
void DialogInviteFriends::destroy() {
    load_.reset();
    taps_.clear();
    selectionChanged_.cancel();
    removeSpinner();
    // The hint may already be gone, in which case lock() returns null and there is nothing to
    // destroy.
    if (const auto hint = hint_.lock()) {
        hint->destroy();
    }
    sendButton_.reset();
    selectAllButton_.reset();
    loadFriendsButton_.reset();
    closeButton_.reset();
    message_.reset();
    list_.reset();
    ModalDialog::destroy();
}
