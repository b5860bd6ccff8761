#pragma once

#include "ServerOptions.h"
#include "commands/AccountCommands.h"
#include "commands/AdminCommands.h"
#include "commands/BonusCommands.h"
#include "commands/LobbyCommands.h"
#include "commands/PlayCommands.h"
#include "commands/SocialCommands.h"
#include "commands/StoreCommands.h"
#include "game/CommandTable.h"
#include "game/GameContext.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <string>

namespace devserver {

// The game server's protocol: checks a command's signature and account, runs it in one
// transaction and signs the reply.
class GameServer {
public:
    GameServer(const ServerOptions& options, const MachineCatalog& catalog);

    // The signed reply (a refusal is a signed error reply) to a form posted for `command`.
    nlohmann::json handle(const std::string& command, const std::string& formBody);
    // Signs a reply with the reply salt (also used for injected faults).
    nlohmann::json signedReply(nlohmann::json reply) const;
    nlohmann::json errorReply(int code, const std::string& message) const;

    // Runs `work` under the lock that every command takes, inside one transaction.
    void withGame(const std::function<void(GameContext&)>& work);

    ServerClock& clock() { return clock_; }
    PlayCommands& play() { return playCommands_; }
    const ServerOptions& options() const { return options_; }

private:
    nlohmann::json run(const std::string& command, const std::string& formBody);
    // Runs `work` in one transaction; what it leaves in memory follows the commit or the rollback.
    void inTransaction(const std::function<void()>& work);

    const ServerOptions& options_;
    const MachineCatalog& catalog_;
    SqliteDatabase database_;
    ServerClock clock_;
    GameRandom random_;
    Players players_;
    MachineProgress progress_;
    Tournaments tournaments_;
    SocialGraph graph_;
    GameContext context_;
    AccountCommands accountCommands_;
    LobbyCommands lobbyCommands_;
    PlayCommands playCommands_;
    BonusCommands bonusCommands_;
    StoreCommands storeCommands_;
    SocialCommands socialCommands_;
    AdminCommands adminCommands_;
    CommandTable commands_;
    std::mutex mutex_;
};

}  // namespace devserver
