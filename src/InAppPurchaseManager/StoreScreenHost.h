#pragma once

#include <functional>
#include <memory>

#include "engine/runtime/Lifetime.h"

namespace engine {
class DisplayObjectContainer;
}
class BalanceManager;
class BundleInfo;
class PurchasePowerupScreen;
struct ProductInformation;
struct StoreScreenDelegate;

// The credits store as a state opens it from its balance bar, and the state's answers to it:
// the store goes on the state's store layer with these answers as its owner and is destroyed when
// its closing ends; a purchase's result dialog goes on top of the state's screen, outside any
// dialog queue, with the state's balance bar. The lobby and the play state each hold one for as
// long as they live and fill the calls only they can answer.
class StoreScreenHost {
public:
    struct Calls {
        // Where the store shows and where its result dialogs show.
        std::function<std::shared_ptr<engine::DisplayObjectContainer>()> storeLayer;
        std::function<std::shared_ptr<engine::DisplayObjectContainer>()> resultLayer;
        std::function<std::shared_ptr<BalanceManager>()> balanceManager;
        // False while the state takes no taps (the lobby's locked map); empty means always.
        std::function<bool()> mayOpen;
        // The owner operations a store may skip; empty ones are skipped.
        std::function<void()> showFriendPicker;
        std::function<void()> facebookLoginOptionSelected;
    };

    explicit StoreScreenHost(Calls calls);
    ~StoreScreenHost();
    StoreScreenHost(const StoreScreenHost&) = delete;
    StoreScreenHost& operator=(const StoreScreenHost&) = delete;

    // Opens the credits store, unless one is open or the state takes no taps now.
    void purchaseCredits(bool outOfCredits = false);
    // The store's reports; also what the bundle sale screen's owner answers.
    void purchaseCompleted(const ProductInformation& product, bool initiated = false);
    void purchaseBundleCompleted(const BundleInfo& bundle);

    // Null while none is open.
    const std::shared_ptr<PurchasePowerupScreen>& store() const { return store_; }
    // The owner answers, for any store screen the state opens.
    const std::shared_ptr<StoreScreenDelegate>& answers() const { return answers_; }

private:
    void dropStore();

    Calls calls_;
    std::shared_ptr<StoreScreenDelegate> answers_;
    std::shared_ptr<PurchasePowerupScreen> store_;
    engine::Lifetime alive_;
};
