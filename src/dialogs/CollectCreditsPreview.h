#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

class BalanceManager;
class DialogCollectCredits;

// A developer's look at the collect dialog, put on the modal layer by a headless script
// ("show-dialog collect-credits" or "collect-credits-limited"): a balance bar over a plain
// backdrop and the dialog, which shows "Loading" and half a second later a reward as if the server
// had granted it, with its coins flying into the bar. It writes demo figures into the player
// model (balance, next-bonus timer), so it is for looking at, never for playing on.
class CollectCreditsPreview : public engine::Sprite {
public:
    static constexpr double kRewardAfterSeconds = 0.5;

    explicit CollectCreditsPreview(bool limited);
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 2> kNames{"collect-credits", "collect-credits-limited"};
    static std::shared_ptr<CollectCreditsPreview> create(const std::string& name);

    void destroy() override;

private:
    void build();

    bool limited_;
    std::shared_ptr<BalanceManager> bar_;
    std::shared_ptr<DialogCollectCredits> dialog_;
    engine::Subscription shown_;
    engine::Lifetime alive_;
};
