#pragma once

#include "game/Players.h"
#include "protocol/CommandRequest.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace devserver {

// The commands the game server answers, by name.
class CommandTable {
public:
    // `player` is the authenticated account, or nothing for the commands that need no account.
    using Handler = std::function<nlohmann::json(const CommandRequest& request, const Player* player)>;

    struct Command {
        bool needsAccount = true;
        Handler handler;
    };

    void add(const std::string& name, Handler handler) { commands_[name] = {true, std::move(handler)}; }
    void addWithoutAccount(const std::string& name, Handler handler) {
        commands_[name] = {false, std::move(handler)};
    }

    const Command* find(const std::string& name) const {
        const auto found = commands_.find(name);
        return found == commands_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Command> commands_;
};

}  // namespace devserver
