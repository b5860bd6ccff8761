/*
 * Runs timed tournaments per machine: starts one when none is running, records joins and winnings,
 * and turns ranks into leaderboard replies and prizes. The database holds the lasting state, while
 * fields_ caches an ordered field per tournament, loaded on first use and updated by the same
 * calls that write the rows. fieldOf notes the tournaments it hands out in touched_, which
 * dropUncommitted uses to discard their cached fields after a rollback. Rival winnings are worked
 * out from the clock at each read, so ranks can shift without a write.
 */
#include "game/Tournaments.h"

#include "game/GameRules.h"
#include "protocol/ApiError.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace devserver {

namespace {

constexpr const char* kRivalNames[] = {"Ada",  "Bram", "Cleo",  "Dario", "Edda", "Fynn",  "Greta",
                                       "Hugo", "Iris", "Jonas", "Kaia",  "Lars", "Maren", "Nils",
                                       "Olga", "Pim",  "Quinn", "Rosa",  "Sven", "Tilda", "Ugo"};

// Past the list the names come round again with a number, so no two rows read the same.
std::string rivalName(int rival) {
    const auto count = static_cast<int>(std::size(kRivalNames));
    const std::string name = kRivalNames[rival % count];
    // With 21 names, rival 20 is "Ugo", rival 21 is "Ada2" and rival 42 is "Ada3".
    return rival < count ? name : name + std::to_string(rival / count + 1);
}

// Reads by position, so a query passed here must select id, machine_id, starts_at and ends_at
// first and in that order; resultsFor adds its extra column after them.
Tournament readTournament(const Statement& row) {
    return {row.integer(0), static_cast<int>(row.integer(1)), row.integer(2), row.integer(3)};
}

// How far the run has gone, 0 to 1: the rivals' winnings grow with it.
double runShare(const Tournament& tournament, std::int64_t now) {
    // A length of at least 1 keeps the division below defined when start and end coincide.
    const std::int64_t length = std::max<std::int64_t>(1, tournament.endsAt - tournament.startsAt);
    // Clamping holds the share at 0 before the start and at 1 after the end, so rivals stop
    // growing once the run is over. In a run of 3600 seconds, 900 seconds in gives 0.25.
    const std::int64_t elapsed = std::clamp(now - tournament.startsAt, std::int64_t{0}, length);
    return static_cast<double>(elapsed) / static_cast<double>(length);
}

}  // namespace

