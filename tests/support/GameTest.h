#pragma once

#include <gtest/gtest.h>

#include "support/GameTestWorld.h"

// A game test fixture that is its own test world: the world's clock, juggler, stage, fake server
// and advance() are the fixture's members.
class GameTest : public ::testing::Test, public game_testing::GameTestWorld {
protected:
    explicit GameTest(game_testing::WorldOptions options = {}) : GameTestWorld(std::move(options)) {}
};
