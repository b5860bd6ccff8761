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
// transaction and signs the reply. Requests come from the HTTP server's worker threads at once:
// parsing, the signature, the account check and the reply's signing and encoding run side by
// side, each thread on its own database connection, while the commands themselves pass the write
// gate one at a time, since SQLite takes one writer at a time anyway. A command's reads and writes
// of a balance thus never interleave with another's, of the same player or any other.
class GameServer {
public:
    GameServer(const ServerOptions& options, const MachineCatalog& catalog);

    // The signed reply (a refusal is a signed error reply) to a form posted for `command`.
    nlohmann::json handle(const std::string& command, const std::string& formBody);
    // Signs a reply with the reply salt (also used for injected faults).
    nlohmann::json signedReply(nlohmann::json reply) const;
    nlohmann::json errorReply(int code, const std::string& message) const;

    // Runs `work` through the write gate that every command passes, inside one transaction.
    void withGame(const std::function<void(GameContext&)>& work);

    ServerClock& clock() { return clock_; }
    PlayCommands& play() { return playCommands_; }
    LobbyCommands& lobby() { return lobbyCommands_; }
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
    // Also guards what the commands share in memory: the game's random draws, the tournament
    // fields and the forced next spin.
    std::mutex writeGate_;
};

}  // namespace devserver
