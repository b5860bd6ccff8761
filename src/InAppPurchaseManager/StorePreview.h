#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

class BalanceManager;
class ModalDialog;

// A developer's look at the store and its result dialogs, put on the modal layer by a headless
// script: "store-credits" (four made-up credit packages with prices, "Ask Friends" below),
// "store-credits-8" (eight, in three columns), "store-powerup" (x3 packages),
// "purchase-complete" (credits flying into a balance bar), "purchase-complete-powerup" and
// "purchase-initiated". It writes made-up prices and a balance into the player model, so it is for
// looking at, never for playing on.
class StorePreview : public engine::Sprite {
public:
    explicit StorePreview(std::string name);
    static bool knows(const std::string& name);
    static std::shared_ptr<StorePreview> create(const std::string& name);

    void destroy() override;

private:
    void build();
    std::shared_ptr<ModalDialog> makeDialog();

    std::string name_;
    std::shared_ptr<BalanceManager> bar_;
    std::shared_ptr<ModalDialog> dialog_;
    engine::Subscription shown_;
};
