#include "game/Tournaments.h"

#include "game/GameRules.h"
#include "protocol/ApiError.h"

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

constexpr const char* kRivalNames[] = {"Ada",  "Bram", "Cleo",  "Dario", "Edda", "Fynn",  "Greta",
                                       "Hugo", "Iris", "Jonas", "Kaia",  "Lars", "Maren", "Nils",
                                       "Olga", "Pim",  "Quinn", "Rosa",  "Sven", "Tilda", "Ugo"};

Tournament readTournament(const Statement& row) {
    return {row.integer(0), static_cast<int>(row.integer(1)), row.integer(2), row.integer(3)};
}

}  // namespace

Tournament Tournaments::current(int machineId, std::int64_t now) {
    Statement query(database_,
                    "SELECT id, machine_id, starts_at, ends_at FROM tournaments WHERE machine_id = ? "
                    "ORDER BY ends_at DESC LIMIT 1");
    query.bind(1, machineId);
    if (query.step()) {
        Tournament latest = readTournament(query);
        if (!latest.endedAt(now)) {
            return latest;
        }
    }
    return create(machineId, now);
}

Tournament Tournaments::create(int machineId, std::int64_t startsAt) {
    database_.run("INSERT INTO tournaments (machine_id, starts_at, ends_at) VALUES (?, ?, ?)", machineId,
                  startsAt, startsAt + durationSeconds_);
    const Tournament tournament{database_.lastInsertId(), machineId, startsAt, startsAt + durationSeconds_};
    const MachineDefinition* machine = catalog_.machine(machineId);
    const std::int64_t scale = machine != nullptr && !machine->bets.empty() ? machine->bets.front() : 10;
    for (int rival = 0; rival < rules::kRivalsPerTournament; ++rival) {
        const std::int64_t finalTokens = random_.between(20, 2000) * scale;
        database_.run(
            "INSERT INTO tournament_rivals (tournament_id, rival, name, final_tokens) VALUES (?, ?, ?, ?)",
            tournament.id, rival, kRivalNames[rival % std::size(kRivalNames)], finalTokens);
    }
    return tournament;
}

std::optional<Tournament> Tournaments::find(std::int64_t tournamentId) {
    Statement query(database_, "SELECT id, machine_id, starts_at, ends_at FROM tournaments WHERE id = ?");
    query.bind(1, tournamentId);
    if (!query.step()) {
        return std::nullopt;
    }
    return readTournament(query);
}

void Tournaments::join(std::int64_t tournamentId, std::int64_t playerId) {
    database_.run("INSERT OR IGNORE INTO tournament_entries (tournament_id, player_id) VALUES (?, ?)",
                  tournamentId, playerId);
}

void Tournaments::addTokens(std::int64_t tournamentId, std::int64_t playerId, std::int64_t tokens) {
    join(tournamentId, playerId);
    database_.run(
        "UPDATE tournament_entries SET tokens = tokens + ? WHERE tournament_id = ? AND player_id = ?", tokens,
        tournamentId, playerId);
}

std::vector<Standing> Tournaments::standings(const Tournament& tournament, std::int64_t now) {
    std::vector<Standing> rows;
    const double elapsed = static_cast<double>(
        std::clamp(now - tournament.startsAt, std::int64_t{0}, tournament.endsAt - tournament.startsAt));
    const double share =
        elapsed / static_cast<double>(std::max<std::int64_t>(1, tournament.endsAt - tournament.startsAt));
    Statement rivals(database_,
                     "SELECT rival, name, final_tokens FROM tournament_rivals WHERE tournament_id = ?");
    rivals.bind(1, tournament.id);
    while (rivals.step()) {
        rows.push_back({"rival_" + std::to_string(rivals.integer(0)), "0", rivals.text(1),
                        static_cast<std::int64_t>(std::floor(static_cast<double>(rivals.integer(2)) * share)),
                        0});
    }
    Statement players(
        database_,
        "SELECT p.id, COALESCE(p.fbuid, '0'), COALESCE(p.name, ''), e.tokens FROM tournament_entries e "
        "JOIN players p ON p.id = e.player_id WHERE e.tournament_id = ?");
    players.bind(1, tournament.id);
    while (players.step()) {
        rows.push_back({std::to_string(players.integer(0)), players.text(1), players.text(2),
                        players.integer(3), players.integer(0)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Standing& left, const Standing& right) {
        if (left.tokens != right.tokens) {
            return left.tokens > right.tokens;
        }
        return left.playerId > right.playerId;  // a real player ahead of a rival on equal winnings
    });
    return rows;
}

std::array<std::int64_t, 4> Tournaments::tierLastRanks(std::int64_t count) {
    std::array<std::int64_t, 4> last{};
    for (std::size_t tier = 0; tier < 4; ++tier) {
        last[tier] =
            static_cast<std::int64_t>(std::ceil(static_cast<double>(count) * rules::kTierTopShares[tier]));
    }
    return last;
}

int Tournaments::tierOfRank(std::int64_t rank, std::int64_t count) {
    const auto last = tierLastRanks(count);
    for (std::size_t tier = 0; tier < 4; ++tier) {
        if (rank <= last[tier]) {
            return static_cast<int>(tier) + 1;
        }
    }
    return 0;
}

void Tournaments::writeLeaderboard(const Tournament& tournament, std::int64_t now, bool withShares,
                                   nlohmann::json& reply) {
    const auto rows = standings(tournament, now);
    const auto count = static_cast<std::int64_t>(rows.size());
    const auto last = tierLastRanks(count);
    const MachineDefinition* machine = catalog_.machine(tournament.machineId);
    nlohmann::json tiers = nlohmann::json::object();
    std::int64_t previous = 0;
    for (std::size_t tier = 0; tier < 4; ++tier) {
        const std::string number = std::to_string(tier + 1);
        tiers["t" + number + "_size"] = last[tier] - previous;
        tiers["t" + number + "_reward"] = machine != nullptr ? machine->tournamentRewards[tier] : 0;
        if (withShares) {
            tiers["tier_" + number] = rules::kTierTopShares[tier];
        }
        previous = last[tier];
    }
    nlohmann::json ranks = nlohmann::json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ranks.push_back({{"id", rows[i].id},
                         {"fbid", rows[i].fbid},
                         {"name", rows[i].name},
                         {"global_rank", static_cast<std::int64_t>(i) + 1},
                         {"total_tokens_won", rows[i].tokens}});
    }
    reply["tiers"] = tiers;
    reply["ranks"] = ranks;
    reply["leaderboard_count"] = count;
    reply["tournament_id"] = tournament.id;
    reply["tournament_seconds"] = std::max<std::int64_t>(0, tournament.endsAt - now);
}

