#pragma once

#include <functional>
#include <memory>

#include "dialogs/CollectDialogHolder.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class DisplayObjectContainer;
}
class BalanceManager;
struct BalanceManagerDelegate;

// What the play state answers its balance bar: the "+" opens the credits store (through
// `purchaseCredits`), a due bonus opens the one collect dialog over the machine and lets it
// collect, the bar's completion shows the reward in that dialog, and a failed collect swaps the
// dialog for the bar's error dialog. Every answer stops auto spin first where it opens something.
// The machine's screen owns it for the visit; `destroy` takes the collect dialog away and leaves
// the bar calling nobody.
class PlayBalanceAnswers {
public:
    struct Places {
        // The machine layer the collect dialog goes on; null before the layout.
        std::function<engine::DisplayObjectContainer*()> machineLayer;
        // The play state's own layer, where the bar's error dialog goes.
        std::function<engine::DisplayObjectContainer&()> stateLayer;
    };

    PlayBalanceAnswers(std::shared_ptr<BalanceManager> bar, Places places,
                       std::function<void()> purchaseCredits);

    const std::shared_ptr<DialogCollectCredits>& collectDialog() const { return collect_.dialog(); }

    void destroy();

private:
    void collectButtonClicked();

    std::shared_ptr<BalanceManager> bar_;
    std::shared_ptr<BalanceManagerDelegate> delegate_;
    Places places_;
    CollectDialogHolder collect_;
    engine::Lifetime alive_;
};
