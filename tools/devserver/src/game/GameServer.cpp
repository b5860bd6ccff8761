/*
 * Turns a posted form into a signed JSON reply. The form passes the signature check, the command
 * lookup and the account check in parallel with other requests, then the handler runs alone behind
 * the write gate in one transaction. Failures travel as exceptions up to handle, which makes each
 * std::exception a signed error reply. Code outside the commands reaches the same state through
 * withGame, under the same gate and transaction rules.
 */
#include "game/GameServer.h"

#include "protocol/ApiError.h"
#include "protocol/Signature.h"
#include "storage/GameSchema.h"

#include <iostream>

namespace devserver {

// The command groups are built from context_, which holds references to the members before it, so
// the declaration order in the class matters: members are constructed in that order, not in the
// order of this list.
GameServer::GameServer(const ServerOptions& options, const MachineCatalog& catalog)
    : options_(options),
      catalog_(catalog),
      database_(options.databasePath),
      random_(options.seed),
      players_(database_),
      progress_(database_, catalog_, random_),
      tournaments_(database_, catalog_, random_, options.tournamentSeconds, options.rivals),
      graph_(database_, clock_),
      context_{options_, catalog_, database_, clock_, random_, players_, progress_, tournaments_, graph_},
      accountCommands_(context_),
      lobbyCommands_(context_),
      playCommands_(context_),
      bonusCommands_(context_),
      storeCommands_(context_),
      socialCommands_(context_),
      adminCommands_(context_) {
    createGameSchema(database_);
    accountCommands_.registerWith(commands_);
    lobbyCommands_.registerWith(commands_);
    playCommands_.registerWith(commands_);
    bonusCommands_.registerWith(commands_);
    storeCommands_.registerWith(commands_);
    socialCommands_.registerWith(commands_);
    adminCommands_.registerWith(commands_);
}

nlohmann::json GameServer::signedReply(nlohmann::json reply) const {
    // The signature covers the reply without its own hash, so a hash already present is removed
    // first and signing a signed reply again starts from the same content.
    reply.erase("hash");
    reply["hash"] = replySignature(reply, options_.replySalt);
    return reply;
}

nlohmann::json GameServer::errorReply(int code, const std::string& message) const {
    return signedReply({{"error", 1}, {"code", code}, {"message", message}});
}

nlohmann::json GameServer::handle(const std::string& command, const std::string& formBody) {
    try {
        return signedReply(run(command, formBody));
    } catch (const ApiError& error) {
        return errorReply(error.code(), error.what());
    } catch (const std::exception& error) {
        std::cerr << "[GameServer] " << command << " failed: " << error.what() << std::endl;
        return errorReply(static_cast<int>(ErrorCode::General), "server error");
    }
}

nlohmann::json GameServer::run(const std::string& command, const std::string& formBody) {
    CommandRequest request = CommandRequest::fromSignedForm(command, formBody, options_.requestSalt);
    const CommandTable::Command* entry = commands_.find(command);
    if (entry == nullptr) {
        throw ApiError(ErrorCode::General, "unknown command " + command);
    }
    // Checking the account only reads, so it runs beside other requests on this thread's connection;
    // the command itself then runs alone and reads the player again inside its transaction.
    std::optional<std::int64_t> playerId;
    if (entry->needsAccount) {
        const auto account = players_.authenticate(request.text("uid"), request.text("s"));
        if (!account) {
            throw ApiError(ErrorCode::Auth, "the player id and secret do not match");
        }
        playerId = account->id;
    }
    nlohmann::json reply;
    // Declared before the transaction starts, so the gate is held until the commit or rollback has
    // finished.
    std::lock_guard lock(writeGate_);
    inTransaction([&] {
        std::optional<Player> player;
        if (playerId) {
            // Another command may have changed the player while this one waited at the gate, so
            // the handler gets the row as it is now, not the copy from the account check.
            player = players_.find(*playerId);
            if (!player) {
                throw ApiError(ErrorCode::Auth, "the player id and secret do not match");
            }
            request.playerId = player->id;
        }
        reply = entry->handler(request, player ? &*player : nullptr);
    });
    return reply;
}

// Must not be called from a command handler or from within work: the gate is already held there,
// and std::mutex cannot be locked twice by one thread.
void GameServer::withGame(const std::function<void(GameContext&)>& work) {
    std::lock_guard lock(writeGate_);
    inTransaction([&] { work(context_); });
}

void GameServer::inTransaction(const std::function<void()>& work) {
    Transaction transaction(database_);
    try {
        work();
        transaction.commit();
    } catch (...) {
        tournaments_.dropUncommitted();
        throw;
    }
    tournaments_.keepCommitted();
}

}  // namespace devserver
