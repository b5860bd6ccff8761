#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

// A developer's look at the lobby's tournament dialogs, put on the modal layer by a headless
// script: "tournament-conclusion" (a tournament ended without a prize) or "tournament-results"
// (the list of six made-up results, two prizes still to claim) over a plain backdrop.
// The figures are made up; it is for looking at, never for playing on.
class TournamentDialogsPreview : public engine::Sprite {
public:
    explicit TournamentDialogsPreview(std::string name);
    static bool knows(const std::string& name);
    static std::shared_ptr<TournamentDialogsPreview> create(const std::string& name);

    void destroy() override;

private:
    void build();

    std::string name_;
    engine::Subscription shown_;
    engine::Lifetime alive_;
};
