/*
 * Merges each server slice into the shown rows and works out their order and positions. Order
 * follows tokens first and rank second, so stale, gap and passer rows are given token values that
 * sort them where they belong. `merge` opens a round by setting `isProcessing_`; `cleanUp` closes
 * it, or `merge` itself when the player has no row. Rows are passed around by key, because adding,
 * sorting and erasing move them within `rows_`.
 */
#include "Leaderboard/LeaderboardMerge.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ranges>

namespace {

// `dummy` picks from these by index. Keep exactly `kHandleCount` names: with fewer, the remaining
// entries would be null pointers.
const std::array<const char*, LeaderboardMerge::kHandleCount> kHandles = {
    "tovaro",  "gremlo61", "luckyspin38", "qrv7714", "daisy903", "marlowe258",
    "hbrt519", "ziv8271",  "seven384",    "Tam7",    "ollie 48", "for 6072"};

// More tokens first; at equal tokens the smaller rank.
bool ranksBefore(const LeaderboardEntryData& a, const LeaderboardEntryData& b) {
    if (a.leaderboardTokens != b.leaderboardTokens) {
        return a.leaderboardTokens > b.leaderboardTokens;
    }
    return a.leaderboardRank < b.leaderboardRank;
}

}  // namespace

LeaderboardMerge::LeaderboardMerge(std::string playerId, std::function<int(int, int)> randomBetween)
    : playerId_(std::move(playerId)), randomBetween_(std::move(randomBetween)) {}

double LeaderboardMerge::animationTimeFor(std::size_t rowCount) {
    constexpr std::size_t kRowsInBaseTime = 13;
    if (rowCount <= kRowsInBaseTime) {
        return BASE_ANIMATION_TIME;
    }
    return BASE_ANIMATION_TIME + static_cast<double>(rowCount - kRowsInBaseTime) / 30.0;
}

bool LeaderboardMerge::isPlayer(const Row& row) const {
    return !row.data.isDummy && row.data.playerId.has_value() && *row.data.playerId == playerId_;
}

// The pointer holds only until `rows_` next grows, is sorted or loses a row; keep the key for
// longer use.
const LeaderboardMerge::Row* LeaderboardMerge::row(int key) const {
    const auto found = std::ranges::find(rows_, key, &Row::key);
    return found == rows_.end() ? nullptr : &*found;
}

// The key must belong to a present row, as the result of the search is dereferenced unchecked.
LeaderboardMerge::Row& LeaderboardMerge::rowRef(int key) {
    return *std::ranges::find(rows_, key, &Row::key);
}

const LeaderboardMerge::Row* LeaderboardMerge::rowAtRelativePosition(int place) const {
    const auto found = std::ranges::find(rows_, place, &Row::relativePosition);
    // Rows not yet placed carry position 0, so a search for 0 could find one; places below 1 are
    // therefore refused.
    return place < 1 || found == rows_.end() ? nullptr : &*found;
}

const LeaderboardMerge::Row* LeaderboardMerge::playerRow() const {
    const auto found = std::ranges::find_if(rows_, [this](const Row& r) { return isPlayer(r); });
    return found == rows_.end() ? nullptr : &*found;
}

// Keys count up and are not reused after a removal, so a key the display still holds cannot come
// to mean another row. The target equals the start, so the row rests until it is repositioned.
int LeaderboardMerge::addRow(LeaderboardEntryData data, float y, Layer layer) {
    Row added{.key = nextKey_++, .data = std::move(data), .y = y, .targetY = y, .layer = layer};
    // A new row has not moved yet: 0 would count it as dropped from the top.
    added.previousRank = added.data.leaderboardRank;
    // Keeps `setStaleTokens` from treating a row that has just come from the reply as one the
    // reply left out.
    added.data.hasBeenUpdated = true;
    if (isPlayer(added)) {
        added.layer = Layer::Player;
    }
    rows_.push_back(std::move(added));
    return rows_.back().key;
}

