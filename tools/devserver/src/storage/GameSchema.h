#pragma once

#include "storage/SqliteDatabase.h"

namespace devserver {

// Creates the tables of the game, the social-network stand-in and the store checks when missing.
void createGameSchema(SqliteDatabase& database);

}  // namespace devserver
