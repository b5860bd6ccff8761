/*
 * Pays out credits, powerups and medals for timed bonuses, the rate reward, tournaments and
 * minigames. A handler checks the player record it was given, writes the payment through the
 * player store, then reads the player again, because the record it holds dates from before the
 * payment. Minigame and daily spin results share one path: checkedOffer validates the submission
 * and tells whether it was paid before, and submitMinigameResults pays only when it was not. The
 * stored marks, such as the next bonus time, the rate flag and the submitted tally, are what keep
 * a repeated command from paying again.
 */
#include "commands/BonusCommands.h"

#include "game/GameRules.h"
#include "protocol/ApiError.h"

namespace devserver {

void BonusCommands::registerWith(CommandTable& table) {
    table.add("COLLECT_CREDIT_BONUS",
              [this](const CommandRequest&, const Player* p) { return collectCreditBonus(*p); });
    table.add("COLLECT_CREDIT_BONUS_LIMITED",
              [this](const CommandRequest&, const Player* p) { return collectLimitedBonus(*p); });
    table.add("SUBMIT_RATE_REWARD",
              [this](const CommandRequest&, const Player* p) { return collectRateReward(*p); });
    table.add("COLLECT_TOURNAMENT_REWARD",
              [this](const CommandRequest& r, const Player* p) { return collectTournamentReward(r, *p); });
    table.add("SUBMIT_MINIGAME_RESULTS", [this](const CommandRequest& r, const Player* p) {
        return submitMinigameResults(r, *p, false);
    });
    table.add("SUBMIT_DAILY_SPIN_RESULTS", [this](const CommandRequest& r, const Player* p) {
        return submitMinigameResults(r, *p, true);
    });
}

// Coming too early is not an error: the reply then carries credits_given false, amount 0 and the
// current balances.
nlohmann::json BonusCommands::collectCreditBonus(const Player& player) {
    const std::int64_t now = context_.clock.now();
    std::int64_t amount = 0;
    if (now >= player.nextBonusAt) {
        amount = rules::kCreditBonusBase +
                 rules::kCreditBonusPerLevel * LevelProgress::fromExperience(player.experience).level;
        context_.players.addCredits(player.id, amount);
        // The next time counts from now, not from when the bonus fell due, so a long absence earns
        // one bonus and not several.
        context_.players.setField(player.id, "next_bonus_at", now + rules::kCreditBonusIntervalSeconds);
    }
    const Player after = *context_.players.find(player.id);
    nlohmann::json reply = {{"credits_given", amount > 0},
                            {"credit_amount", amount},
                            {"alltime_winnings", after.alltimeWinnings}};
    parts_.writeBalances(after, reply);
    return reply;
}

// The offer is open only while limitedUntil lies after the present second. Setting it to 0 closes
// it, so the next call gets amount 0 and the unchanged balance.
nlohmann::json BonusCommands::collectLimitedBonus(const Player& player) {
    const bool open = player.limitedUntil > context_.clock.now();
    if (open) {
        context_.players.addCredits(player.id, rules::kLimitedBonusCredits);
        context_.players.setField(player.id, "limited_until", 0);
    }
    return {{"credits_given", open},
            {"credit_amount", open ? rules::kLimitedBonusCredits : 0},
            {"credit_balance", context_.players.find(player.id)->credits}};
}

nlohmann::json BonusCommands::collectRateReward(const Player& player) {
    if (!player.rateRewarded) {
        context_.players.addCredits(player.id, rules::kRateRewardCredits);
        context_.players.setField(player.id, "rate_rewarded", 1);
    }
    // credits_given relies on `player` still holding the flag from before setField, while the
    // balance has to be read afresh.
    return {{"credits_given", !player.rateRewarded},
            {"credit_balance", context_.players.find(player.id)->credits}};
}

// The tournament store settles the claim first; credits and medal are booked from the prize it
// returns, so neither is taken from the request.
nlohmann::json BonusCommands::collectTournamentReward(const CommandRequest& request, const Player& player) {
    const auto prize = context_.tournaments.collect(player.id, request.requireInteger("tournament_id"),
                                                    context_.clock.now());
    context_.players.addCredits(player.id, prize.credits);
    context_.players.addMedal(player.id, prize.tier);
    const Player after = *context_.players.find(player.id);
    nlohmann::json reply = {
        {"credit_balance", after.credits}, {"credit_amount", prize.credits}, {"tier", prize.tier}};
    parts_.writeMedals(after, reply);
    return reply;
}

// Hands back three things: the offer, the parsed tally, and in alreadyPaid whether this is a
// repeat of a submission already accepted. Anything else that does not match throws before the
// caller has paid.
MinigameOffer BonusCommands::checkedOffer(const CommandRequest& request, const Player& player, bool daily,
                                          MinigameTally& tally, bool& alreadyPaid) {
    const auto offer = offers_.find(request.requireInteger("minigame_id"), player.id);
    // The daily flag must match too, so a spin's minigame cannot be handed in as a daily spin or
    // the other way round.
    if (!offer || offer->daily != daily) {
        throw ApiError(ErrorCode::General, "no such minigame for this player");
    }
    // A spin's minigame is played on the machine that offered it; a client that sends another
    // machine (or none) has lost track of where its player is.
    if (!daily && request.requireInteger("machine_id") != offer->machineId) {
        throw ApiError(ErrorCode::General, "the minigame was offered by another machine");
    }
    const auto parsed = MinigameTally::parse(request.text("rewards"));
    if (!parsed) {
        throw ApiError(ErrorCode::General, "rewards must be an object of five non-negative counts");
    }
    tally = *parsed;
    if (offer->submitted) {
        // A client retries a submission whose reply it lost; the same tally gets the same answer.
        if (*offer->submitted != tally) {
            throw ApiError(ErrorCode::General, "the minigame's results were already submitted");
        }
        alreadyPaid = true;
        return *offer;
    }
    // Only a first submission gets this far; a repeat was already settled by comparing it with the
    // stored tally.
    if (!MinigameOffers::fits(offer->type, offer->options, tally)) {
        throw ApiError(ErrorCode::General, "the rewards do not fit the minigame's offer");
    }
    alreadyPaid = false;
    return *offer;
}

nlohmann::json BonusCommands::submitMinigameResults(const CommandRequest& request, const Player& player,
                                                    bool daily) {
    MinigameTally tally;
    bool alreadyPaid = false;
    const MinigameOffer offer = checkedOffer(request, player, daily, tally, alreadyPaid);
    if (!alreadyPaid) {
        // The offer's multiplier raises what is paid; the tally carries the plain amounts won.
        const std::int64_t factor = std::max(1, offer.multiplier);
        context_.players.addCredits(player.id, tally.credits * factor);
        // The tally indexes the four kinds from 0, the player store numbers them from 1.
        for (int kind = 0; kind < 4; ++kind) {
            context_.players.addPowerups(player.id, kind + 1,
                                         tally.powerups[static_cast<std::size_t>(kind)] * factor);
        }
        // Stores the plain tally, not the multiplied amounts, because checkedOffer compares it
        // with what the client sends again.
        offers_.markSubmitted(offer.id, tally);
        if (daily) {
            // Whole days since the clock's zero, so the streak follows calendar days of that clock
            // and not 24-hour gaps. With today 100, a last day of 99 turns a streak of 4 into 5,
            // while a last day of 98 starts again at 1.
            const std::int64_t today = context_.clock.now() / rules::kSecondsPerDay;
            const std::int64_t streak = player.dailyLastDay == today - 1 ? player.dailyStreak + 1 : 1;
            context_.players.setField(player.id, "daily_last_day", today);
            context_.players.setField(player.id, "daily_streak", streak);
            // The day bonus and the friend bonus come on top of the wheel's prize.
            const std::int64_t paidFriends =
                std::min<std::int64_t>(friendsPlaying(player), rules::kFriendMax);
            // Uses the new streak, since player.dailyStreak still holds the old one. Friends
            // beyond kFriendMax add nothing.
            context_.players.addCredits(player.id,
                                        rules::dailyDayBonus(streak) + rules::kCoinsPerFriend * paidFriends);
        }
    }
    // Reached by a repeat as well, which gets its reply from the present record without another
    // payment.
    const Player after = *context_.players.find(player.id);
    nlohmann::json reply = {{"success", true},
                            {"credit_balance", after.credits},
                            {"multipliers", context_.players.powerupList(player.id)}};
    if (daily) {
        reply["daily_bonus"] = dailyFigures(after);
    }
    return reply;
}

// Counts the friends in the graph who have an account here, with one store lookup for each. The
// count is not capped; the payment applies the limit itself.
std::int64_t BonusCommands::friendsPlaying(const Player& player) {
    std::int64_t count = 0;
    for (const auto& person : SocialGraph::friendsOf(player.fbuid)) {
        count += context_.players.findBySocialId(person.id) ? 1 : 0;
    }
    return count;
}

nlohmann::json BonusCommands::dailyFigures(const Player& player) {
    // The client shows the wheel's prize, the day bonus and the friend bonus apart and adds them
    // up: each figure names only its own credits.
    const std::int64_t friendCount = friendsPlaying(player);
    // Expects the player as read after the payment, so dailyStreak already includes today: at
    // streak 5, coins_today is the bonus for day 5 and coins_tomorrow that for day 6. friend_count
    // may exceed friend_max, and both are sent so that the client can apply the cap.
    return {{"coins_today", rules::dailyDayBonus(player.dailyStreak)},
            {"coins_tomorrow", rules::dailyDayBonus(player.dailyStreak + 1)},
            {"coins_per_friend", rules::kCoinsPerFriend},
            {"friend_count", friendCount},
            {"day_count", player.dailyStreak},
            {"friend_max", rules::kFriendMax}};
}

}  // namespace devserver