LeaderboardEntryData LeaderboardMerge::dummy(int rank, std::int64_t tokens) {
    // The clamp keeps the index inside the table even if the supplied function strays from its
    // range.
    const int drawn = std::clamp(randomBetween_(0, static_cast<int>(kHandleCount) - 1), 0,
                                 static_cast<int>(kHandleCount) - 1);
    return LeaderboardEntryData::simulated(rank, tokens, kHandles[static_cast<std::size_t>(drawn)]);
}

// Must run before the reply is taken in, which overwrites ranks and adds rows. Keeps keys, not
// pointers, since `rows_` may reallocate in between. With no rows both keys stay empty, and
// without a player the rank stays 0.
LeaderboardMerge::Noted LeaderboardMerge::noteBeforeMerge() const {
    Noted noted;
    if (const Row* player = playerRow()) {
        noted.playerRank = player->data.leaderboardRank;
    }
    for (const Row& r : rows_) {
        if (!noted.topKey || r.data.leaderboardRank < row(*noted.topKey)->data.leaderboardRank) {
            noted.topKey = r.key;
        }
        if (!noted.bottomKey || r.data.leaderboardRank > row(*noted.bottomKey)->data.leaderboardRank) {
            noted.bottomKey = r.key;
        }
    }
    return noted;
}

std::optional<LeaderboardMerge::Outcome> LeaderboardMerge::merge(
    const std::vector<LeaderboardEntryData>& reply) {
    if (isProcessing_) {
        // Only the mark is kept, not the reply. When `cleanUp` reports `takePending`, the caller
        // has to pass the data again.
        isWaitingToProcess_ = true;
        return std::nullopt;
    }
    isProcessing_ = true;
    const Noted noted = noteBeforeMerge();
    // Cleared before the reply is taken in, so that afterwards a false `hasBeenUpdated` means this
    // reply did not name the row.
    for (Row& r : rows_) {
        r.data.hasBeenUpdated = false;
        r.isStale = false;
    }
    std::vector<LeaderboardEntryData> sorted = reply;
    std::ranges::stable_sort(sorted, ranksBefore);
    Outcome out;
    std::vector<int> above;
    std::vector<int> below;
    takeReply(std::move(sorted), noted, above, below, out);
    // An empty reply has no least or most tokens to compare with, so the rows keep their values.
    if (!reply.empty()) {
        setStaleTokens(reply);
    }
    // Without the player's row nothing slides or is cleaned up, so simulated rows would stay.
    const bool simulates = playerRow() != nullptr;
    if (!above.empty()) {
        placeAbove(noted, above, simulates, out);
    }
    if (!below.empty()) {
        placeBelow(noted, below, simulates, out);
    }
    out.passedBy = simulates ? addPassers(out) : 0;
    lastPassedBy_ = out.passedBy;
    if (const Row* player = playerRow()) {
        out.player = player->data;
    } else {
        isProcessing_ = false;  // no player: nothing to sort, slide or clean up
    }
    return out;
}

// Walks the sorted reply from worst to best, so `above` and `below` are both filled worst first.
// `placeAbove` and `placeBelow` rely on this: `above.front()` and `below.back()` are the new rows
// nearest to the old ones.
void LeaderboardMerge::takeReply(std::vector<LeaderboardEntryData> sorted, const Noted& noted,
                                 std::vector<int>& above, std::vector<int>& below, Outcome& out) {
    for (auto element = sorted.rbegin(); element != sorted.rend(); ++element) {
        // Rows added earlier in this loop are searched too, so an id that comes twice in a reply
        // updates the first row and does not make a second.
        const auto shown = std::ranges::find_if(rows_, [&](const Row& r) {
            return !r.data.isDummy && r.data.playerId.has_value() && r.data.playerId == element->playerId;
        });
        if (shown != rows_.end()) {
            // Records the old rank and tokens for the display before they are overwritten below.
            out.updated.push_back({shown->key, shown->data.leaderboardRank, shown->data.leaderboardTokens});
            shown->previousRank = shown->data.leaderboardRank;
            // A smaller number is a better rank: going from 12 to 9 counts as an increase.
            shown->rankIncreasedOnLastUpdate = shown->previousRank > element->leaderboardRank;
            shown->rankDecreasedOnLastUpdate = shown->previousRank < element->leaderboardRank;
            shown->data.leaderboardRank = element->leaderboardRank;
            shown->data.leaderboardTokens = element->leaderboardTokens;
            shown->data.hasBeenUpdated = true;
            continue;
        }
        // Compared with the player's rank from before the merge. Without a player that rank is 0,
        // so new rows with positive ranks go below.
        const bool isBelow = element->leaderboardRank > noted.playerRank;
        // The y given here is provisional; `placeAbove` or `placeBelow` sets the real starting
        // place.
        const int key = addRow(std::move(*element), ENTRY_Y_OFFSET, Layer::Entry);
        (isBelow ? below : above).push_back(key);
    }
}

