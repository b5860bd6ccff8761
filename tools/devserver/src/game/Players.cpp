/*
 * Keeps accounts, balances and powerup stocks in the database and hands out snapshots of a player
 * row. Lookups share one column list and one row reader, while changes go straight to the row by
 * id. A snapshot taken before a change therefore keeps its old values until the player is read
 * again. Secrets leave only through account creation and renewal, and the table holds just their
 * hashes.
 */
#include "game/Players.h"

#include "game/GameRules.h"
#include "storage/CredentialHash.h"

#include <array>
#include <set>
#include <stdexcept>

namespace devserver {

namespace {

// readPlayer reads these by index, so a column added or moved here shifts the numbers there;
// medals_1 to medals_4 must stay together at 13 to 16.
constexpr const char* kPlayerColumns =
    "id, name, fbuid, credits, alltime_winnings, experience, next_bonus_at, limited_until, limited_next_at, "
    "rate_rewarded, daily_last_day, daily_streak, invite_pop_day, medals_1, medals_2, medals_3, medals_4, "
    "created_at, current_machine";

Player readPlayer(const Statement& row) {
    Player player;
    player.id = row.integer(0);
    player.name = row.text(1);
    player.fbuid = row.text(2);
    player.credits = row.integer(3);
    player.alltimeWinnings = row.integer(4);
    player.experience = row.integer(5);
    player.nextBonusAt = row.integer(6);
    player.limitedUntil = row.integer(7);
    player.limitedNextAt = row.integer(8);
    player.rateRewarded = row.integer(9) != 0;
    player.dailyLastDay = row.integer(10);
    player.dailyStreak = row.integer(11);
    player.invitePopDay = row.integer(12);
    for (int tier = 0; tier < 4; ++tier) {
        player.medals[static_cast<std::size_t>(tier)] = row.integer(13 + tier);
    }
    player.createdAt = row.integer(17);
    player.currentMachine = static_cast<int>(row.integer(18));
    return player;
}

}  // namespace

// Level n takes n times kExperiencePerLevel to finish, so each level costs one step more than the
// last. If the constant were 100, 350 experience would pay 100 for level 1 and 200 for level 2,
// leaving 50 of 300 in level 3. The loop ends only with a positive constant.
LevelProgress LevelProgress::fromExperience(std::int64_t experience) {
    LevelProgress progress;
    std::int64_t remaining = experience < 0 ? 0 : experience;
    while (remaining >= progress.level * rules::kExperiencePerLevel) {
        remaining -= progress.level * rules::kExperiencePerLevel;
        ++progress.level;
    }
    progress.range = progress.level * rules::kExperiencePerLevel;
    progress.experienceInLevel = remaining;
    return progress;
}

Players::NewAccount Players::create(const std::string& name, const std::string& fbuid, std::int64_t now) {
    NewAccount account;
    account.secret = newCredential();
    Statement insert(
        database_,
        "INSERT INTO players (secret_hash, name, fbuid, credits, next_bonus_at, limited_next_at, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, credentialHash(account.secret));
    // A missing name or social id is stored as NULL, which equals nothing in SQL, so nameTaken and
    // findBySocialId do not match such rows even when given an empty text.
    if (name.empty()) {
        insert.bindNull(2);
    } else {
        insert.bind(2, name);
    }
    if (fbuid.empty()) {
        insert.bindNull(3);
    } else {
        insert.bind(3, fbuid);
    }
    // The creation time also fills next_bonus_at and limited_next_at, so neither of them lies in
    // the future for a new account.
    insert.bind(4, rules::kStartingCredits).bind(5, now).bind(6, now).bind(7, now).run();
    // Reading the row back picks up the columns that the insert left to their defaults. The
    // unchecked dereference relies on the row just inserted, so no other insert may come between.
    account.player = *find(database_.lastInsertId());
    return account;
}

std::optional<Player> Players::find(std::int64_t playerId) {
    Statement query(database_, std::string("SELECT ") + kPlayerColumns + " FROM players WHERE id = ?");
    query.bind(1, playerId);
    if (!query.step()) {
        return std::nullopt;
    }
    return readPlayer(query);
}

std::optional<Player> Players::authenticate(const std::string& uid, const std::string& secret) {
    // std::stoll throws on text without digits and on overflow. Digits only, at most 15 of them,
    // keeps the value far below the 64-bit limit.
    if (uid.empty() || secret.empty() || uid.find_first_not_of("0123456789") != std::string::npos ||
        uid.size() > 15) {
        return std::nullopt;
    }
    Statement query(database_, std::string("SELECT ") + kPlayerColumns +
                                   " FROM players WHERE id = ? AND secret_hash = ?");
    // Id and hash are matched in one query, so an unknown id and a wrong secret give the same
    // empty answer.
    query.bind(1, static_cast<std::int64_t>(std::stoll(uid))).bind(2, credentialHash(secret));
    if (!query.step()) {
        return std::nullopt;
    }
    return readPlayer(query);
}

std::optional<Player> Players::findBySocialId(const std::string& fbuid) {
    Statement query(database_, std::string("SELECT ") + kPlayerColumns + " FROM players WHERE fbuid = ?");
    query.bind(1, fbuid);
    if (!query.step()) {
        return std::nullopt;
    }
    return readPlayer(query);
}

bool Players::nameTaken(const std::string& name) {
    // NOCASE in SQLite folds only ASCII letters: "Bob" and "BOB" clash, while accented letters
    // still differ by case.
    return database_.queryInteger("SELECT 1 FROM players WHERE name = ? COLLATE NOCASE", name).has_value();
}

std::string Players::renewSecret(std::int64_t playerId) {
    std::string secret = newCredential();
    database_.run("UPDATE players SET secret_hash = ? WHERE id = ?", credentialHash(secret), playerId);
    return secret;
}

void Players::linkSocialId(std::int64_t playerId, const std::string& fbuid) {
    database_.run("UPDATE players SET fbuid = ? WHERE id = ?", fbuid, playerId);
}

void Players::addCredits(std::int64_t playerId, std::int64_t amount) {
    // The sum is made in SQL on the stored balance, so an outdated Player copy cannot overwrite
    // it. A negative amount takes credits away, with no floor at zero here.
    database_.run("UPDATE players SET credits = credits + ? WHERE id = ?", amount, playerId);
}

void Players::settleSpin(std::int64_t playerId, std::int64_t totalBet, std::int64_t winnings) {
    // One statement keeps balance, winnings and experience in step. A bet of 90 that wins 200 adds
    // 110 to credits, 200 to the all-time winnings and 90 to experience.
    database_.run(
        "UPDATE players SET credits = credits + ? - ?, alltime_winnings = alltime_winnings + ?, "
        "experience = experience + ? WHERE id = ?",
        winnings, totalBet, winnings, totalBet, playerId);
}

void Players::addExperience(std::int64_t playerId, std::int64_t amount) {
    database_.run("UPDATE players SET experience = experience + ? WHERE id = ?", amount, playerId);
}

void Players::setField(std::int64_t playerId, const char* column, std::int64_t value) {
    // Column names come only from this program's own constants, never from a request.
    static const std::set<std::string> kWritable = {"next_bonus_at",  "limited_until",  "limited_next_at",
                                                    "rate_rewarded",  "daily_last_day", "daily_streak",
                                                    "invite_pop_day", "current_machine"};
    // A column name cannot be a bound parameter and is joined into the SQL text, so the set
    // decides what may get there. Credits and experience are left out and have their own methods.
    if (kWritable.count(column) == 0) {
        throw std::logic_error(std::string("not a writable player column: ") + column);
    }
    database_.run(std::string("UPDATE players SET ") + column + " = ? WHERE id = ?", value, playerId);
}

void Players::addMedal(std::int64_t playerId, int tier) {
    // The tier becomes part of a column name, so a value outside 1 to 4 is dropped without an
    // error.
    if (tier < 1 || tier > 4) {
        return;
    }
    database_.run("UPDATE players SET medals_" + std::to_string(tier) + " = medals_" + std::to_string(tier) +
                      " + 1 WHERE id = ?",
                  playerId);
}

std::int64_t Players::powerups(std::int64_t playerId, int multiplierId) {
    return database_
        .queryInteger("SELECT amount FROM powerups WHERE player_id = ? AND multiplier_id = ?", playerId,
                      multiplierId)
        .value_or(0);
}

void Players::addPowerups(std::int64_t playerId, int multiplierId, std::int64_t amount) {
    // Makes sure there is a row for the update to change. The update then stops at zero: a stock
    // of 2 with an amount of -5 ends at 0, and the caller is not told of the shortfall.
    database_.run("INSERT OR IGNORE INTO powerups (player_id, multiplier_id, amount) VALUES (?, ?, 0)",
                  playerId, multiplierId);
    database_.run("UPDATE powerups SET amount = MAX(0, amount + ?) WHERE player_id = ? AND multiplier_id = ?",
                  amount, playerId, multiplierId);
}

nlohmann::json Players::powerupList(std::int64_t playerId) {
    std::array<std::int64_t, 4> amounts{};
    Statement stocks(
        database_,
        "SELECT multiplier_id, amount FROM powerups WHERE player_id = ? AND multiplier_id BETWEEN 1 AND 4");
    stocks.bind(1, playerId);
    while (stocks.step()) {
        // Ids 1 to 4 map to indexes 0 to 3; the BETWEEN in the query keeps the index inside the
        // array. Kinds without a row keep their zero.
        amounts[static_cast<std::size_t>(stocks.integer(0) - 1)] = stocks.integer(1);
    }
    nlohmann::json list = nlohmann::json::array();
    for (int id = 1; id <= 4; ++id) {
        list.push_back({{"multiplier_id", id}, {"amount", amounts[static_cast<std::size_t>(id - 1)]}});
    }
    return list;
}

}  // namespace devserver
