/*
 * Fills a delegate with callbacks and gives it to the balance bar, so that the bar's requests
 * reach the purchase hook or the holder of the collect dialog. Each callback is tied to the
 * lifetime token, which destroy invalidates.
 */
#include "SlotMachine/PlayBalanceAnswers.h"

#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/BalanceManagerDelegate.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogCollectCredits.h"
#include "dialogs/DialogError.h"
#include "engine/animation/BoundCallback.h"

PlayBalanceAnswers::PlayBalanceAnswers(std::shared_ptr<BalanceManager> bar, Places places,
                                       std::function<void()> purchaseCredits)
    : bar_(std::move(bar)),
      delegate_(std::make_shared<BalanceManagerDelegate>()),
      places_(std::move(places)) {
    const engine::OwnerToken alive = alive_.token();
    delegate_->purchaseCredits = engine::boundTo(alive, std::move(purchaseCredits));
    delegate_->collectButtonClicked = engine::boundTo(alive, [this] { collectButtonClicked(); });
    delegate_->collectActionCompleted =
        engine::boundTo(alive, [this](std::int64_t amount) { collect_.completed(amount); });
    // The limited-time bonus is collected only in the lobby: no answer to collectLimitedActionCompleted.
    delegate_->collectActionError =
        engine::boundTo(alive, [this](const std::shared_ptr<DialogError>& retryDialog) {
            // The holder hears of the failure before the retry dialog goes up, so the collect
            // dialog does not stay beneath it.
            collect_.failed();
            places_.stateLayer().addChild(retryDialog);
        });
    bar_->setDelegate(delegate_);
}

void PlayBalanceAnswers::collectButtonClicked() {
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::AUTOSPIN_CANCEL);
    // The dialog asks the bar to collect once its opening slide has ended.
    engine::DisplayObjectContainer* layer = places_.machineLayer();
    // The layer is asked for at each tap, not stored, because it is null until the layout; the
    // state's own layer stands in then.
    collect_.open(layer ? *layer : places_.stateLayer(), bar_, std::nullopt);
}

void PlayBalanceAnswers::destroy() {
    // Invalidated first, so that nothing set off by closing the dialog comes back through the
    // delegate.
    alive_.invalidate();
    collect_.failed();
    delegate_.reset();
}
