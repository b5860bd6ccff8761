/*
 * Lays out the panel, its scrolling band and the rows, then sends a tapped row down one of three
 * paths: ask the lobby for friends, send credits back, or accept a gift on the server.
 * Construction and wiring are separate steps: only create() connects the rows' taps to the dialog.
 * A row's claimed and accepting flags decide whether a tap still counts, and the mailbox in
 * UserInfo loses a request once it is settled. The dialog holds the balance bar weakly and owns
 * its coin flights until close() or destroy() drops both.
 */
#include "dialogs/DialogRequests.h"

#include "Assets.h"
#include "Database.h"
#include "DatabaseError.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "QuillmoorFBAppRequestData.h"
#include "SlotMachine/BalanceManager.h"
#include "SoundPlayer.h"
#include "UserInfo.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "dialogs/DialogRequestsEntry.h"
#include "engine/animation/BoundCallback.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "social/FacebookHelper.h"
#include "widgets/CoinFlyOut.h"

namespace {

constexpr int kSentCredits = 302;
constexpr float kPanelWidth = 320.0f;
constexpr float kPanelHeight = 262.0f;
const engine::Rectangle kPanelSlices{24.0f, 60.0f, 352.0f, 146.0f};
constexpr float kTitleY = 30.0f;  // from the panel's top
constexpr float kTitleWidth = 260.0f;
constexpr float kTitleHeight = 40.0f;
constexpr float kTitleSize = 28.0f;
constexpr float kBandY = 64.0f;  // from the panel's top
constexpr float kCloseInset = 6.0f;
constexpr float kEmptyTextGap = 14.0f;  // between the ask row and the empty-mailbox text
constexpr float kEmptyTextHeight = 56.0f;
constexpr float kEmptyTextSize = 12.0f;
constexpr std::uint32_t kEmptyTextColor = 0x4A3B22;
constexpr const char* kEmptyMailbox =
    "Looks like you don't have any gifts to process.\nGo ahead and ask for them!";

}  // namespace

// buildPanel() comes first because the rows go into the band it makes, and the empty text is
// measured from the ask row that buildRows() adds last.
DialogRequests::DialogRequests(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> results,
                               const std::shared_ptr<BalanceManager>& balanceManager)
    : balanceManager_(balanceManager) {
    buildPanel();
    buildRows(results);
    if (results.empty()) {
        addEmptyText();
    }
}

// Defined where CoinFlyOut is a complete type, which deleting the unique_ptr flights needs.
DialogRequests::~DialogRequests() = default;

std::shared_ptr<DialogRequests> DialogRequests::create(
    std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> results,
    const std::shared_ptr<BalanceManager>& balanceManager) {
    auto dialog = std::make_shared<DialogRequests>(std::move(results), balanceManager);
    // The owner token needs a shared pointer, which does not exist yet inside the constructor. The
    // handler captures a plain pointer, since a shared one kept in a row would make a cycle of
    // dialog, row and handler.
    const engine::OwnerToken owner = dialog;
    for (const auto& row : dialog->rows_) {
        row->setRequestsPanel(
            engine::boundTo(owner, [raw = dialog.get()](const std::shared_ptr<DialogRequestsEntry>& entry) {
                raw->onEntryTouched(entry);
            }));
    }
    return dialog;
}

void DialogRequests::buildPanel() {
    auto panel = GameDisplayHelpers::slicedPicture("dialog_bg_wide", kPanelSlices);
    panel->setWidth(kPanelWidth);
    panel->setHeight(kPanelHeight);
    // Centres the panel on the dialog's origin: its corner is at (-160, -131), and the other parts
    // are measured from there.
    panel->setPosition(-kPanelWidth / 2.0f, -kPanelHeight / 2.0f);
    addChild(panel);

    auto title = engine::TextField::create(kTitleWidth, kTitleHeight, "Gift Center",
                                           std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), kTitleSize,
                                           GameConstants::COLOR_PLATINUM);
    title->setAutoScale(true);
    title->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*title);
    title->setY(panel->y() + kTitleY);
    addChild(title);

    close_ = engine::Button::create(Assets::GetTexture("button_close"));
    GameDisplayHelpers::SetPivotPointToCenter(*close_);
    close_->setPosition(panel->x() + kPanelWidth - kCloseInset - close_->width() / 2.0f,
                        panel->y() + kCloseInset + close_->height() / 2.0f);
    addChild(close_);
    closePressed_ = close_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) { close(); });

    band_ = engine::ScrollContainer::create(kBandWidth, kBandHeight);
    // The band runs from y -131 + 64 = -67 down to 113, which leaves 18 below it inside the panel.
    band_->setPosition(-kBandWidth / 2.0f, panel->y() + kBandY);
    addChild(band_);
    scrolled_ = band_->addEventListener(engine::ScrollContainer::SCROLL, [this](engine::Event& event) {
        hideRowsOutsideBand(std::any_cast<float>(event.data()));
    });
}

