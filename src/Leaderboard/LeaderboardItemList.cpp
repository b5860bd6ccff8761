/*
 * Turns the rounds of the merge model into moving rows on screen. processNewData hands over
 * entriesForUpdate, updates the known rows, builds the new ones and lets moveRows slide them to
 * their targets; a delayed cleanUp then removes the rows that dropped out and may start another
 * move or take up waiting data. Model and rows are linked by the row key, with items_ holding the
 * row for each key. rankCounts and entriesForUpdate are filled from outside and must be set before
 * processNewData, as tiers are worked out from the counts during the round.
 */
#include "Leaderboard/LeaderboardItemList.h"

#include "GameHelpers.h"
#include "Leaderboard/LeaderboardItem.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/runtime/Log.h"

namespace {

// Sideways offsets of a layer: a climbing player swings out to the left, a falling one to the
// right.
constexpr float kPlayerSlideUp = -10.0f;
constexpr float kPlayerSlideDown = 7.0f;
constexpr float kPlayerGrowScale = 1.05f;
// Wide enough for any window: the band clips only from above and below.
constexpr float kBandHalfWidth = 10000.0f;

}  // namespace

LeaderboardItemList::LeaderboardItemList(std::string playerId,
                                         std::function<void(const LeaderboardEntryData&)> onPlayerEntry)
    : merge_(std::move(playerId), [](int min, int max) { return GameHelpers::RandomBetween(min, max); }),
      onPlayerEntry_(std::move(onPlayerEntry)),
      entryLayer_(engine::Sprite::create()),
      entryLayerPlayer_(engine::Sprite::create()),
      entryLayerPasser_(engine::Sprite::create()) {
    // Later children lie on top, so the player's row covers the others and passers cover the
    // player.
    addChild(entryLayer_);
    addChild(entryLayerPlayer_);
    addChild(entryLayerPasser_);
    setClipRect(engine::Rectangle{-kBandHalfWidth, LeaderboardMerge::ENTRY_Y_OFFSET, 2 * kBandHalfWidth,
                                  LeaderboardMerge::ITEM_HEIGHT * kVisibleSlots});
}

engine::Sprite& LeaderboardItemList::layerFor(LeaderboardMerge::Layer layer) const {
    switch (layer) {
        case LeaderboardMerge::Layer::Player:
            return *entryLayerPlayer_;
        case LeaderboardMerge::Layer::Passer:
            return *entryLayerPasser_;
        default:
            return *entryLayer_;
    }
}

// Gives null for a key without a built row; callers check for it. The pointer is borrowed from
// items_ and ends with the row's removal in cleanUp or destroy.
LeaderboardItem* LeaderboardItemList::itemFor(int key) const {
    const auto found = items_.find(key);
    return found == items_.end() ? nullptr : found->second.get();
}

LeaderboardItem* LeaderboardItemList::playerItem() const {
    const auto* row = merge_.playerRow();
    return row != nullptr ? itemFor(row->key) : nullptr;
}

// The order matters. Updates run before the reposition because the cheer needs the old places, and
// new rows are built before moveRows because it moves just those it finds in items_.
void LeaderboardItemList::processNewData() {
    if (destroyed_) {
        return;
    }
    const auto outcome = merge_.merge(entriesForUpdate);
    if (!outcome) {
        return;  // taken up after the running round's clean-up
    }
    // A second reposition may still be sliding: the new round takes the rows where they stand.
    if (cleanUpCall_) {
        // The clean-up of the earlier move would otherwise fire in the middle of this round.
        // moveRows sets a new one.
        cleanUpCall_->cancel();
    }
    applyUpdates(outcome->updated);
    build(outcome->created);
    // Without the player's row there is nothing to centre on: updated and new rows stay where they
    // are, and neither the reward callback nor a move follows.
    if (!outcome->player) {
        return;
    }
    if (onPlayerEntry_) {
        onPlayerEntry_(*outcome->player);
    }
    moveRows(merge_.reposition());
}

LeaderboardItem* LeaderboardItemList::getLeaderboardItemAtRelativePosition(int place) const {
    const auto* row = merge_.rowAtRelativePosition(place);
    return row != nullptr ? itemFor(row->key) : nullptr;
}

bool LeaderboardItemList::flyWinAmtIn(std::int64_t amount, double duration, int multiplierUsed,
                                      bool tourneyTimeUp) {
    auto* player = playerItem();
    if (player == nullptr) {
        return false;
    }
    player->flyWinAmtIn(amount, duration, multiplierUsed, tourneyTimeUp);
    return true;
}

