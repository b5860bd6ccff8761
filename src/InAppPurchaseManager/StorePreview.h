#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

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
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 7> kNames{"store-credits",
                                                            "store-credits-8",
                                                            "store-powerup",
                                                            "purchase-complete",
                                                            "purchase-complete-powerup",
                                                            "purchase-initiated",
                                                            "purchase-initiated-powerup"};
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
