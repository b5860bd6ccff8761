/*
 * Fills reply objects with a player's balances, medals and floor overview. Credits, experience and
 * medals come from the Player passed in, while powerup stocks, stars and machine standings are
 * loaded by its id at the time of the call. After a change to the account, the caller therefore
 * needs a freshly read Player, or one reply mixes old and new values.
 */
#include "game/ReplyParts.h"

#include <algorithm>

namespace devserver {

void ReplyParts::writeBalances(const Player& player, nlohmann::json& reply) const {
    const auto level = LevelProgress::fromExperience(player.experience);
    reply["level_progress"] = {
        {"level", level.level}, {"range", level.range}, {"exp", level.experienceInLevel}};
    reply["multipliers"] = context_.players.powerupList(player.id);
    reply["credit_balance"] = player.credits;
    // A bonus that is due reports one second, since 0 would leave the client's timer as it was.
    reply["bonus_seconds_remaining"] = std::max<std::int64_t>(1, player.nextBonusAt - context_.clock.now());
}

void ReplyParts::writeMedals(const Player& player, nlohmann::json& reply) const {
    for (int tier = 1; tier <= 4; ++tier) {
        reply["tier_" + std::to_string(tier) + "_medals"] = player.medals[static_cast<std::size_t>(tier - 1)];
    }
}

nlohmann::json ReplyParts::floors(const Player* player) const {
    // No player counts as zero stars, and the machines below then show a default standing.
    const int stars = player != nullptr ? context_.progress.totalStars(player->id) : 0;
    nlohmann::json floors = nlohmann::json::array();
    for (const auto& floor : context_.catalog.floors()) {
        nlohmann::json machines = nlohmann::json::array();
        for (const int machineId : floor.machineIds) {
            // The pointer is used unchecked, so each machine id listed on a floor must exist in
            // the catalog.
            const MachineDefinition& machine = *context_.catalog.machine(machineId);
            const MachineStanding standing =
                player != nullptr ? context_.progress.load(player->id, machine) : MachineStanding{};
            const auto held = standing.stars(machine);
            machines.push_back({{"machine_id", machine.id},
                                {"sort_order", machine.sortOrder},
                                {"credit_target", machine.creditTarget},
                                {"prize_set_quantity", machine.winOnlyTarget},
                                {"stars", standing.starCount(machine)},
                                {"star_1", held[0]},
                                {"star_2", held[1]},
                                {"star_3", held[2]}});
        }
        // A floor that requires 12 stars is locked at 11 and opens at 12; one that requires none
        // is open to everybody.
        floors.push_back({{"floor_number", floor.number},
                          {"machines", machines},
                          {"locked", floor.starsRequired > 0 && stars < floor.starsRequired},
                          {"stars_required", floor.starsRequired}});
    }
    return floors;
}

}  // namespace devserver