Tournaments::Prize Tournaments::prizeOf(const Tournament& tournament, std::int64_t playerId, std::int64_t now,
                                        std::int64_t* rank, std::int64_t* fieldSize) {
    const auto rows = standings(tournament, now);
    *fieldSize = static_cast<std::int64_t>(rows.size());
    *rank = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].playerId == playerId) {
            *rank = static_cast<std::int64_t>(i) + 1;
            if (rows[i].tokens <= 0) {
                return {};  // taking part without winning anything earns no prize
            }
            break;
        }
    }
    const int tier = *rank > 0 ? tierOfRank(*rank, *fieldSize) : 0;
    const MachineDefinition* machine = catalog_.machine(tournament.machineId);
    if (tier == 0 || machine == nullptr) {
        return {};
    }
    return {tier, machine->tournamentRewards[static_cast<std::size_t>(tier - 1)]};
}

nlohmann::json Tournaments::resultsFor(std::int64_t playerId, std::int64_t now) {
    Statement query(database_,
                    "SELECT t.id, t.machine_id, t.starts_at, t.ends_at, e.claimed FROM tournament_entries e "
                    "JOIN tournaments t ON t.id = e.tournament_id "
                    "WHERE e.player_id = ? AND t.ends_at <= ? AND t.ends_at > ? ORDER BY t.ends_at DESC");
    query.bind(1, playerId).bind(2, now).bind(3, now - rules::kTournamentResultDays * rules::kSecondsPerDay);
    std::vector<std::pair<Tournament, bool>> ended;
    while (query.step()) {
        ended.emplace_back(readTournament(query), query.integer(4) != 0);
    }
    nlohmann::json results = nlohmann::json::array();
    for (const auto& [tournament, claimed] : ended) {
        std::int64_t rank = 0;
        std::int64_t fieldSize = 0;
        const Prize prize = prizeOf(tournament, playerId, now, &rank, &fieldSize);
        results.push_back({{"tournament_id", tournament.id},
                           {"machine_id", tournament.machineId},
                           {"rank", rank},
                           {"tier", prize.tier},
                           {"reward_amount", prize.credits},
                           {"users_played", fieldSize},
                           {"seconds_since_end", now - tournament.endsAt},
                           {"claimed", claimed}});
        if (prize.tier == 0 && !claimed) {
            // Nothing to collect: the player hears of it once, and later lobbies list it as settled.
            database_.run(
                "UPDATE tournament_entries SET claimed = 1 WHERE tournament_id = ? AND player_id = ?",
                tournament.id, playerId);
        }
    }
    return results;
}

Tournaments::Prize Tournaments::collect(std::int64_t playerId, std::int64_t tournamentId, std::int64_t now) {
    const auto tournament = find(tournamentId);
    if (!tournament) {
        throw ApiError(ErrorCode::InvalidTournament, "no such tournament");
    }
    if (!tournament->endedAt(now)) {
        throw ApiError(ErrorCode::InvalidTournament, "the tournament is still running");
    }
    const auto claimed = database_.queryInteger(
        "SELECT claimed FROM tournament_entries WHERE tournament_id = ? AND player_id = ?", tournamentId,
        playerId);
    if (!claimed) {
        throw ApiError(ErrorCode::InvalidTournament, "the player did not take part in this tournament");
    }
    if (*claimed != 0) {
        throw ApiError(ErrorCode::General, "the prize was already collected");
    }
    std::int64_t rank = 0;
    std::int64_t fieldSize = 0;
    const Prize prize = prizeOf(*tournament, playerId, now, &rank, &fieldSize);
    database_.run("UPDATE tournament_entries SET claimed = 1 WHERE tournament_id = ? AND player_id = ?",
                  tournamentId, playerId);
    return prize;
}

}  // namespace devserver
