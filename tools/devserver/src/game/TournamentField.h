#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace devserver {

// One tournament's field held in order in memory: its simulated rivals and its real players by
// winnings, so a player's rank and the rows around it cost a few tree steps however many play.
// Tournaments owns one per tournament and keeps it equal to the stored winnings.
class TournamentField {
public:
    struct Rival {
        int index = 0;
        std::string name;
        std::int64_t finalTokens = 0;
    };
    // One place in the standings; `playerId` is 0 for a rival, and `rival` then says which.
    struct Place {
        std::int64_t rank = 0;
        std::int64_t tokens = 0;
        std::int64_t playerId = 0;
        int rival = 0;
    };

    TournamentField(std::vector<Rival> rivals,
                    const std::vector<std::pair<std::int64_t, std::int64_t>>& entries);

    void setTokens(std::int64_t playerId, std::int64_t tokens);
    std::optional<std::int64_t> tokensOf(std::int64_t playerId) const;
    // Rivals and players together.
    std::int64_t size() const;
    const Rival& rival(int position) const { return rivals_[static_cast<std::size_t>(position)]; }

    // The player's 1-based place with the rivals counted as far as `share` (0 to 1) of the run has
    // gone; 0 when the player is not in the field.
    std::int64_t rankOf(std::int64_t playerId, double share) const;
    // The places from rank `first` to rank `last`, best first.
    std::vector<Place> placesBetween(std::int64_t first, std::int64_t last, double share) const;

private:
    // Best first: more winnings, then the newer account. The key is (winnings, player id).
    using Key = std::pair<std::int64_t, std::int64_t>;
    using OrderedPlayers =
        __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::greater<Key>, __gnu_pbds::rb_tree_tag,
                         __gnu_pbds::tree_order_statistics_node_update>;

    // The rivals' places among themselves at `share`, best first, with their winnings then.
    std::vector<Place> rivalsAt(double share) const;
    // Real players ahead of a rival with these winnings: a player is ahead on equal winnings.
    std::int64_t playersWithAtLeast(std::int64_t tokens) const;
    std::int64_t rivalsAbove(const std::vector<Place>& rivals, std::int64_t tokens) const;

    std::vector<Rival> rivals_;
    OrderedPlayers order_;
    std::unordered_map<std::int64_t, std::int64_t> tokens_;
};

}  // namespace devserver