void DialogRequests::buildRows(const std::vector<std::shared_ptr<QuillmoorFBAppRequestData>>& results) {
    float y = 0.0f;
    const auto place = [&](const std::shared_ptr<DialogRequestsEntry>& row) {
        row->setY(y);
        y += row->height();
        band_->addChild(row);
        rows_.push_back(row);
    };
    for (const auto& request : results) {
        auto row = DialogRequestsEntry::create();
        // Filled before place(), which adds up row heights: until then the row has no children and
        // so no height, and the next row would land on top of it.
        row->initWithRequestData(request, false);
        place(row);
    }
    auto ask = DialogRequestsEntry::create();
    ask->initWithAskButton();
    place(ask);
}

void DialogRequests::addEmptyText() {
    // With an empty mailbox the ask row is the only one and starts at the band's top. The text
    // belongs to the dialog, so it does not scroll; under a row 50 high its y is -67 + 50 + 14 =
    // -3.
    const auto& ask = rows_.back();
    emptyText_ = engine::TextField::create(kBandWidth, kEmptyTextHeight, kEmptyMailbox,
                                           std::string(GameConstants::FONT_HELVETICA), kEmptyTextSize,
                                           kEmptyTextColor);
    emptyText_->setAutoScale(true);
    emptyText_->setTouchable(false);
    emptyText_->setPosition(band_->x(), band_->y() + ask->height() + kEmptyTextGap);
    addChild(emptyText_);
}

// Only the rows that reach into the band are drawn; the first row's height stands for all.
void DialogRequests::hideRowsOutsideBand(float position) {
    if (rows_.empty()) {
        return;
    }
    const float h = rows_.front()->height();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const float index = static_cast<float>(i);
        // Hidden when the row ends above the band or starts below it. With rows 50 high and
        // position 60 the band shows 60 to 240: row 0 ends at 50 and is hidden, rows 1 to 4 show,
        // row 5 starts at 250 and is hidden.
        rows_[i]->setVisible(!(position > (index + 1.0f) * h || position + kBandHeight < index * h));
    }
}

void DialogRequests::onEntryTouched(const std::shared_ptr<DialogRequestsEntry>& entry) {
    if (isClosing() || isFinished() || entry->hasBeenClaimed() || entry->isAccepting()) {
        return;
    }
    SoundPlayer::playEffect("button_press");
    // Asked first: the ask row has no request, so isSentCredits() is false for it as well and it
    // would end up in sendCreditsBack() with null data.
    if (entry->isAskButton()) {
        askForCredits();
    } else if (entry->isSentCredits()) {
        acceptGift(entry);
    } else {
        sendCreditsBack(entry);
    }
}

// The picker opens after the gift center has gone: the lobby outlives the dialog, so the wait is
// the lobby's own.
void DialogRequests::askForCredits() {
    // Copied before close(), which resets the member.
    const std::weak_ptr<Lobby> asked = lobby;
    close();
    if (const auto held = asked.lock()) {
        GameServices::juggler().delayedCall(held, kFriendPickerDelay, [asked] {
            // Locked again, since the lobby may have gone during the half second; its callback may
            // also be unset.
            if (const auto answer = asked.lock(); answer && answer->showFriendPicker) {
                answer->showFriendPicker();
            }
        });
    }
}

// The plea is settled at the tap, whatever the player then does in the network's dialog.
void DialogRequests::sendCreditsBack(const std::shared_ptr<DialogRequestsEntry>& entry) {
    const auto request = entry->requestData();
    FacebookHelper::sendRequest(request->senderId, kSentCredits);
    entry->setHasBeenClaimed(true);
    UserInfo::getInstance().removeNotification(request);
}

