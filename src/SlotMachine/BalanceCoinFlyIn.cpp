/*
 * Turns groups of won credits into coin pictures that hop, wait, fly to the balance bar's icon and
 * are then removed. Each coin runs a sequence of its own that calls back into the bar, while one
 * delayed call, held in rollUp_, brings the bar to its final value. coins_ holds the coins still
 * on the layer, and the waiting flag in each decides whether a new spin may cut its wait short.
 * Starting a fly-in, ending it and destroying the object all pass through endAll, so two fly-ins
 * never overlap.
 */
#include "SlotMachine/BalanceCoinFlyIn.h"

#include <algorithm>

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

BalanceCoinFlyIn::BalanceCoinFlyIn(engine::DisplayObjectContainer& layer, engine::OwnerToken owner, Bar bar)
    : layer_(layer), owner_(std::move(owner)), bar_(std::move(bar)) {}

BalanceCoinFlyIn::~BalanceCoinFlyIn() {
    endAll();
}

// With no groups there is no sound and no coin, yet the roll-up still runs after 1.0 s, so the bar
// reaches its target either way.
void BalanceCoinFlyIn::flyCoinsIn(const std::vector<CoinGroup>& groups) {
    endAll();
    if (!groups.empty()) {
        SoundPlayer::playEffect("coin2");
    }
    // The roll-up waits for the longest sequence: the last coin of the largest group landing.
    double longestSequence = kHopSeconds + kWaitSeconds + kFlightSeconds;
    for (const CoinGroup& group : groups) {
        addGroup(group, longestSequence);
    }
    rollUp_ = GameServices::juggler().delayedCall(owner_, longestSequence, [this] {
        rollUp_.reset();
        bar_.balanceRollUp();
    });
}

void BalanceCoinFlyIn::addGroup(const CoinGroup& group, double& longestSequence) {
    // Clamping comes before the narrowing cast, so a huge win cannot overflow int: 100 credits
    // give 40 coins, 7 give 7, and zero or a negative amount gives none.
    const int count = static_cast<int>(std::clamp<std::int64_t>(group.amt, 0, kMaxCoinsPerGroup));
    const engine::Point start = layer_.globalToLocal(group.position);
    // Each coin goes beneath the ones before it, so the group's first coin is drawn on top.
    const int bottom = layer_.numChildren();
    for (int c = 0; c < count; ++c) {
        auto coin = std::make_shared<Coin>();
        coin->image = engine::Image::create(Assets::GetTexture("icon_coin"));
        GameDisplayHelpers::SetPivotPointToCenter(*coin->image);
        coin->image->setPosition(start.x, start.y);
        coin->image->setTouchable(false);
        layer_.addChildAt(coin->image, bottom);
        coins_.push_back(coin);
        startCoin(coin, start, c);
        longestSequence = std::max(
            longestSequence, kHopSeconds + kWaitSeconds + kFlightSeconds + (kStagger + kWaitStagger) * c);
    }
}

void BalanceCoinFlyIn::startCoin(const std::shared_ptr<Coin>& coin, engine::Point start, int index) {
    const double hopAt = kStagger * index;
    // Later coins start later and also wait longer, 0.05 s per index in total. Coin 3 hops at 0.06
    // s, starts its flight at 0.86, ticks the bar at 1.17 and is removed at 1.18.
    const double flightAt = hopAt + kHopSeconds + kWaitSeconds + kWaitStagger * index + kStepSeconds;
    const double landedAt = flightAt + kFlightSeconds + kStepSeconds;
    const engine::Point icon = bar_.iconPosition();
    // The coin owns its sequence, so callbacks holding the coin strongly would form a cycle and
    // keep both alive. A failed lock means the coin is already gone, and its step is skipped.
    const std::weak_ptr<Coin> weakCoin = coin;
    const bool withSound = index % 2 == 0;

    auto& sequence = *(coin->sequence = GameServices::juggler().timeline(owner_));
    // Scaling spans the hop and the wait and ends 0.01 s before the flight, so the coin flies at
    // the icon's size.
    sequence.tween(0.0, coin->image, flightAt - kStepSeconds).scaleTo(bar_.iconScale());
    sequence.tween(hopAt, coin->image, kHopSeconds)
        .moveTo(start.x + static_cast<float>(GameHelpers::RandomBetween(4, 24)),
                start.y + static_cast<float>(GameHelpers::RandomBetween(-10, 10)));
    sequence.call(flightAt, [weakCoin] {
        if (const auto c = weakCoin.lock()) {
            c->waiting = false;
        }
    });
    sequence.tween(flightAt, coin->image, kFlightSeconds).moveTo(icon.x, icon.y);
    sequence.call(landedAt, [this, weakCoin] {
        if (weakCoin.lock()) {
            bar_.balanceUpTick();
        }
    });
    sequence.call(landedAt + kStepSeconds, [this, weakCoin, withSound] {
        if (const auto c = weakCoin.lock()) {
            land(c, withSound);
        }
    });
}

