#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Leaderboard/LeaderboardEntryData.h"

// The leaderboard list's bookkeeping without display: which rows it holds, where each stands and
// where it is going, and how each server slice changes that. The list (`LeaderboardItemList`)
// owns one, mirrors every row it names by key with a `LeaderboardItem`, and runs its timings.
//
// A round is: `merge` (the slice in; new, updated, stale, gap and passer rows out), then, when the
// player has a row, `reposition` and, one animation time later, `cleanUp`, which may ask for a
// second reposition and clean-up. An update arriving mid-round is kept as one pending update.
class LeaderboardMerge {
public:
    static constexpr float ITEM_HEIGHT = 27.0f;
    static constexpr float ENTRY_Y_OFFSET = -108.0f;
    static constexpr double BASE_ANIMATION_TIME = 1.0;
    static constexpr int MAX_DUMMIES_SIMULATED = 40;
    static constexpr int MAX_ENTRY_COUNT_ABOVE_USER = 3;
    static constexpr std::size_t kHandleCount = 12;

    enum class Layer { Entry, Player, Passer };

    struct Row {
        int key = 0;
        LeaderboardEntryData data;
        float y = 0;  // where the row stands now (its top edge)
        float targetY = 0;
        int previousRank = 0;
        bool rankIncreasedOnLastUpdate = false;  // a better (smaller) rank
        bool rankDecreasedOnLastUpdate = false;
        int relativePosition = 0;  // 1-based place in the shown order; 0 until first placed
        Layer layer = Layer::Entry;
        bool isStale = false;  // the latest reply, which named rows, left this one out
    };

    struct Updated {
        int key;
        int oldRank;
        std::int64_t oldTokens;
    };

    struct Reposition {
        double time = 0;
        bool playerMovedUp = false;
        bool playerMovedDown = false;
        bool othersSlide = false;  // seven or more shown rows dropped: the others' layer slides too
    };

    struct Outcome {
        std::vector<int> created;  // new rows, gap rows and passer rows, in the order placed
        std::vector<Updated> updated;
        std::optional<LeaderboardEntryData> player;  // the player's data, when the player has a row
        int passedBy = 0;
    };

    struct CleanUpResult {
        std::vector<int> removed;
        std::optional<Reposition> again;  // simulated rows went: the rest close up
        bool takePending = false;         // the round is over and an update waits
    };

    // `randomBetween` draws the handles of simulated rows (both ends included).
    LeaderboardMerge(std::string playerId, std::function<int(int, int)> randomBetween);

    // Nothing, and a pending mark, while a round runs.
    std::optional<Outcome> merge(const std::vector<LeaderboardEntryData>& reply);
    // Places, targets and the animation time; the caller moves the rows and calls `cleanUp` after it.
    Reposition reposition();
    CleanUpResult cleanUp();
    // The display moved the rows onto their targets.
    void settle();

    const std::vector<Row>& rows() const { return rows_; }
    const Row* row(int key) const;
    const Row* rowAtRelativePosition(int place) const;
    const Row* playerRow() const;
    bool isProcessing() const { return isProcessing_; }
    bool isWaitingToProcess() const { return isWaitingToProcess_; }
    static double animationTimeFor(std::size_t rowCount);

private:
    struct Noted {
        int playerRank = 0;
        std::optional<int> topKey;
        std::optional<int> bottomKey;
    };

    Noted noteBeforeMerge() const;
    void takeReply(std::vector<LeaderboardEntryData> sorted, const Noted& noted, std::vector<int>& above,
                   std::vector<int>& below, Outcome& out);
    void setStaleTokens(const std::vector<LeaderboardEntryData>& reply);
    void placeAbove(const Noted& noted, const std::vector<int>& above, bool withGapRows, Outcome& out);
    void placeBelow(const Noted& noted, const std::vector<int>& below, bool withGapRows, Outcome& out);
    int addPassers(Outcome& out);
    bool rankHeldByUpdatedRow(int rank) const;
    bool isPlayer(const Row& row) const;
    int addRow(LeaderboardEntryData data, float y, Layer layer);
    LeaderboardEntryData dummy(int rank, std::int64_t tokens);
    Row& rowRef(int key);
    void sortRows();

    std::string playerId_;
    std::function<int(int, int)> randomBetween_;
    std::vector<Row> rows_;
    int nextKey_ = 1;
    bool isProcessing_ = false;
    bool isWaitingToProcess_ = false;
    int lastPassedBy_ = 0;
};
