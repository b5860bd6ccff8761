#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

class BalanceManager;

// A developer's look at the lobby's tournament dialogs, put on the modal layer by a headless
// script: "tournament-conclusion" (a tournament ended without a prize) or "tournament-results"
// (the list of six made-up results, two prizes still to claim) over a plain backdrop, or
// "tournament-prize" (a Gold prize collected half a second after the dialog slid in, its coins
// flying into a balance bar). The figures are made up, the balance among them.
// It is for looking at, never for playing on.
class TournamentDialogsPreview : public engine::Sprite {
public:
    explicit TournamentDialogsPreview(std::string name);
    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 3> kNames{"tournament-conclusion", "tournament-results",
                                                            "tournament-prize"};
    static std::shared_ptr<TournamentDialogsPreview> create(const std::string& name);

    void destroy() override;

private:
    void build();
    void showPrize();

    std::string name_;
    std::shared_ptr<BalanceManager> bar_;
    engine::Subscription shown_;
    engine::Lifetime alive_;
};
