/*
 * Builds the prize options of a minigame, stores them as a row and tells whether a reported result
 * could have come from them. Spin offers scale their credits with the bet, daily offers with the
 * streak, and both go through one insert that gives the offer its id. A result is parsed strictly
 * from text into a tally; writing that tally to the row ends a daily offer's wait. The write makes
 * no check of its own, so a check against the options has to come before it.
 */
#include "game/MinigameOffers.h"

#include <vector>

namespace devserver {

namespace {

// The order ties names to tally fields: index 0 is credits and index k + 1 is powerups[k].
// Parsing, writing and adding all rely on it.
constexpr const char* kRewardKeys[5] = {"CREDITS", "MULTIPLIER_X2", "MULTIPLIER_X3", "MULTIPLIER_X4",
                                        "MULTIPLIER_X5"};

// Both index the twelve daily slices, so they must stay below 12 and differ from each other.
constexpr std::size_t kDailyWhammySlice = 3;
constexpr std::size_t kDailyPowerupSlice = 8;
constexpr std::int64_t kDailyPowerupAmount = 3;

nlohmann::json option(const char* type, std::int64_t amount) {
    return {{"type", type}, {"amount", amount}};
}

// Adds one option to a tally; false for a type that no tally counts.
bool addOption(MinigameTally& tally, const nlohmann::json& item) {
    const std::string type = item.value("type", "");
    const std::int64_t amount = item.value("amount", std::int64_t{0});
    if (type == kRewardKeys[0]) {
        tally.credits += amount;
        return true;
    }
    for (std::size_t kind = 0; kind < 4; ++kind) {
        if (type == kRewardKeys[kind + 1]) {
            tally.powerups[kind] += amount;
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<MinigameTally> MinigameTally::parse(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // is refused below. Requiring five entries and then finding all five names leaves no room for
    // an unknown key.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object() || document.size() != 5) {
        return std::nullopt;
    }
    MinigameTally tally;
    for (std::size_t key = 0; key < 5; ++key) {
        const auto found = document.find(kRewardKeys[key]);
        if (found == document.end() || !found->is_number_integer() || found->get<std::int64_t>() < 0) {
            return std::nullopt;
        }
        (key == 0 ? tally.credits : tally.powerups[key - 1]) = found->get<std::int64_t>();
    }
    return tally;
}

nlohmann::json MinigameTally::toJson() const {
    nlohmann::json object = {{kRewardKeys[0], credits}};
    for (std::size_t kind = 0; kind < 4; ++kind) {
        object[kRewardKeys[kind + 1]] = powerups[kind];
    }
    return object;
}

nlohmann::json MinigameOffer::toJson() const {
    return {{"id", id}, {"type", type}, {"multiplier", multiplier}, {"options", options}};
}

MinigameOffer MinigameOffers::offerForSpin(std::int64_t playerId, int machineId, int type, int multiplier,
                                           std::int64_t totalBet) {
    auto& random = context_.random;
    nlohmann::json options = nlohmann::json::array();
    const auto credits = [&](std::int64_t low, std::int64_t high) {
        return option(kRewardKeys[0], random.between(low, high) * totalBet);
    };
    switch (type) {
        case kChest:
            options = {credits(2, 4), credits(5, 8), credits(10, 15), credits(20, 30),
                       option("MULTIPLIER_X2", 1)};
            break;
        case kMatch:
            options = {credits(1, 3), credits(4, 6), credits(8, 12), option("MULTIPLIER_X2", 1),
                       option("MULTIPLIER_X3", 1)};
            break;
        case kWheel:
            for (int slice = 0; slice < 11; ++slice) {
                // The ranges widen from slice to slice: slice 0 draws from 1 to 2 bets, slice 10
                // from 11 to 22. The powerup pushed after the loop is the twelfth slice.
                options.push_back(credits(1 + slice, 2 + slice * 2));
            }
            options.push_back(option("MULTIPLIER_X4", 1));
            break;
        default:
            options = {credits(2, 5), credits(6, 10), credits(12, 20), option("MULTIPLIER_X5", 1)};
            break;
    }
    return store(playerId, machineId, type, multiplier, std::move(options), false);
}

MinigameOffer MinigameOffers::dailyOffer(std::int64_t playerId, std::int64_t streak) {
    // Grows from 1 at streak 0 to 7 at streak 6, and stays at 7 for longer streaks.
    const std::int64_t dayFactor = std::min<std::int64_t>(streak, 6) + 1;
    nlohmann::json options = nlohmann::json::array();
    for (int slice = 0; slice < 12; ++slice) {
        // As 5 and 12 share no factor, slice * 5 % 12 hits each of 0 to 11 once, which scatters
        // the amounts instead of sorting them. At factor 1, slice 1 gives 5 and so 350 credits,
        // slice 2 gives 10 and so 600.
        options.push_back(option(kRewardKeys[0], (100 + 50 * ((slice * 5) % 12)) * dayFactor));
    }
    // A slice worth nothing and a powerup slice, so every kind of prize can come up.
    options[kDailyWhammySlice] = option(kRewardKeys[0], 0);
    options[kDailyPowerupSlice] = option(kRewardKeys[1], kDailyPowerupAmount);
    return store(playerId, 0, kWheel, 1, std::move(options), true);
}

MinigameOffer MinigameOffers::store(std::int64_t playerId, int machineId, int type, int multiplier,
                                    nlohmann::json options, bool daily) {
    // The id has to be read right after this insert, before another one replaces it. The options
    // are dumped here, ahead of the move below that empties them.
    context_.database.run(
        "INSERT INTO minigames (player_id, machine_id, type, multiplier, options, daily, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        playerId, machineId, type, multiplier, options.dump(), daily ? 1 : 0, context_.clock.now());
    MinigameOffer offer;
    offer.id = context_.database.lastInsertId();
    offer.playerId = playerId;
    offer.machineId = machineId;
    offer.type = type;
    offer.multiplier = multiplier;
    offer.options = std::move(options);
    offer.daily = daily;
    return offer;
}

namespace {

// readOffer takes these by position, so a change of order here needs the same change there.
constexpr const char* kOfferColumns = "id, player_id, type, multiplier, options, daily, rewards, machine_id";

MinigameOffer readOffer(const Statement& row) {
    MinigameOffer offer;
    offer.id = row.integer(0);
    offer.playerId = row.integer(1);
    offer.type = static_cast<int>(row.integer(2));
    offer.multiplier = static_cast<int>(row.integer(3));
    // Unreadable options become a discarded value instead of an exception, and fits turns that
    // down as no array.
    offer.options = nlohmann::json::parse(row.text(4), nullptr, false);
    offer.daily = row.integer(5) != 0;
    if (!row.isNull(6)) {
        offer.submitted = MinigameTally::parse(row.text(6));
    }
    offer.machineId = row.integer(7);
    return offer;
}

}  // namespace

std::optional<MinigameOffer> MinigameOffers::pendingDaily(std::int64_t playerId) {
    Statement query(context_.database,
                    std::string("SELECT ") + kOfferColumns +
                        " FROM minigames WHERE player_id = ? AND daily = 1 AND rewards IS NULL "
                        "ORDER BY id DESC LIMIT 1");
    query.bind(1, playerId);
    if (!query.step()) {
        return std::nullopt;
    }
    return readOffer(query);
}

std::optional<MinigameOffer> MinigameOffers::find(std::int64_t offerId, std::int64_t playerId) {
    Statement query(context_.database, std::string("SELECT ") + kOfferColumns +
                                           " FROM minigames WHERE id = ? AND player_id = ?");
    query.bind(1, offerId).bind(2, playerId);
    if (!query.step()) {
        return std::nullopt;
    }
    return readOffer(query);
}

void MinigameOffers::markSubmitted(std::int64_t offerId, const MinigameTally& tally) {
    // Once rewards is filled, pendingDaily passes over the row. A second call replaces the earlier
    // tally.
    context_.database.run("UPDATE minigames SET rewards = ? WHERE id = ?", tally.toJson().dump(), offerId);
}

void MinigameOffers::setOptions(std::int64_t offerId, const nlohmann::json& options) {
    context_.database.run("UPDATE minigames SET options = ? WHERE id = ?", options.dump(), offerId);
}

bool MinigameOffers::fits(int type, const nlohmann::json& options, const MinigameTally& tally) {
    // The cap bounds the search at 65,535 subsets and keeps the shift by the option count in
    // range.
    if (!options.is_array() || options.size() > 16) {
        return false;
    }
    if (tally == MinigameTally{}) {
        return true;  // every game can end with nothing won
    }
    const bool singlePick = type == kChest || type == kWheel;
    const std::size_t count = options.size();
    // Each bit of subset stands for one option, so 5 (binary 101) takes options 0 and 2. The empty
    // set was settled above, hence the start at 1.
    for (std::uint32_t subset = 1; subset < (1u << count); ++subset) {
        // Clearing the lowest set bit leaves zero only if a single option is chosen: 4 & 3 is 0
        // and is tried, 6 & 5 is 4 and is skipped.
        if (singlePick && (subset & (subset - 1)) != 0) {
            continue;
        }
        MinigameTally sum;
        for (std::size_t i = 0; i < count; ++i) {
            if ((subset & (1u << i)) != 0) {
                addOption(sum, options[i]);
            }
        }
        // Credits and powerups must match exactly: from 200 credits, 500 credits and one x2, a
        // match game accepts 700 credits with one x2, but not 600.
        if (sum == tally) {
            return true;
        }
    }
    return false;
}

}  // namespace devserver