void DialogRequests::acceptGift(const std::shared_ptr<DialogRequestsEntry>& entry) {
    // Set before the request goes out, so further taps are dropped until settleAcceptance() clears
    // it or marks the row claimed.
    entry->setAccepting(true);
    const auto request = entry->requestData();
    // The answer settles the gift even after the dialog has gone: the wait is owned by the call.
    auto pending = std::make_shared<char>(0);
    // Weak, so a slow answer does not keep a closed dialog or its rows alive; the request is
    // captured by shared pointer because the mailbox needs it even then.
    const std::weak_ptr<DialogRequests> dialog = std::static_pointer_cast<DialogRequests>(shared_from_this());
    const std::weak_ptr<DialogRequestsEntry> row = entry;
    Database::acceptFbCredits(
        pending, request->requestId, request->senderId,
        [pending, dialog, row, request](bool) { settleAcceptance(dialog, row, request, nullptr); },
        [pending, dialog, row, request](const DatabaseError& error) {
            settleAcceptance(dialog, row, request, &error);
        });
}

void DialogRequests::settleAcceptance(const std::weak_ptr<DialogRequests>& dialog,
                                      const std::weak_ptr<DialogRequestsEntry>& row,
                                      const std::shared_ptr<QuillmoorFBAppRequestData>& request,
                                      const DatabaseError* error) {
    const auto entry = row.lock();
    // A null error is success. The two listed codes also settle the gift, as there is nothing left
    // to accept, but their non-null error keeps the coins below from flying.
    const bool settled = !error || error->errorID == ErrorCodes::FB_GIFT_REQUEST_ALREADY_ACCEPTED_ERROR ||
                         error->errorID == ErrorCodes::FB_GIFT_DOES_NOT_EXIST_ERROR;
    if (!settled) {
        if (entry) {
            entry->setAccepting(false);  // it can be tapped again
        }
        return;
    }
    if (entry) {
        entry->setHasBeenClaimed(true);
    }
    UserInfo::getInstance().removeNotification(request);
    if (const auto open = dialog.lock();
        !error && open && entry && !open->isClosing() && !open->isFinished()) {
        open->onGiftAccepted(entry);
    }
}

void DialogRequests::onGiftAccepted(const std::shared_ptr<DialogRequestsEntry>& entry) {
    if (balanceManager_.expired()) {
        return;
    }
    // The row moves with the scrolling band, so the coin's point goes from the row to global and
    // then to the layer the coins fly in.
    const engine::Point origin =
        baseLayer()->globalToLocal(entry->localToGlobal(DialogRequestsEntry::kCoinOrigin));
    auto flight = std::make_unique<CoinFlyOut>(std::weak_ptr<CoinTarget>(balanceManager_.lock()),
                                               CoinFlyOutSettings::gift(origin));
    flight->fly(*baseLayer(), kGiftCoins);
    // Landed flights stay in the list until dropBar(), so close() rolls the bar up after any gift
    // that flew coins here.
    flights_.push_back(std::move(flight));
}

void DialogRequests::close() {
    if (isClosing() || isFinished()) {
        return;
    }
    const auto self = shared_from_this();
    // Coins still in the air would leave the bar short of the balance the server gave.
    if (const auto bar = balanceManager_.lock(); bar && !flights_.empty()) {
        bar->balanceRollUp();
    }
    // Comes after the roll-up, whose test reads the bar and the flights that this empties.
    dropBar();
    lobby.reset();
    dismissDialog(true);
}

// Runs from close() and again from destroy(); the second time the list is empty and the weak
// pointer already reset.
void DialogRequests::dropBar() {
    for (const auto& flight : flights_) {
        flight->release();
    }
    flights_.clear();
    balanceManager_.reset();
}

void DialogRequests::destroy() {
    closePressed_.cancel();
    scrolled_.cancel();
    dropBar();
    lobby.reset();
    // Each row drops its tap handler and picture loader here, even if someone still holds the row.
    for (const auto& row : rows_) {
        row->destroy();
    }
    rows_.clear();
    band_.reset();
    close_.reset();
    emptyText_.reset();
    ModalDialog::destroy();
}
