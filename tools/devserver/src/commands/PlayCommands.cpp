/*
 * Handles entering a machine, spinning it and refreshing its leaderboard. Entering binds the
 * player to a tournament for that machine, and later spins look that binding up to decide where
 * winnings count. A spin first checks machine, lines, bet, powerup, tournament and credits, then
 * draws and evaluates a grid, stores the results, and finally builds its reply from freshly read
 * state. The forced values for the next spin are shared by all players and are used up by the
 * first spin that passes those checks.
 */
#include "commands/PlayCommands.h"

#include "game/GameRules.h"
#include "protocol/ApiError.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace devserver {

namespace {

// Reply key of each grid cell by index, so this order must match that of SpinGrid; cell 4, for
// example, goes out as "2m".
constexpr const char* kCellKeys[9] = {"1t", "1m", "1b", "2t", "2m", "2b", "3t", "3m", "3b"};

nlohmann::json machineItems(const MachineDefinition& machine) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& symbol : machine.symbols) {
        items.push_back({{"slot_item_id", symbol.id},
                         {"image_url", symbol.imageUrl},
                         {"counts", symbol.counts},
                         {"scatter", symbol.kind == SymbolKind::Scatter},
                         {"minigame", symbol.kind == SymbolKind::Minigame},
                         {"win_only", symbol.kind == SymbolKind::WinOnly}});
    }
    return items;
}

}  // namespace

void PlayCommands::registerWith(CommandTable& table) {
    table.add("LOAD_MACHINE", [this](const CommandRequest& request, const Player* player) {
        return loadMachine(request, *player);
    });
    table.add("PULL_HANDLE", [this](const CommandRequest& request, const Player* player) {
        return pullHandle(request, *player);
    });
    table.add("REFRESH_LEADERBOARD", [this](const CommandRequest& request, const Player* player) {
        return refreshLeaderboard(request, *player);
    });
}

// Shared gate for entering and spinning: an unknown machine or a locked floor ends the request
// with an error, so callers can use the returned reference without a null check.
const MachineDefinition& PlayCommands::playableMachine(const CommandRequest& request, const Player& player) {
    const MachineDefinition* machine =
        context_.catalog.machine(static_cast<int>(request.requireInteger("machine_id")));
    if (machine == nullptr) {
        throw ApiError(ErrorCode::General, "no such machine");
    }
    if (!context_.progress.isUnlocked(player.id, *machine)) {
        throw ApiError(ErrorCode::General, "the machine's floor is still locked");
    }
    return *machine;
}

nlohmann::json PlayCommands::loadMachine(const CommandRequest& request, const Player& player) {
    const MachineDefinition& machine = playableMachine(request, player);
    const std::int64_t now = context_.clock.now();
    const Tournament tournament = context_.tournaments.current(machine.id, now);
    context_.tournaments.join(tournament.id, player.id);
    // This replaces any earlier binding for the machine. A player whose spins are refused because
    // the tournament ended can therefore go on by loading the machine again.
    context_.progress.setTournament(player.id, machine.id, tournament.id);
    context_.players.setField(player.id, "current_machine", machine.id);

    nlohmann::json reply = {
        {"machine_id", machine.id},
        {"machine_info", {{"machine_items", machineItems(machine)}}},
        {"sound_set", machine.sounds},
        {"bets_allowed", machine.bets},
        {"objectives",
         MachineProgress::objectives(machine, context_.progress.load(player.id, machine), true, false)}};
    // Color keys count from 1, so colors[0] becomes "color_1".
    for (std::size_t i = 0; i < machine.colors.size(); ++i) {
        reply["color_" + std::to_string(i + 1)] = machine.colors[i];
    }
    parts_.writeBalances(player, reply);
    context_.tournaments.writeLeaderboard(tournament, player.id, now, true, reply);
    return reply;
}

// Finds the tournament a spin counts toward. A held one that has ended raises an error instead of
// moving the player on silently; only when none is held, or the held id is no longer found, is the
// current one bound and returned.
Tournament PlayCommands::sessionTournament(const Player& player, const MachineDefinition& machine) {
    const std::int64_t now = context_.clock.now();
    const std::int64_t held = context_.progress.tournamentOf(player.id, machine.id);
    if (held != 0) {
        const auto tournament = context_.tournaments.find(held);
        if (tournament && tournament->endedAt(now)) {
            throw ApiError(ErrorCode::TournamentEnded, "the machine's tournament has ended");
        }
        if (tournament) {
            return *tournament;
        }
    }
    const Tournament tournament = context_.tournaments.current(machine.id, now);
    context_.progress.setTournament(player.id, machine.id, tournament.id);
    return tournament;
}

