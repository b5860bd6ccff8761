#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

class BalanceManager;
class CoinFlyOut;
class DialogRequestsEntry;
struct DatabaseError;
struct QuillmoorFBAppRequestData;

namespace engine {
class Button;
class ScrollContainer;
class TextField;
}  // namespace engine

// The "Gift Center": one row per request of the mailbox handed over, in its order, and the ask
// row last, scrolling in a 180-point band. A friend's plea (301) is answered at the tap with a
// request of credits back to the sender; a gift (302 and any other type) is accepted on the
// server, and its credits fly into the balance bar. The rows are built once: later changes of the
// mailbox do not change an open gift center.
//
// The lobby builds it, sets `lobby` and adds it over its screen; the dialog destroys itself at the
// end of its closing slide. Closing counts the bar up to the true balance, as every granting
// dialog does, and lets go of the bar and the lobby. An acceptance still on its way then still
// settles its gift in the mailbox, but touches neither the dialog nor the bar.
class DialogRequests : public ModalDialog {
public:
    // What the ask row asks of the lobby; held weakly.
    struct Lobby {
        std::function<void()> showFriendPicker;
    };

    static constexpr float kBandWidth = 280.0f;
    static constexpr float kBandHeight = 180.0f;
    static constexpr double kFriendPickerDelay = 0.5;
    static constexpr std::int64_t kGiftCoins = 15;

    DialogRequests(std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> results,
                   const std::shared_ptr<BalanceManager>& balanceManager);
    ~DialogRequests() override;
    static std::shared_ptr<DialogRequests> create(
        std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> results,
        const std::shared_ptr<BalanceManager>& balanceManager = nullptr);

    std::weak_ptr<Lobby> lobby;

    // A row was tapped.
    void onEntryTouched(const std::shared_ptr<DialogRequestsEntry>& entry);

    // The request rows in order, then the ask row.
    const std::vector<std::shared_ptr<DialogRequestsEntry>>& rows() const { return rows_; }
    const std::shared_ptr<engine::ScrollContainer>& band() const { return band_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return close_; }
    // Null unless the mailbox handed over was empty.
    const std::shared_ptr<engine::TextField>& emptyText() const { return emptyText_; }

    void destroy() override;

private:
    void buildPanel();
    void buildRows(const std::vector<std::shared_ptr<QuillmoorFBAppRequestData>>& results);
    void addEmptyText();
    void hideRowsOutsideBand(float position);
    void askForCredits();
    void sendCreditsBack(const std::shared_ptr<DialogRequestsEntry>& entry);
    void acceptGift(const std::shared_ptr<DialogRequestsEntry>& entry);
    void onGiftAccepted(const std::shared_ptr<DialogRequestsEntry>& entry);
    void close();
    // Lets go of the bar and of every coin flight: no landing ticks it any more.
    void dropBar();
    // The answer of one acceptance; the row and the dialog may be gone by then.
    static void settleAcceptance(const std::weak_ptr<DialogRequests>& dialog,
                                 const std::weak_ptr<DialogRequestsEntry>& row,
                                 const std::shared_ptr<QuillmoorFBAppRequestData>& request,
                                 const DatabaseError* error);

    std::weak_ptr<BalanceManager> balanceManager_;
    std::vector<std::unique_ptr<CoinFlyOut>> flights_;
    std::vector<std::shared_ptr<DialogRequestsEntry>> rows_;
    std::shared_ptr<engine::ScrollContainer> band_;
    std::shared_ptr<engine::Button> close_;
    std::shared_ptr<engine::TextField> emptyText_;
    engine::Subscription closePressed_;
    engine::Subscription scrolled_;
};
