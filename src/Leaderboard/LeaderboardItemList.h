#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Leaderboard/LeaderboardEntryData.h"
#include "Leaderboard/LeaderboardMerge.h"
#include "Leaderboard/TournamentStanding.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class DelayedCall;
}  // namespace engine
class LeaderboardItem;

// The panel's window on the standings: the rows around the player in three layers (others, the
// player, passers), clipped to a band of seven row slots. Each server slice goes through the merge
// model; this class builds, counts, slides and removes the rows the model names. Built and
// destroyed by the panel.
class LeaderboardItemList : public engine::Sprite {
public:
    static constexpr int kVisibleSlots = 7;

    // `onPlayerEntry` is the panel's `updateRewardFromEntryData`, run at the end of every merge
    // that found the player's row.
    LeaderboardItemList(std::string playerId, std::function<void(const LeaderboardEntryData&)> onPlayerEntry);
    static std::shared_ptr<LeaderboardItemList> create(
        std::string playerId, std::function<void(const LeaderboardEntryData&)> onPlayerEntry) {
        return std::make_shared<LeaderboardItemList>(std::move(playerId), std::move(onPlayerEntry));
    }

    void processNewData();
    // Hands a spin's win to the player's row; false, starting nothing, when the player has no row.
    bool flyWinAmtIn(std::int64_t amount, double duration, int multiplierUsed, bool tourneyTimeUp = false);
    // The row at that 1-based place of the shown order, or none.
    LeaderboardItem* getLeaderboardItemAtRelativePosition(int place) const;
    TournamentStanding::RankCounts rankCounts{};
    std::vector<LeaderboardEntryData> entriesForUpdate;

    const LeaderboardMerge& merge() const { return merge_; }
    LeaderboardItem* itemFor(int key) const;
    LeaderboardItem* playerItem() const;
    bool isProcessing() const { return merge_.isProcessing(); }

    void destroy() override;

private:
    void build(const std::vector<int>& created);
    void applyUpdates(const std::vector<LeaderboardMerge::Updated>& updated);
    void setTierForItem(int key);
    void moveRows(const LeaderboardMerge::Reposition& moves);
    void slideLayer(const std::shared_ptr<engine::Sprite>& layer, float dx, double time);
    void cleanUp();
    engine::Sprite& layerFor(LeaderboardMerge::Layer layer) const;

    LeaderboardMerge merge_;
    std::function<void(const LeaderboardEntryData&)> onPlayerEntry_;
    std::map<int, std::shared_ptr<LeaderboardItem>> items_;
    std::shared_ptr<engine::Sprite> entryLayer_;
    std::shared_ptr<engine::Sprite> entryLayerPlayer_;
    std::shared_ptr<engine::Sprite> entryLayerPasser_;
    std::shared_ptr<engine::DelayedCall> cleanUpCall_;
    bool destroyed_ = false;
};
