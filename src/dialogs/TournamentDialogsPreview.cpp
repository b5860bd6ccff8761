#include "dialogs/TournamentDialogsPreview.h"

#include <cstdint>

#include "GameDisplayHelpers.h"
#include "Leaderboard/TournamentResultInfo.h"
#include "dialogs/DialogTournamentConclusion.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;

TournamentResultInfo madeUpResult(int tier, int rank, int users) {
    TournamentResultInfo result;
    result.tournamentId = 7;
    result.machineId = 1;
    result.tier = tier;
    result.rank = rank;
    result.usersPlayed = users;
    return result;
}

}  // namespace

TournamentDialogsPreview::TournamentDialogsPreview(std::string name) : name_(std::move(name)) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

bool TournamentDialogsPreview::knows(const std::string& name) {
    return name == "tournament-conclusion";
}

std::shared_ptr<TournamentDialogsPreview> TournamentDialogsPreview::create(const std::string& name) {
    auto preview = std::make_shared<TournamentDialogsPreview>(name);
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            raw->shown_.cancel();
            raw->build();
        });
    return preview;
}

void TournamentDialogsPreview::build() {
    addChild(DialogTournamentConclusion::create(madeUpResult(0, 1204, 5000)));
}

void TournamentDialogsPreview::destroy() {
    alive_.invalidate();
    shown_.cancel();
    engine::Sprite::destroy();
}