std::optional<int> PlayCommands::chooseMinigameType(const std::string& supportedText) {
    // Parsing without exceptions turns malformed text into a value that is not an array, so bad or
    // empty input ends as "no type" rather than a failed spin. Duplicates in the list are kept and
    // raise the chance of that type.
    const auto supported = nlohmann::json::parse(supportedText, nullptr, false);
    std::vector<int> types;
    if (supported.is_array()) {
        for (const auto& type : supported) {
            if (type.is_number_integer() && type.get<int>() >= MinigameOffers::kChest &&
                type.get<int>() <= MinigameOffers::kShell) {
                types.push_back(type.get<int>());
            }
        }
    }
    if (types.empty()) {
        return std::nullopt;
    }
    return types[static_cast<std::size_t>(context_.random.below(static_cast<std::int64_t>(types.size())))];
}

nlohmann::json PlayCommands::pullHandle(const CommandRequest& request, const Player& player) {
    const MachineDefinition& machine = playableMachine(request, player);
    const std::int64_t lines = request.requireInteger("lines");
    const std::int64_t bet = request.requireInteger("bet");
    if (lines < 1 || lines > rules::kMaxLines) {
        throw ApiError(ErrorCode::General, "lines must be 1 to 9");
    }
    if (!machine.allowsBet(bet)) {
        throw ApiError(ErrorCode::General, "the bet is not allowed on this machine");
    }
    const int multiplierId = static_cast<int>(request.integer("multiplier_id").value_or(0));
    if (multiplierId < 0 || multiplierId > 4) {
        throw ApiError(ErrorCode::InvalidMultiplier, "no such powerup");
    }
    if (multiplierId > 0 && context_.players.powerups(player.id, multiplierId) < 1) {
        throw ApiError(ErrorCode::InsufficientPowerups, "no powerup of that kind left");
    }
    // What a spin asked for, so a run can be checked from the server's side.
    std::cerr << "[PlayCommands] PULL_HANDLE machine " << machine.id << " multiplier_id " << multiplierId
              << std::endl;
    // This and the credit check come before the stake is taken, so a spin refused for either
    // reason costs the player nothing and leaves the forced values waiting.
    const Tournament tournament = sessionTournament(player, machine);
    const std::int64_t totalBet = lines * bet;
    if (player.credits < totalBet) {
        throw ApiError(ErrorCode::InsufficientCredits, "not enough credits for the spin");
    }

    const SpinEvaluator evaluator(machine, context_.catalog.payLines());
    // The exchange resets the hook in the same step, so the values cannot leak into a second spin.
    // The argument of value_or is evaluated even when a grid is forced, so the random source
    // advances either way.
    const NextSpin forced = std::exchange(nextSpin_, NextSpin{});
    const SpinGrid grid = forced.grid.value_or(
        evaluator.drawGrid([this](std::int64_t count) { return context_.random.below(count); }));
    const SpinOutcome outcome = evaluator.evaluate(grid, static_cast<int>(lines), bet);
    // Powerup id n multiplies by n + 1: id 1 doubles and id 4 gives five times the win. The stake
    // is not multiplied.
    const int factor = multiplierId > 0 ? multiplierId + 1 : 1;
    const std::int64_t winnings = outcome.winnings * factor;

    // Each credit staked counts as one experience point here, whether or not the spin wins. Both
    // levels are computed from the experience held before settling, so the spin's own gain is not
    // counted twice.
    const auto levelBefore = LevelProgress::fromExperience(player.experience);
    const auto levelAfter =
        LevelProgress::fromExperience(player.experience + totalBet + forced.extraExperience);
    context_.players.settleSpin(player.id, totalBet, winnings);
    if (forced.extraExperience > 0) {
        context_.players.addExperience(player.id, forced.extraExperience);
    }
    if (forced.extraCreditsWon > 0) {
        context_.progress.addCreditsWon(player.id, machine.id, forced.extraCreditsWon);
    }
    if (multiplierId > 0) {
        context_.players.addPowerups(player.id, multiplierId, -1);
    }
    context_.progress.addCreditsWon(player.id, machine.id, winnings);
    for (const auto& symbol : machine.symbols) {
        // Symbols on all nine cells count toward the target, not just those on winning lines;
        // three matching cells add 3 in one update.
        if (symbol.kind == SymbolKind::Regular && symbol.reelItemTarget > 0) {
            const auto count = std::count(grid.begin(), grid.end(), symbol.id);
            if (count > 0) {
                context_.progress.addReelItem(player.id, machine.id, symbol.id, count);
            }
        }
    }
    // The stored quantity is read before a piece is added. Once the target is reached, further
    // landings add nothing and are not reported as a won piece.
    const bool wonPiece = outcome.landsCollectionPiece &&
                          context_.progress.load(player.id, machine).winOnlyQuantity < machine.winOnlyTarget;
    if (wonPiece) {
        context_.progress.addCollectionPiece(player.id, machine.id);
    }
    if (winnings > 0) {
        context_.tournaments.addTokens(tournament.id, player.id, winnings);
    }

    nlohmann::json reply;
    // One spin can cross several levels, and each pays its own reward. Going from 3 to 5 gives (4
    // + 5) times kLevelUpCreditsPerLevel credits and 2 powerups of id 1.
    if (levelAfter.level > levelBefore.level) {
        std::int64_t credits = 0;
        for (auto level = levelBefore.level + 1; level <= levelAfter.level; ++level) {
            credits += level * rules::kLevelUpCreditsPerLevel;
        }
        const std::int64_t powerups = levelAfter.level - levelBefore.level;
        context_.players.addCredits(player.id, credits);
        context_.players.addPowerups(player.id, 1, powerups);
        reply["level_up_rewards"] = {{"CREDITS", credits}, {"MULTIPLIER_X2", powerups}};
    }
    if (outcome.opensMinigame) {
        // A forced type wins even when minigames are switched off. Without one, the type is drawn
        // from the client's list, and if that yields nothing the reply has no minigame although
        // the symbol landed. The offer receives the powerup factor and total bet of this spin.
        std::optional<int> type = forced.minigameType;
        if (!type && minigamesOffered_) {
            type = chooseMinigameType(request.text("minigames"));
        }
        if (type) {
            reply["minigame"] = offers_.offerForSpin(player.id, machine.id, *type, factor, totalBet).toJson();
        }
    }

    nlohmann::json wheels = nlohmann::json::object();
    for (std::size_t cell = 0; cell < 9; ++cell) {
        wheels[kCellKeys[cell]] = grid[cell];
    }
    nlohmann::json winningLines = nlohmann::json::array();
    for (const auto& line : outcome.lines) {
        winningLines.push_back(
            {{"line_number", line.lineNumber}, {"spots", line.spots}, {"amt", line.amount * factor}});
    }
    // Read again after all writes, so the balances include the stake, the win and any level-up
    // reward.
    const Player after = *context_.players.find(player.id);
    reply["wheels"] = wheels;
    reply["winnings"] = winnings;
    reply["winning_lines"] = winningLines;
    reply["multiplier_used"] = multiplierId;
    reply["alltime_winnings"] = after.alltimeWinnings;
    reply["objectives"] =
        MachineProgress::objectives(machine, context_.progress.load(player.id, machine), false, wonPiece);
    parts_.writeBalances(after, reply);
    context_.tournaments.writeLeaderboard(tournament, player.id, context_.clock.now(), false, reply);
    return reply;
}