// Moves rows the reply left out to one end of the order while keeping their old ranks. For a reply
// holding 200 to 900 tokens, a stale row with 150 gets 0 and sorts last, and one with 500 gets 910
// and sorts first.
void LeaderboardMerge::setStaleTokens(const std::vector<LeaderboardEntryData>& reply) {
    const auto [least, most] =
        std::ranges::minmax(reply | std::views::transform(&LeaderboardEntryData::leaderboardTokens));
    // Below every row of the reply: at 0 a stale row would tie with a player who has won nothing
    // yet, and its old, better rank would put it above them.
    const std::int64_t bottom = least > 0 ? 0 : least - 1;
    for (Row& r : rows_) {
        if (!r.data.hasBeenUpdated) {
            r.data.leaderboardTokens = r.data.leaderboardTokens <= least ? bottom : most + 10;
            r.isStale = true;
        }
    }
}

// Ranks of stale rows do not count, being out of date, nor do those of simulated rows.
bool LeaderboardMerge::rankHeldByUpdatedRow(int rank) const {
    return std::ranges::any_of(rows_, [rank](const Row& r) {
        return !r.data.isDummy && r.data.hasBeenUpdated && r.data.leaderboardRank == rank;
    });
}

// Stacks the new rows upwards from the old top row, with simulated rows for the ranks between. If
// the old top is rank 50 with 1000 tokens and the nearest new row rank 46 with 1400, the gap is 3
// and the step 400 / 4 = 100. Ranks 49, 48 and 47 get 1100, 1200 and 1300 tokens and stand 27, 54
// and 81 above the base; the new row stands 108 above it.
void LeaderboardMerge::placeAbove(const Noted& noted, const std::vector<int>& above, bool withGapRows,
                                  Outcome& out) {
    const float base = noted.topKey ? row(*noted.topKey)->y : ENTRY_Y_OFFSET;
    const int playerRank = playerRow() != nullptr ? playerRow()->data.leaderboardRank : 0;
    int k = 0;
    if (noted.topKey && withGapRows) {
        const LeaderboardEntryData top = row(*noted.topKey)->data;
        // A reference into `rows_`: do not use it once the loop below has called `addRow`, which
        // may reallocate the vector.
        const LeaderboardEntryData& first = row(above.front())->data;
        const int gap = top.leaderboardRank - first.leaderboardRank - 1;
        const int count = std::min(gap, MAX_DUMMIES_SIMULATED);
        if (count > 0) {
            // Taking at least 1 keeps the step from going negative. The division can still give 0,
            // as with a difference of 3 over 4 steps; the gap rows then tie on tokens and sort by
            // rank.
            const std::int64_t step =
                std::max<std::int64_t>(first.leaderboardTokens - top.leaderboardTokens, 1) / (count + 1);
            int rank = top.leaderboardRank - 1;
            std::int64_t tokens = top.leaderboardTokens;
            for (int i = 0; i < count; ++i, --rank) {
                tokens += step;
                // Counts up even when the rank is skipped below, which leaves an empty slot at the
                // start. `reposition` closes it, since targets follow from places alone.
                ++k;
                LeaderboardEntryData gapRow = dummy(rank, tokens);
                if (rank != playerRank && !rankHeldByUpdatedRow(rank)) {
                    out.created.push_back(
                        addRow(std::move(gapRow), base - ITEM_HEIGHT * static_cast<float>(k), Layer::Entry));
                }
            }
        }
    }
    for (const int key : above) {
        ++k;
        rowRef(key).y = rowRef(key).targetY = base - ITEM_HEIGHT * static_cast<float>(k);
        out.created.push_back(key);
    }
}

