/*
 * Ranks a tournament's players and simulated rivals together without storing a merged order.
 * Players are held twice, in a hash map from id to tokens and in an order-statistics tree sorted
 * best first, and setTokens changes both so that they agree. Rivals keep only their final
 * winnings, so each ranking call scales them to the share of the run and counts them in with the
 * players. On equal tokens a player stands ahead of a rival, and both rankOf and placesBetween
 * depend on that.
 */
#include "game/TournamentField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace devserver {

TournamentField::TournamentField(std::vector<Rival> rivals,
                                 const std::vector<std::pair<std::int64_t, std::int64_t>>& entries)
    : rivals_(std::move(rivals)) {
    for (const auto& [playerId, tokens] : entries) {
        setTokens(playerId, tokens);
    }
}

void TournamentField::setTokens(std::int64_t playerId, std::int64_t tokens) {
    const auto [held, added] = tokens_.try_emplace(playerId, tokens);
    if (!added) {
        // The tree key contains the tokens, so the old key has to go while the map still holds the
        // old amount; otherwise the player would stand in the tree twice.
        order_.erase(Key{held->second, playerId});
        held->second = tokens;
    }
    order_.insert(Key{tokens, playerId});
}

std::optional<std::int64_t> TournamentField::tokensOf(std::int64_t playerId) const {
    const auto held = tokens_.find(playerId);
    if (held == tokens_.end()) {
        return std::nullopt;
    }
    return held->second;
}

std::int64_t TournamentField::size() const {
    return static_cast<std::int64_t>(rivals_.size() + order_.size());
}

std::vector<TournamentField::Place> TournamentField::rivalsAt(double share) const {
    std::vector<Place> places;
    places.reserve(rivals_.size());
    for (std::size_t position = 0; position < rivals_.size(); ++position) {
        const double tokens = std::floor(static_cast<double>(rivals_[position].finalTokens) * share);
        // The last value is the position in rivals_, as rival() expects, not the rival's own
        // index; the rank is left for placesBetween to fill in.
        places.push_back({0, static_cast<std::int64_t>(tokens), 0, static_cast<int>(position)});
    }
    // Rivals on equal winnings keep the order they were drawn in.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& left, const Place& right) { return left.tokens > right.tokens; });
    return places;
}

std::int64_t TournamentField::playersWithAtLeast(std::int64_t tokens) const {
    // Pairing the tokens with the smallest id puts the key behind every player on that amount.
    // With keys (700, 3), (500, 9) and (500, 2), asking for 500 counts 3.
    return static_cast<std::int64_t>(
        order_.order_of_key(Key{tokens, std::numeric_limits<std::int64_t>::min()}));
}

std::int64_t TournamentField::rivalsAbove(const std::vector<Place>& rivals, std::int64_t tokens) const {
    return std::count_if(rivals.begin(), rivals.end(),
                         [tokens](const Place& rival) { return rival.tokens > tokens; });
}

std::int64_t TournamentField::rankOf(std::int64_t playerId, double share) const {
    const auto tokens = tokensOf(playerId);
    if (!tokens) {
        return 0;
    }
    const auto playersAhead = static_cast<std::int64_t>(order_.order_of_key(Key{*tokens, playerId}));
    return playersAhead + rivalsAbove(rivalsAt(share), *tokens) + 1;
}

std::vector<TournamentField::Place> TournamentField::placesBetween(std::int64_t first, std::int64_t last,
                                                                   double share) const {
    std::vector<Place> places;
    if (first > last) {
        return places;
    }
    std::vector<Place> rivals = rivalsAt(share);
    for (std::size_t i = 0; i < rivals.size(); ++i) {
        Place& rival = rivals[i];
        // Here i is the number of rivals ahead. With one player on 500 and rivals on 500 and 300,
        // the rivals get ranks 2 and 3 and the player gets 1.
        rival.rank = static_cast<std::int64_t>(i) + playersWithAtLeast(rival.tokens) + 1;
        if (rival.rank >= first && rival.rank <= last) {
            places.push_back(rival);
        }
    }
    // A player's rank is their place among the players plus the rivals above them, so only the
    // players from (first - every rival) to last can land in the range.
    const auto rivalCount = static_cast<std::int64_t>(rivals.size());
    // For first = 10 and 4 rivals this starts at index 5, whose rank is 10 if all the rivals are
    // above that player.
    const auto from = std::max<std::int64_t>(0, first - 1 - rivalCount);
    const auto to = std::min<std::int64_t>(static_cast<std::int64_t>(order_.size()), last);
    auto player = order_.find_by_order(static_cast<std::size_t>(from));
    for (auto index = from; index < to; ++index, ++player) {
        const auto [tokens, playerId] = *player;
        const std::int64_t rank = index + rivalsAbove(rivals, tokens) + 1;
        if (rank >= first && rank <= last) {
            places.push_back({rank, tokens, playerId, 0});
        }
    }
    std::sort(places.begin(), places.end(),
              [](const Place& left, const Place& right) { return left.rank < right.rank; });
    return places;
}

}  // namespace devserver
