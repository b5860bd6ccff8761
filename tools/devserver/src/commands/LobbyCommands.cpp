/*
 * Answers the two lobby requests: a known player's reply is built from stored data, a new player's
 * from fixed starting values. For a known player, a chain of writers fills one JSON object, and
 * the invite prompt, daily wheel, limited bonus and bundle sale each depend on the clock. Loading
 * is not a pure read: it can record the day of the invite prompt and open a limited bonus window.
 */
#include "commands/LobbyCommands.h"

#include "game/GameRules.h"
#include "game/StoreCatalog.h"

namespace devserver {

void LobbyCommands::registerWith(CommandTable& table) {
    table.add("LOAD_LOBBY",
              [this](const CommandRequest&, const Player* player) { return loadLobby(*player); });
    table.addWithoutAccount("LOAD_LOBBY_NEW_PLAYER",
                            [this](const CommandRequest&, const Player*) { return loadLobbyNewPlayer(); });
}

nlohmann::json LobbyCommands::loadLobby(const Player& player) {
    const std::int64_t now = context_.clock.now();
    const std::int64_t today = now / rules::kSecondsPerDay;
    nlohmann::json reply = {{"floors", parts_.floors(&player)},
                            {"tournament_results", context_.tournaments.resultsFor(player.id, now)},
                            {"alltime_winnings", player.alltimeWinnings},
                            {"star_count", context_.progress.totalStars(player.id)},
                            {"allow_invite_all", true}};
    parts_.writeBalances(player, reply);
    parts_.writeMedals(player, reply);
    // Day numbers come from integer division, so the prompt is due again once the day number
    // changes, not a full day after the last one. Storing today makes later loads that day answer
    // false.
    const bool popInvites = player.isSocial() && player.invitePopDay != today;
    if (popInvites) {
        context_.players.setField(player.id, "invite_pop_day", today);
    }
    reply["should_pop_invites"] = popInvites;
    writeDailyBonus(player, reply);
    writeLimitedBonus(player, reply);
    writeBundleSale(player, reply);
    return reply;
}

nlohmann::json LobbyCommands::loadLobbyNewPlayer() {
    return {{"floors", parts_.floors(nullptr)},
            {"credit_balance", rules::kStartingCredits},
            {"level_progress", {{"level", 1}, {"range", rules::kExperiencePerLevel}, {"exp", 0}}},
            {"multipliers", nlohmann::json::array()},
            {"alltime_winnings", 0},
            {"star_count", 0}};
}

void LobbyCommands::writeDailyBonus(const Player& player, nlohmann::json& reply) {
    const std::int64_t today = context_.clock.now() / rules::kSecondsPerDay;
    if (player.dailyLastDay == today) {
        return;
    }
    // A waiting offer is reused before a new one is requested. The streak carries on only from
    // yesterday: with today 100 and a streak of 4, last day 99 passes 4 and last day 98 passes 0.
    auto offer = offers_.pendingDaily(player.id);
    if (!offer) {
        const bool continuesStreak = player.dailyLastDay == today - 1;
        offer = offers_.dailyOffer(player.id, continuesStreak ? player.dailyStreak : 0);
    }
    if (dailyPrize_) {
        offer->options = nlohmann::json::array();
        for (std::size_t slice = 0; slice < 12; ++slice) {
            offer->options.push_back(*dailyPrize_);
        }
        offers_.setOptions(offer->id, offer->options);
    }
    reply["daily_bonus"] = {{"minigame", offer->toJson()}};
}

void LobbyCommands::writeLimitedBonus(const Player& player, nlohmann::json& reply) {
    const std::int64_t now = context_.clock.now();
    std::int64_t until = player.limitedUntil;
    // Opening needs the old window over and the pause elapsed. With a window of 60 and a pause of
    // 100, for example, one opened at 1000 runs until 1060, and the next can open from 1160.
    if (until <= now && now >= player.limitedNextAt) {
        until = now + rules::kLimitedBonusWindowSeconds;
        context_.players.setField(player.id, "limited_until", until);
        context_.players.setField(player.id, "limited_next_at", until + rules::kLimitedBonusPauseSeconds);
    }
    if (until > now) {
        reply["bonus_limited"] = {{"seconds", until - now}};
    }
}

void LobbyCommands::writeBundleSale(const Player& player, nlohmann::json& reply) {
    // The cycle is counted from account creation, so each player has their own schedule. With a
    // cycle of 100 and a window of 30, for example, age 210 gives phase 10 and 20 seconds left.
    const std::int64_t phase = (context_.clock.now() - player.createdAt) % rules::kSaleCycleSeconds;
    if (phase >= rules::kSaleWindowSeconds) {
        return;
    }
    const StoreProduct& bundle = StoreCatalog::bundle();
    // The discount goes out as a whole percentage (40 means 40 % off).
    reply["bundle_package"] = {{"bundle_id", bundle.sku},
                               {"expiration", rules::kSaleWindowSeconds - phase},
                               {"contents", StoreCatalog::bundleContents()},
                               {"discount", StoreCatalog::kBundleDiscountPercent},
                               {"itc_dollar", bundle.price}};
}

}  // namespace devserver