// Mirrors `placeAbove` downwards. With the old bottom at rank 20 and 500 tokens and the nearest
// new row at rank 23 and 200, the gap is 2 and the step 300 / 3 = 100. Ranks 21 and 22 get 400 and
// 300 tokens.
void LeaderboardMerge::placeBelow(const Noted& noted, const std::vector<int>& below, bool withGapRows,
                                  Outcome& out) {
    const float base = noted.bottomKey ? row(*noted.bottomKey)->y : ENTRY_Y_OFFSET;
    const int playerRank = playerRow() != nullptr ? playerRow()->data.leaderboardRank : 0;
    int k = 0;
    if (noted.bottomKey && withGapRows) {
        const LeaderboardEntryData bottom = row(*noted.bottomKey)->data;
        const LeaderboardEntryData& last = row(below.back())->data;
        const int gap = last.leaderboardRank - bottom.leaderboardRank - 1;
        const int count = std::min(gap, MAX_DUMMIES_SIMULATED);
        if (count > 0) {
            const std::int64_t step =
                std::max<std::int64_t>(bottom.leaderboardTokens - last.leaderboardTokens, 1) / (count + 1);
            int rank = bottom.leaderboardRank + 1;
            std::int64_t tokens = bottom.leaderboardTokens;
            for (int i = 0; i < count; ++i, ++rank) {
                tokens -= step;
                ++k;
                LeaderboardEntryData gapRow = dummy(rank, tokens);
                if (rank != playerRank && !rankHeldByUpdatedRow(rank)) {
                    out.created.push_back(
                        addRow(std::move(gapRow), base + ITEM_HEIGHT * static_cast<float>(k), Layer::Entry));
                }
            }
        }
    }
    // Walked backwards because `below` is filled worst first, while the best new row belongs
    // nearest to the old bottom.
    for (auto key = below.rbegin(); key != below.rend(); ++key) {
        ++k;
        rowRef(*key).y = rowRef(*key).targetY = base + ITEM_HEIGHT * static_cast<float>(k);
        out.created.push_back(*key);
    }
}

// When at least seven real rows in the reply have lost rank, adds simulated rows that appear to
// overtake them. Their number is the smallest drop, within the limits below. With a smallest drop
// of 5 and a top rank of 30, ranks 25 to 29 are added.
int LeaderboardMerge::addPassers(Outcome& out) {
    constexpr int kDropsBeforePassers = 7;
    int dropped = 0;
    int smallestDrop = 0;
    for (const Row& r : rows_) {
        if (!r.data.isDummy && r.data.hasBeenUpdated && r.data.leaderboardRank > r.previousRank) {
            const int drop = r.data.leaderboardRank - r.previousRank;
            smallestDrop = dropped == 0 ? drop : std::min(smallestDrop, drop);
            ++dropped;
        }
    }
    if (dropped < kDropsBeforePassers) {
        return 0;
    }
    const int topRank =
        std::ranges::min(rows_, {}, [](const Row& r) { return r.data.leaderboardRank; }).data.leaderboardRank;
    // Passers stand above the best shown rank, and no rank comes before 1.
    const int count = std::min({smallestDrop, MAX_DUMMIES_SIMULATED, topRank - 1});
    if (count <= 0) {
        return 0;
    }
    // The maximum covers stale rows as well, so passers sort ahead of everything shown. The 5
    // tokens per step keep them in rank order among themselves.
    const std::int64_t topTokens =
        std::ranges::max(rows_, {}, [](const Row& r) { return r.data.leaderboardTokens; })
            .data.leaderboardTokens +
        500;
    for (int j = count; j >= 1; --j) {
        // Found anew for each passer, so each starts one row below the last and the group rises
        // from under the list.
        const float lowest = std::ranges::max(rows_, {}, &Row::y).y;
        out.created.push_back(
            addRow(dummy(topRank - j, topTokens + 5 * j), lowest + ITEM_HEIGHT, Layer::Passer));
    }
    return count;
}

