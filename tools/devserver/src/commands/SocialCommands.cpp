/*
 * Lets players claim gifts, report requests they have sent and learn which friends to leave out
 * for now. Reported requests are stored in the social graph, where a later claim looks them up,
 * and in a table of sent requests, from which the exclusion list is built. Claims are recorded by
 * request id, so one request cannot be claimed twice.
 */
#include "commands/SocialCommands.h"

#include "game/GameRules.h"
#include "protocol/ApiError.h"

#include <set>

namespace devserver {

namespace {

constexpr int kRequestCredits = 301;
constexpr int kSentCredits = 302;

}  // namespace

void SocialCommands::registerWith(CommandTable& table) {
    table.add("ACCEPT_FB_CREDITS_REQUEST", [this](const CommandRequest& request, const Player* player) {
        return acceptGift(request, *player);
    });
    table.add("FB_CREDIT_REQUEST_SENT", [this](const CommandRequest& request, const Player* player) {
        return requestSent(request, *player);
    });
    table.add("LOAD_FB_REQUEST_EXCLUDE_IDS",
              [this](const CommandRequest&, const Player* player) { return excludeIds(*player); });
}

nlohmann::json SocialCommands::acceptGift(const CommandRequest& request, const Player& player) {
    const std::string& requestId = request.text("request_id");
    // Checked before the graph lookup, so a repeated claim gets its own error code. The test is on
    // the request id alone, whichever player accepted it.
    if (context_.database.queryInteger("SELECT 1 FROM accepted_gifts WHERE request_id = ?", requestId)) {
        throw ApiError(ErrorCode::GiftAlreadyAccepted, "the gift was accepted before");
    }
    const auto gift = context_.graph.findRequest(requestId);
    // A missing request, a player without a social account, a wrong recipient and a wrong sender
    // all give the same error.
    if (!gift || !player.isSocial() || gift->recipientId != player.fbuid ||
        gift->senderId != request.text("sender_id")) {
        throw ApiError(ErrorCode::GiftDoesNotExist, "the gift does not exist");
    }
    // Recorded before any credits are added, and for pleas too, so those also count as accepted.
    context_.database.run("INSERT INTO accepted_gifts (request_id, player_id, accepted_at) VALUES (?, ?, ?)",
                          requestId, player.id, context_.clock.now());
    // A plea for credits carries none; everything else is a gift of credits.
    if (gift->type != kRequestCredits) {
        context_.players.addCredits(player.id, rules::kGiftCredits);
    }
    return {{"success", true},
            {"credit_balance", context_.players.find(player.id)->credits},
            {"multipliers", context_.players.powerupList(player.id)}};
}

nlohmann::json SocialCommands::requestSent(const CommandRequest& request, const Player& player) {
    const auto type = request.integer("request_type").value_or(0);
    if (type != kRequestCredits && type != kSentCredits) {
        throw ApiError(ErrorCode::General, "request_type must be 301 or 302");
    }
    const auto recipients = nlohmann::json::parse(request.text("recipients"), nullptr, false);
    if (!recipients.is_array()) {
        throw ApiError(ErrorCode::General, "recipients must be a JSON list of social ids");
    }
    std::vector<std::string> ids;
    for (const auto& id : recipients) {
        // Entries that are not non-empty strings are skipped without an error: ["a", "", 7] leaves
        // only "a".
        if (id.is_string() && !id.get<std::string>().empty()) {
            ids.push_back(id.get<std::string>());
        }
    }
    const std::string& requestId = request.text("request_id");
    // Graph requests need a social sender and a request id, since a claim is matched on both. The
    // rows below are written regardless, so the recipients are still excluded.
    if (player.isSocial() && !requestId.empty()) {
        const std::string message = type == kRequestCredits
                                        ? "Could you help me out by sending me some credits?"
                                        : "Here's the credits you asked for!";
        context_.graph.createRequests(requestId, static_cast<int>(type), player.fbuid, ids, message);
    }
    for (const auto& id : ids) {
        context_.database.run(
            "INSERT INTO sent_requests (player_id, request_id, recipient, request_type, sent_at) VALUES (?, "
            "?, ?, ?, ?)",
            player.id, requestId, id, type, context_.clock.now());
    }
    return {{"success", true}};
}

nlohmann::json SocialCommands::excludeIds(const Player& player) {
    Statement query(context_.database,
                    "SELECT DISTINCT recipient FROM sent_requests WHERE player_id = ? AND sent_at > ? ORDER "
                    "BY recipient");
    // The window slides with the clock: a recipient drops out exactly kSecondsPerDay after the
    // latest request to them. DISTINCT lists a friend once however many requests were sent.
    query.bind(1, player.id).bind(2, context_.clock.now() - rules::kSecondsPerDay);
    nlohmann::json ids = nlohmann::json::array();
    while (query.step()) {
        ids.push_back(query.text(0));
    }
    return {{"exclude_ids", ids}};
}

}  // namespace devserver