nlohmann::json PlayCommands::refreshLeaderboard(const CommandRequest& request, const Player& player) {
    // A missing id is treated as 0, meaning no tournament. That branch joins and binds the player,
    // while a given id is only looked up: it changes no membership and may name a tournament other
    // than the bound one.
    const std::int64_t tournamentId = request.integer("tournament_id").value_or(0);
    const std::int64_t now = context_.clock.now();
    Tournament tournament;
    if (tournamentId == 0) {
        // No tournament on the client's screen: hand it the running one of the machine it has open.
        const MachineDefinition* machine = context_.catalog.machine(player.currentMachine);
        if (machine == nullptr) {
            throw ApiError(ErrorCode::NoActiveTournaments, "no machine is open");
        }
        tournament = context_.tournaments.current(machine->id, now);
        context_.tournaments.join(tournament.id, player.id);
        context_.progress.setTournament(player.id, machine->id, tournament.id);
    } else {
        const auto found = context_.tournaments.find(tournamentId);
        if (!found) {
            throw ApiError(ErrorCode::InvalidTournament, "no such tournament");
        }
        tournament = *found;
    }
    nlohmann::json reply = {{"leaderboard_refresh_interval", rules::kLeaderboardRefreshSeconds}};
    context_.tournaments.writeLeaderboard(tournament, player.id, now, false, reply);
    return reply;
}

}  // namespace devserver