void LeaderboardMerge::sortRows() {
    std::ranges::stable_sort(rows_, [](const Row& a, const Row& b) {
        if (a.data.leaderboardTokens != b.data.leaderboardTokens ||
            a.data.leaderboardRank != b.data.leaderboardRank) {
            return ranksBefore(a.data, b.data);
        }
        return a.y > b.y;  // the lower one on screen goes first
    });
}

LeaderboardMerge::Reposition LeaderboardMerge::reposition() {
    sortRows();
    int playerPlace = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].relativePosition = static_cast<int>(i) + 1;
        if (isPlayer(rows_[i])) {
            playerPlace = rows_[i].relativePosition;
        }
    }
    // From place 4 on, the shift holds the player at y 0 with three rows above: at place 10 it is
    // -27 * 6 = -162, and 270 - 108 - 162 = 0. At places 1 to 3 nothing shifts and the player
    // stands higher, at -54 for place 2. Without a player the place is 0 and the shift too.
    const float shift = playerPlace <= MAX_ENTRY_COUNT_ABOVE_USER + 1
                            ? 0.0f
                            : -ITEM_HEIGHT * static_cast<float>(playerPlace - MAX_ENTRY_COUNT_ABOVE_USER - 1);
    for (Row& r : rows_) {
        r.targetY = ITEM_HEIGHT * static_cast<float>(r.relativePosition) + ENTRY_Y_OFFSET + shift;
    }
    Reposition moves{.time = animationTimeFor(rows_.size())};
    if (const Row* player = playerRow()) {
        moves.playerMovedUp = player->rankIncreasedOnLastUpdate;
        moves.playerMovedDown = player->rankDecreasedOnLastUpdate;
        // Uses the passer count stored by the last `merge`, so `merge` has to come first.
        moves.othersSlide = moves.playerMovedDown && lastPassedBy_ > 0;
    }
    return moves;
}

void LeaderboardMerge::settle() {
    for (Row& r : rows_) {
        r.y = r.targetY;
    }
}

// Settles the rows, then removes those far from the player, the simulated ones and the misplaced
// stale ones. The player's place and rank are copied first, because `erase_if` moves rows while it
// runs; inside it the pointer is only compared with null.
LeaderboardMerge::CleanUpResult LeaderboardMerge::cleanUp() {
    settle();
    CleanUpResult result;
    const Row* player = playerRow();
    const int playerPlace = player != nullptr ? player->relativePosition : 0;
    // Widens the window when fewer than three rows stand above the player, so that it still
    // reaches seven rows: place 10 keeps 7 to 13, while places 1 and 2 both keep 1 to 7.
    const int halfWidth =
        MAX_ENTRY_COUNT_ABOVE_USER + std::max(0, MAX_ENTRY_COUNT_ABOVE_USER + 1 - playerPlace);
    const int playerRank = player != nullptr ? player->data.leaderboardRank : 0;
    bool closeUp = false;
    std::erase_if(rows_, [&](const Row& r) {
        const bool outside =
            player != nullptr && !isPlayer(r) && std::abs(r.relativePosition - playerPlace) > halfWidth;
        // A row the reply left out still shows its old rank; on the wrong side of the player
        // (the player fell to the end of the field, where the slice has no rows below) it would
        // read as nonsense.
        const bool misplaced = player != nullptr && r.isStale &&
                               (r.relativePosition > playerPlace) != (r.data.leaderboardRank > playerRank);
        // For example, a player who fell to rank 500 may have a stale row of rank 480 sorted after
        // them. Its place is behind the player's but its rank is ahead, so it goes.
        if (outside || r.data.isDummy || misplaced) {
            // Rows outside the window leave no hole in it; any other removal does, and the rest
            // must close up.
            closeUp = closeUp || !outside;
            result.removed.push_back(r.key);
            return true;
        }
        return false;
    });
    // Sets new targets only. The caller animates to them and calls `cleanUp` again, which settles
    // the rows there.
    if (closeUp) {
        result.again = reposition();
    }
    isProcessing_ = false;
    // Read before the mark is cleared, so a waiting update is reported once.
    result.takePending = isWaitingToProcess_;
    isWaitingToProcess_ = false;
    return result;
}
