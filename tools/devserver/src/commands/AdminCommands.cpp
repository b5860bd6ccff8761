/*
 * Serves two commands kept for listed developers and a group of reserved ones that change nothing.
 * The developer handlers call requireAdministrator before they read the request, so a refused
 * player learns nothing about machines and alters no experience. The list they are held against
 * comes from the server's options.
 */
#include "commands/AdminCommands.h"

#include "protocol/ApiError.h"

#include <algorithm>

namespace devserver {

void AdminCommands::registerWith(CommandTable& table) {
    table.add("ADMIN_CHECK_MACHINE_ASSETS", [this](const CommandRequest& request, const Player* player) {
        return checkMachineAssets(request, *player);
    });
    table.add("ADMIN_ADD_EXPERIENCE", [this](const CommandRequest& request, const Player* player) {
        return addExperience(request, *player);
    });
    // These report success without reading the request, but they are registered with add, as
    // commands that belong to an account.
    for (const char* reserved : {"REPORT_STATS", "TOGGLE_SOUND", "TOGGLE_MUSIC", "TOGGLE_QUALITY",
                                 "DAILY_REWARD_SPIN", "EXCLUDED_FRIENDS"}) {
        table.add(reserved, [](const CommandRequest&, const Player*) {
            return nlohmann::json{{"success", true}};
        });
    }
}

// Returns quietly for a listed social player and throws for everyone else; a guest is refused
// before the list is searched.
void AdminCommands::requireAdministrator(const Player& player) const {
    const auto& developers = context_.options.developers;
    if (!player.isSocial() ||
        std::find(developers.begin(), developers.end(), player.fbuid) == developers.end()) {
        throw ApiError(ErrorCode::NotAdmin, "the player is not an administrator");
    }
}

nlohmann::json AdminCommands::checkMachineAssets(const CommandRequest& request, const Player& player) {
    requireAdministrator(player);
    const MachineDefinition* machine =
        context_.catalog.machine(static_cast<int>(request.requireInteger("machine_id")));
    if (machine == nullptr) {
        throw ApiError(ErrorCode::General, "no such machine");
    }
    nlohmann::json items = nlohmann::json::array();
    for (const auto& symbol : machine->symbols) {
        // Machine 3 with the picture "bell" gives "3/bell.png".
        items.push_back(std::to_string(machine->id) + "/" + symbol.picture + ".png");
    }
    return {{"machine_id", machine->id}, {"items", items}, {"sound_set", machine->sounds}};
}

nlohmann::json AdminCommands::addExperience(const CommandRequest& request, const Player& player) {
    requireAdministrator(player);
    const auto amount = request.integer("amount").value_or(0);
    // A missing amount counts as 0, and zero or negative amounts leave the experience alone while
    // the reply still says success.
    if (amount > 0) {
        context_.players.addExperience(player.id, amount);
    }
    return {{"success", true}};
}

}  // namespace devserver
