/*
 * Lays out the tables that hold players, their machines and tournaments, purchases, gifts and the
 * social network's tokens and requests. Many rules of the game are kept by keys here and not by
 * code: a receipt or an accepted gift is keyed by its own id alone, so a second insert fails even
 * for another player. Tables about a player refer to the players table, and since each connection
 * turns foreign keys on, the player's row must exist first. The tokens and app requests carry
 * network ids without such a reference, so they can belong to someone who has no player account.
 */
#include "storage/GameSchema.h"

namespace devserver {

// Can run on each start, because tables and indexes that exist are left as they are. For the same
// reason a column added to a table below does not reach a database file that already has that
// table; such a file needs its own ALTER TABLE or has to be created anew.
void createGameSchema(SqliteDatabase& database) {
    // The index on player names covers only rows that have one, so many unnamed players can
    // coexist, while "Anna" and "anna" clash because NOCASE folds ASCII letters. The unique fbuid
    // likewise allows many nulls. Columns that are NOT NULL without a default, such as credits and
    // next_bonus_at, must be given by each insert.
    database.execute(R"sql(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    secret_hash TEXT NOT NULL,
    name TEXT,
    fbuid TEXT UNIQUE,
    credits INTEGER NOT NULL,
    alltime_winnings INTEGER NOT NULL DEFAULT 0,
    experience INTEGER NOT NULL DEFAULT 0,
    next_bonus_at INTEGER NOT NULL,
    limited_until INTEGER NOT NULL DEFAULT 0,
    limited_next_at INTEGER NOT NULL DEFAULT 0,
    rate_rewarded INTEGER NOT NULL DEFAULT 0,
    daily_last_day INTEGER NOT NULL DEFAULT -1,
    daily_streak INTEGER NOT NULL DEFAULT 0,
    invite_pop_day INTEGER NOT NULL DEFAULT -1,
    medals_1 INTEGER NOT NULL DEFAULT 0,
    medals_2 INTEGER NOT NULL DEFAULT 0,
    medals_3 INTEGER NOT NULL DEFAULT 0,
    medals_4 INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    current_machine INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX IF NOT EXISTS players_by_name ON players (name COLLATE NOCASE) WHERE name IS NOT NULL;
CREATE TABLE IF NOT EXISTS powerups (
    player_id INTEGER NOT NULL REFERENCES players (id),
    multiplier_id INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    PRIMARY KEY (player_id, multiplier_id)
);
CREATE TABLE IF NOT EXISTS machine_progress (
    player_id INTEGER NOT NULL REFERENCES players (id),
    machine_id INTEGER NOT NULL,
    credits_won INTEGER NOT NULL DEFAULT 0,
    win_only_quantity INTEGER NOT NULL DEFAULT 0,
    prize_order TEXT NOT NULL,
    tournament_id INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (player_id, machine_id)
);
CREATE TABLE IF NOT EXISTS reel_items (
    player_id INTEGER NOT NULL REFERENCES players (id),
    machine_id INTEGER NOT NULL,
    symbol_id INTEGER NOT NULL,
    quantity INTEGER NOT NULL,
    PRIMARY KEY (player_id, machine_id, symbol_id)
);
CREATE TABLE IF NOT EXISTS tournaments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    machine_id INTEGER NOT NULL,
    starts_at INTEGER NOT NULL,
    ends_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS tournaments_by_machine ON tournaments (machine_id, ends_at);
CREATE TABLE IF NOT EXISTS tournament_rivals (
    tournament_id INTEGER NOT NULL REFERENCES tournaments (id),
    rival INTEGER NOT NULL,
    name TEXT NOT NULL,
    final_tokens INTEGER NOT NULL,
    PRIMARY KEY (tournament_id, rival)
);
CREATE TABLE IF NOT EXISTS tournament_entries (
    tournament_id INTEGER NOT NULL REFERENCES tournaments (id),
    player_id INTEGER NOT NULL REFERENCES players (id),
    tokens INTEGER NOT NULL DEFAULT 0,
    claimed INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (tournament_id, player_id)
);
CREATE TABLE IF NOT EXISTS minigames (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id INTEGER NOT NULL REFERENCES players (id),
    machine_id INTEGER NOT NULL,
    type INTEGER NOT NULL,
    multiplier INTEGER NOT NULL,
    options TEXT NOT NULL,
    daily INTEGER NOT NULL,
    rewards TEXT,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS receipts (
    receipt_key TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id),
    product_id TEXT NOT NULL,
    accepted_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS accepted_gifts (
    request_id TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id),
    accepted_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sent_requests (
    player_id INTEGER NOT NULL REFERENCES players (id),
    request_id TEXT NOT NULL,
    recipient TEXT NOT NULL,
    request_type INTEGER NOT NULL,
    sent_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS graph_tokens (
    token_hash TEXT PRIMARY KEY,
    fbid TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS app_requests (
    id TEXT PRIMARY KEY,
    type INTEGER NOT NULL,
    sender_fbid TEXT NOT NULL,
    recipient_fbid TEXT NOT NULL,
    message TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0
);
)sql");
}

}  // namespace devserver