// Tournaments start on demand: when the latest has ended, or there is none, a new one begins at
// `now`, so time in which nobody asked belongs to no tournament.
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
    // The id has to be read before the rivals are inserted, because each of those inserts changes
    // the last insert id.
    const Tournament tournament{database_.lastInsertId(), machineId, startsAt, startsAt + durationSeconds_};
    const MachineDefinition* machine = catalog_.machine(machineId);
    // Rival winnings scale with the machine's first listed bet, or 10 when the machine is unknown
    // or lists none. A draw of 300 with a first bet of 50 ends at 15000 tokens.
    const std::int64_t scale = machine != nullptr && !machine->bets.empty() ? machine->bets.front() : 10;
    for (int rival = 0; rival < rivals_; ++rival) {
        const std::int64_t finalTokens = random_.between(20, 2000) * scale;
        database_.run(
            "INSERT INTO tournament_rivals (tournament_id, rival, name, final_tokens) VALUES (?, ?, ?, ?)",
            tournament.id, rival, rivalName(rival), finalTokens);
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

// Joining again changes nothing, so addTokens can call this on every win. The stored entry and the
// cached field must both gain the player, or ranks would change when the field is next loaded.
void Tournaments::join(std::int64_t tournamentId, std::int64_t playerId) {
    TournamentField& field = fieldOf(tournamentId);
    if (field.tokensOf(playerId)) {
        return;
    }
    database_.run("INSERT INTO tournament_entries (tournament_id, player_id) VALUES (?, ?)", tournamentId,
                  playerId);
    field.setTokens(playerId, 0);
}

void Tournaments::addTokens(std::int64_t tournamentId, std::int64_t playerId, std::int64_t tokens) {
    // Joining first gives the UPDATE a row to change and ensures that tokensOf has a value to
    // dereference below.
    join(tournamentId, playerId);
    database_.run(
        "UPDATE tournament_entries SET tokens = tokens + ? WHERE tournament_id = ? AND player_id = ?", tokens,
        tournamentId, playerId);
    TournamentField& field = fieldOf(tournamentId);
    // The cache adds the same amount as the SQL statement, which keeps it equal to the stored row
    // without reading it back.
    field.setTokens(playerId, *field.tokensOf(playerId) + tokens);
}

TournamentField& Tournaments::fieldOf(std::int64_t tournamentId) {
    // Whatever a transaction reads here may include its own uncommitted rows.
    touched_.insert(tournamentId);
    // References into an unordered_map survive later inserts, so a caller may keep the returned
    // field while others are loaded, but not past a dropUncommitted that erases it.
    auto held = fields_.find(tournamentId);
    if (held == fields_.end()) {
        held = fields_.emplace(tournamentId, loadField(tournamentId)).first;
    }
    return held->second;
}

TournamentField Tournaments::loadField(std::int64_t tournamentId) {
    std::vector<TournamentField::Rival> rivals;
    // The order matters: rivals on equal winnings are ranked by their position in this list, so a
    // reloaded field must list them as before.
    Statement rivalRows(database_,
                        "SELECT rival, name, final_tokens FROM tournament_rivals WHERE tournament_id = ? "
                        "ORDER BY rival");
    rivalRows.bind(1, tournamentId);
    while (rivalRows.step()) {
        rivals.push_back({static_cast<int>(rivalRows.integer(0)), rivalRows.text(1), rivalRows.integer(2)});
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;
    Statement entryRows(database_,
                        "SELECT player_id, tokens FROM tournament_entries WHERE tournament_id = ?");
    entryRows.bind(1, tournamentId);
    while (entryRows.step()) {
        entries.emplace_back(entryRows.integer(0), entryRows.integer(1));
    }
    return TournamentField(std::move(rivals), entries);
}

// Call this once the rollback is done. A field used again before that would be reloaded from the
// rows about to be undone.
void Tournaments::dropUncommitted() {
    for (const auto tournamentId : touched_) {
        fields_.erase(tournamentId);
    }
    touched_.clear();
}

std::array<std::int64_t, 4> Tournaments::tierLastRanks(std::int64_t count) {
    std::array<std::int64_t, 4> last{};
    for (std::size_t tier = 0; tier < 4; ++tier) {
        last[tier] =
            static_cast<std::int64_t>(std::ceil(static_cast<double>(count) * rules::kTierTopShares[tier]));
    }
    return last;
}

// Takes the first tier whose last rank reaches this one, so tier 1 is the best and 0 means below
// them all. Ranks start at 1; prizeOf handles the 0 of an absent player before calling.
int Tournaments::tierOfRank(std::int64_t rank, std::int64_t count) {
    const auto last = tierLastRanks(count);
    for (std::size_t tier = 0; tier < 4; ++tier) {
        if (rank <= last[tier]) {
            return static_cast<int>(tier) + 1;
        }
    }
    return 0;
}

std::unordered_map<std::int64_t, std::pair<std::string, std::string>> Tournaments::socialIdsAndNames(
    const std::vector<TournamentField::Place>& places) {
    std::vector<std::int64_t> ids;
    for (const auto& place : places) {
        if (place.playerId != 0) {
            ids.push_back(place.playerId);
        }
    }
    std::unordered_map<std::int64_t, std::pair<std::string, std::string>> found;
    // The SQL below starts with one placeholder already written, so an empty list has to leave
    // here.
    if (ids.empty()) {
        return found;
    }
    std::string sql = "SELECT id, COALESCE(fbuid, '0'), COALESCE(name, '') FROM players WHERE id IN (?";
    // One placeholder per id keeps the values bound instead of spliced into the text: three ids
    // give "(?, ?, ?)". SQLite numbers parameters from 1, hence the shift when binding.
    for (std::size_t i = 1; i < ids.size(); ++i) {
        sql += ", ?";
    }
    Statement players(database_, sql + ")");
    for (std::size_t i = 0; i < ids.size(); ++i) {
        players.bind(static_cast<int>(i) + 1, ids[i]);
    }
    while (players.step()) {
        found.emplace(players.integer(0), std::pair{players.text(1), players.text(2)});
    }
    return found;
}

nlohmann::json Tournaments::rankRows(const TournamentField& field, std::int64_t first, std::int64_t last,
                                     double share) {
    // All places are gathered first so that one query can fetch every name, instead of one query
    // per row.
    const auto places = field.placesBetween(first, last, share);
    const auto players = socialIdsAndNames(places);
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& place : places) {
        std::string id = "rival_" + std::to_string(field.rival(place.rival).index);
        std::string fbid = "0";
        std::string name = field.rival(place.rival).name;
        if (place.playerId != 0) {
            id = std::to_string(place.playerId);
            if (const auto player = players.find(place.playerId); player != players.end()) {
                std::tie(fbid, name) = player->second;
            }
        }
        rows.push_back({{"id", id},
                        {"fbid", fbid},
                        {"name", name},
                        {"global_rank", place.rank},
                        {"total_tokens_won", place.tokens}});
    }
    return rows;
}

void Tournaments::writeLeaderboard(const Tournament& tournament, std::int64_t playerId, std::int64_t now,
                                   bool withShares, nlohmann::json& reply) {
    const TournamentField& field = fieldOf(tournament.id);
    const double share = runShare(tournament, now);
    const std::int64_t count = field.size();
    const auto last = tierLastRanks(count);
    const MachineDefinition* machine = catalog_.machine(tournament.machineId);
    nlohmann::json tiers = nlohmann::json::object();
    std::int64_t previous = 0;
    for (std::size_t tier = 0; tier < 4; ++tier) {
        const std::string number = std::to_string(tier + 1);
        // Subtracting the previous tier's last rank turns running totals into sizes: last ranks of
        // 2, 5, 10 and 20 give sizes of 2, 3, 5 and 10.
        tiers["t" + number + "_size"] = last[tier] - previous;
        tiers["t" + number + "_reward"] = machine != nullptr ? machine->tournamentRewards[tier] : 0;
        if (withShares) {
            tiers["tier_" + number] = rules::kTierTopShares[tier];
        }
        previous = last[tier];
    }
    // The panel keeps the player with the rows above and below in view, or the top rows while the
    // player stands near the top.
    const std::int64_t rank = field.rankOf(playerId, share);
    const std::int64_t firstShown = std::max<std::int64_t>(1, rank - rules::kLeaderboardRowsAbovePlayer);
    // Near the top the window keeps its full height by extending downwards, and it stops at the
    // end of the field. With 3 rows above and 2 below, rank 10 shows 7 to 12, while rank 2 shows 1
    // to 6. An absent player's rank of 0 gives the same 1 to 6.
    const std::int64_t lastShown = std::min(count, std::max(rank + rules::kLeaderboardRowsBelowPlayer,
                                                            firstShown + rules::kLeaderboardRowsAbovePlayer +
                                                                rules::kLeaderboardRowsBelowPlayer));
    reply["tiers"] = tiers;
    reply["ranks"] = rankRows(field, firstShown, lastShown, share);
    reply["leaderboard_count"] = count;
    reply["tournament_id"] = tournament.id;
    reply["tournament_seconds"] = std::max<std::int64_t>(0, tournament.endsAt - now);
}

Tournaments::Prize Tournaments::prizeOf(const Tournament& tournament, std::int64_t playerId, std::int64_t now,
                                        std::int64_t* rank, std::int64_t* fieldSize) {
    // Both outputs are set before any early return, because resultsFor reports the rank and field
    // size even when there is no prize. Its callers pass only ended tournaments, so for a run of
    // positive length the rivals stand at their final winnings.
    const TournamentField& field = fieldOf(tournament.id);
    *fieldSize = field.size();
    *rank = field.rankOf(playerId, runShare(tournament, now));
    if (field.tokensOf(playerId).value_or(0) <= 0) {
        return {};  // taking part without winning anything earns no prize
    }
    const int tier = *rank > 0 ? tierOfRank(*rank, *fieldSize) : 0;
    const MachineDefinition* machine = catalog_.machine(tournament.machineId);
    if (tier == 0 || machine == nullptr) {
        return {};
    }
    // Tiers count from 1 and the reward array from 0.
    return {tier, machine->tournamentRewards[static_cast<std::size_t>(tier - 1)]};
}

nlohmann::json Tournaments::resultsFor(std::int64_t playerId, std::int64_t now) {
    Statement query(database_,
                    "SELECT t.id, t.machine_id, t.starts_at, t.ends_at, e.claimed FROM tournament_entries e "
                    "JOIN tournaments t ON t.id = e.tournament_id "
                    "WHERE e.player_id = ? AND t.ends_at <= ? AND t.ends_at > ? ORDER BY t.ends_at DESC");
    // The end time must lie after the cutoff and no later than `now`, so running tournaments are
    // left out and old ones drop off the list.
    query.bind(1, playerId).bind(2, now).bind(3, now - rules::kTournamentResultDays * rules::kSecondsPerDay);
    // The rows are copied out before any prize is worked out, because the loop below updates
    // tournament_entries, which this query reads.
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
        // The result above already carries the claimed value as it was read, so this update shows
        // only from the next call on. Entries with a prize stay unclaimed until collect marks
        // them.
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
    // No value means there is no entry for the player, which is a different error from an entry
    // already claimed.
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
    // Only the mark is written here; the credits are returned for the caller to pay out. Mark and
    // payment belong in one transaction, or a failure between them would leave a prize marked but
    // unpaid.
    database_.run("UPDATE tournament_entries SET claimed = 1 WHERE tournament_id = ? AND player_id = ?",
                  tournamentId, playerId);
    return prize;
}

}  // namespace devserver