void BalanceCoinFlyIn::land(const std::shared_ptr<Coin>& coin, bool withSound) {
    if (withSound) {
        GameDisplayHelpers::playCoinSound();
    }
    removeCoin(coin);
}

void BalanceCoinFlyIn::hurryWaitingCoins() {
    const engine::Point icon = bar_.iconPosition();
    bool anyWaiting = false;
    // Only coins still hopping or waiting are redirected; those in flight keep their sequence.
    // Stopping a sequence also drops its balanceUpTick, so a hurried coin adds nothing by itself
    // and the roll-up below accounts for it.
    for (const auto& coin : coins_) {
        if (!coin->waiting) {
            continue;
        }
        anyWaiting = true;
        coin->waiting = false;
        coin->sequence->stop();
        const std::weak_ptr<Coin> weakCoin = coin;
        GameServices::juggler()
            .tween(coin->image, kHurrySeconds)
            .moveTo(icon.x, icon.y)
            .scaleTo(bar_.iconScale())
            .onComplete(owner_, [this, weakCoin] {
                if (const auto c = weakCoin.lock()) {
                    removeCoin(c);
                }
            });
    }
    // With nothing waiting, the roll-up already scheduled stays in force.
    if (!anyWaiting) {
        return;
    }
    // The hurried coins bring the fly-in to its end: one sound, one roll-up, nothing left over.
    if (rollUp_) {
        rollUp_->cancel();
        rollUp_.reset();
    }
    rollUp_ = GameServices::juggler().delayedCall(owner_, kHurrySeconds, [this] {
        rollUp_.reset();
        GameDisplayHelpers::playCoinSound();
        bar_.balanceRollUp();
        endSequences();
    });
}

void BalanceCoinFlyIn::endAll() {
    if (rollUp_) {
        rollUp_->cancel();
        rollUp_.reset();
    }
    endSequences();
}

// A coin whose sequence ends mid-way would hang where it stopped, so it goes with it.
void BalanceCoinFlyIn::endSequences() {
    // The list is emptied before any picture is taken down, while the local copy keeps the coins
    // alive through the loop.
    const auto coins = std::move(coins_);
    coins_.clear();
    for (const auto& coin : coins) {
        coin->sequence->stop();
        // A hurried coin's tween was started directly on the juggler, outside its sequence, so
        // stopping the sequence would not end it.
        GameServices::juggler().removeTweens(coin->image);
        coin->image->removeFromParent(true);
    }
}

void BalanceCoinFlyIn::removeCoin(const std::shared_ptr<Coin>& coin) {
    // A coin no longer in the list has been taken down already, so a second removal does nothing.
    const auto found = std::find(coins_.begin(), coins_.end(), coin);
    if (found == coins_.end()) {
        return;
    }
    coin->sequence->stop();
    GameServices::juggler().removeTweens(coin->image);
    coin->image->removeFromParent(true);
    coins_.erase(found);
}

std::size_t BalanceCoinFlyIn::waitingCount() const {
    return static_cast<std::size_t>(
        std::count_if(coins_.begin(), coins_.end(), [](const auto& coin) { return coin->waiting; }));
}
