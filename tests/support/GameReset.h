#pragma once

// The one reset of everything the game keeps in singletons and static flags: the installed
// services, the server client's HTTP client, the player model, the packaged assets, the sound
// player, the machine context, the font registry, the prices and the mutable constants. It runs
// before and after every game test (and when a test world goes), so each test starts from a fresh
// program in whatever order the tests run. A new singleton or static flag adds its reset here in
// the same change.
void resetGameForTests();
