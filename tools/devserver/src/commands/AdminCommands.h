#pragma once

#include "game/CommandTable.h"
#include "game/GameContext.h"

namespace devserver {

// The developers' asset check and the reserved commands that no screen sends.
class AdminCommands {
public:
    explicit AdminCommands(GameContext& context) : context_(context) {}
    void registerWith(CommandTable& table);

private:
    void requireAdministrator(const Player& player) const;
    nlohmann::json checkMachineAssets(const CommandRequest& request, const Player& player);
    nlohmann::json addExperience(const CommandRequest& request, const Player& player);

    GameContext& context_;
};

}  // namespace devserver