void LeaderboardItemList::applyUpdates(const std::vector<LeaderboardMerge::Updated>& updated) {
    for (const auto& change : updated) {
        auto* item = itemFor(change.key);
        if (item == nullptr) {
            continue;
        }
        const auto& row = *merge_.row(change.key);
        item->updateWithPlayerData(change.oldRank, change.oldTokens, row.data);
        // Must come before the cheer, so that the row knows both the tier it left and the one it
        // reached.
        setTierForItem(change.key);
        if (row.layer == LeaderboardMerge::Layer::Player && row.rankIncreasedOnLastUpdate) {
            // The places are still those before this update: the row above is the one passed.
            const auto* passed = merge_.rowAtRelativePosition(row.relativePosition - 1);
            engine::Log::debug("LeaderboardItemList", "the player moved up from #" +
                                                          std::to_string(change.oldRank) + " to #" +
                                                          std::to_string(row.data.leaderboardRank));
            // A better rank is a smaller number, so the old one comes first: from #12 to #8 gives
            // 4 places. With no row above, the cheer gets no name.
            item->showMovingUp(change.oldRank - row.data.leaderboardRank,
                               passed != nullptr ? passed->data.playerName : std::nullopt);
        }
    }
}

void LeaderboardItemList::build(const std::vector<int>& created) {
    for (const int key : created) {
        const auto* row = merge_.row(key);
        auto item = row->data.isDummy ? LeaderboardItem::initWithDummyData(row->data.leaderboardRank,
                                                                           row->data.leaderboardTokens,
                                                                           row->data.playerName.value_or(""))
                                      : LeaderboardItem::initWithPlayerData(
                                            row->data, row->layer == LeaderboardMerge::Layer::Player);
        // The row starts at the model's current y; moveRows later slides it from there to its
        // target.
        item->setY(row->y);
        layerFor(row->layer).addChild(item);
        // Stored before the tier is set, because setTierForItem looks the row up by its key.
        items_[key] = item;
        setTierForItem(key);
    }
}

void LeaderboardItemList::setTierForItem(int key) {
    if (auto* item = itemFor(key)) {
        const int rank = merge_.row(key)->data.leaderboardRank;
        item->setCurrentTier(TournamentStanding::tierForRank(rankCounts, rank),
                             TournamentStanding::spotsToNextTier(rankCounts, rank));
    }
}

void LeaderboardItemList::moveRows(const LeaderboardMerge::Reposition& moves) {
    auto& juggler = GameServices::juggler();
    for (const auto& row : merge_.rows()) {
        const auto found = items_.find(row.key);
        // Rows already at their target get no tween.
        if (found != items_.end() && found->second->y() != row.targetY) {
            juggler.tween(found->second, moves.time).yTo(row.targetY);
        }
    }
    if (moves.playerMovedUp) {
        if (const auto found = items_.find(merge_.playerRow()->key); found != items_.end()) {
            const std::weak_ptr<LeaderboardItem> player = found->second;
            // Growing and shrinking take half the move each: with a move of 1 second the row
            // reaches 1.05 at 0.5 and is back to normal size as it arrives.
            juggler.tween(found->second, moves.time / 2)
                .scaleTo(kPlayerGrowScale)
                .onComplete(player, [player, time = moves.time] {
                    GameServices::juggler().tween(player.lock(), time / 2).scaleTo(1.0f);
                });
        }
        slideLayer(entryLayerPlayer_, kPlayerSlideUp, moves.time);
    } else if (moves.playerMovedDown) {
        slideLayer(entryLayerPlayer_, kPlayerSlideDown, moves.time);
        if (moves.othersSlide) {
            slideLayer(entryLayer_, kPlayerSlideDown, moves.time);
        }
    }
    // Scheduled even when no row had to move, since the clean-up is what ends the round in the
    // model.
    cleanUpCall_ = juggler.delayedCall(weak_from_this(), moves.time, [this] { cleanUp(); });
}

// Swings the whole layer sideways and back while its rows slide vertically, which together bend
// their path. The old tweens are removed and x is set to 0 first, so a swing cut short neither
// pulls against the new one nor leaves the layer off centre.
void LeaderboardItemList::slideLayer(const std::shared_ptr<engine::Sprite>& layer, float dx, double time) {
    auto& juggler = GameServices::juggler();
    juggler.removeTweens(layer);
    layer->setX(0);
    const std::weak_ptr<engine::Sprite> moving = layer;
    juggler.tween(layer, time / 2).xTo(dx).onComplete(moving, [moving, time] {
        GameServices::juggler().tween(moving.lock(), time / 2).xTo(0);
    });
}

void LeaderboardItemList::cleanUp() {
    const auto result = merge_.cleanUp();
    for (const int key : result.removed) {
        if (const auto found = items_.find(key); found != items_.end()) {
            // The row is destroyed before it leaves the map, as the map's pointer is what reaches
            // it here.
            found->second->destroy();
            items_.erase(found);
        }
    }
    // A further move schedules its own clean-up. If waiting data is taken up as well,
    // processNewData cancels that clean-up and starts from the rows' present positions.
    if (result.again) {
        moveRows(*result.again);
    }
    if (result.takePending) {
        processNewData();
    }
}

void LeaderboardItemList::destroy() {
    // Set first, so that a late processNewData returns at once instead of building rows in a list
    // that is being taken down.
    destroyed_ = true;
    if (cleanUpCall_) {
        cleanUpCall_->cancel();
    }
    for (auto& [key, item] : items_) {
        item->destroy();
    }
    items_.clear();
    entriesForUpdate.clear();
    onPlayerEntry_ = nullptr;
    Sprite::destroy();
}
