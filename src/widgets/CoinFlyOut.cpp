/*
 * Turns a credit amount into a capped number of coins and schedules each coin's whole trip on the
 * shared juggler at once. Each coin gets its own scatter, growth, flight and landing call, and a
 * separate call ends the burst. Landings reach the bar through a shared Hold rather than through
 * the fly-out, which lets them run after it is gone; releasing empties that Hold and invalidates
 * the token of the pending calls.
 */
#include "widgets/CoinFlyOut.h"

#include <algorithm>
#include <vector>

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "SoundPlayer.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Image.h"
#include "widgets/CoinTarget.h"

CoinFlyOut::CoinFlyOut(std::weak_ptr<CoinTarget> bar, CoinFlyOutSettings settings)
    : settings_(std::move(settings)), hold_(std::make_shared<Hold>(Hold{std::move(bar)})) {}

CoinFlyOut::~CoinFlyOut() {
    release();
}

// Clamps in 64 bits before narrowing, so a huge amount cannot wrap. With a cap of 50, 120 credits
// give 50 coins and 7 give 7; a negative amount or cap gives 0.
int CoinFlyOut::coinCount(std::int64_t amount, int cap) {
    return static_cast<int>(std::clamp<std::int64_t>(amount, 0, std::max(cap, 0)));
}

double CoinFlyOut::endSeconds(int coins, double scatterSeconds) {
    const int last = std::max(coins - 1, 0);
    return kLagPerCoin * last + scatterSeconds + kPause + kPausePerCoin * last + kFlightSeconds;
}

void CoinFlyOut::fly(engine::DisplayObjectContainer& layer, std::int64_t amount,
                     std::function<void()> afterEnd) {
    const int coins = coinCount(amount, settings_.cap);
    const auto bar = hold_->bar.lock();
    // The target is fixed here for the whole burst, converted into the layer's own coordinates.
    // Without a bar the coins fly back to the origin at scale 1.
    const engine::Point target = bar ? layer.globalToLocal(bar->getCoinLocation()) : settings_.origin;
    const float scale = bar ? bar->getCoinScale() : 1.0f;
    if (settings_.startSounds) {
        SoundPlayer::playEffect("positive_chime_long");
        SoundPlayer::playEffect("coin2");
    }
    std::vector<std::shared_ptr<engine::DisplayObject>> placed;
    placed.reserve(static_cast<std::size_t>(coins));
    for (int i = 0; i < coins; ++i) {
        auto coin = makeCoin();
        const engine::Point appear = settings_.origin + settings_.appearOffset;
        coin->setPosition(appear.x, appear.y);
        coin->setScale(scale);
        coin->setTouchable(false);
        // Every coin joins the layer immediately and rests at the appear point until its delayed
        // tweens begin.
        layer.addChild(coin);
        launch(coin, i, target, scale);
        placed.push_back(std::move(coin));
    }
    if (settings_.restack) {
        // Raised from the last to the first, so the first to leave ends on top.
        std::for_each(placed.rbegin(), placed.rend(), [&layer](const auto& coin) { layer.addChild(coin); });
    }
    scheduleEnd(coins, std::move(afterEnd));
}

std::shared_ptr<engine::DisplayObject> CoinFlyOut::makeCoin() const {
    if (settings_.picture) {
        return settings_.picture();
    }
    auto coin = engine::Image::create(Assets::GetTexture("icon_coin"));
    GameDisplayHelpers::SetPivotPointToCenter(*coin);
    return coin;
}

void CoinFlyOut::launch(const std::shared_ptr<engine::DisplayObject>& coin, int index, engine::Point target,
                        float scale) {
    auto& juggler = GameServices::juggler();
    engine::Point scatterPoint = settings_.origin;
    if (settings_.scatter) {
        // The horizontal offset is drawn first, so a seeded run places the coins the same way.
        const int dx = GameHelpers::RandomBetween(static_cast<int>(-settings_.scatter->x),
                                                  static_cast<int>(settings_.scatter->x));
        const int dy = GameHelpers::RandomBetween(static_cast<int>(-settings_.scatter->y),
                                                  static_cast<int>(settings_.scatter->y));
        scatterPoint = scatterPoint + engine::Point{static_cast<float>(dx), static_cast<float>(dy)};
    }
    // Both delays grow with the index, so departures lie 0.025 s apart. With a scatter of 0.01,
    // coin 10 starts moving at 0.05 s and leaves at 0.05 + 0.01 + 0.5 + 0.2 = 0.76 s.
    const double appearAt = kLagPerCoin * index;
    const double leaveAt = appearAt + settings_.scatterSeconds + kPause + kPausePerCoin * index;
    juggler.tween(coin, settings_.scatterSeconds).delay(appearAt).moveTo(scatterPoint.x, scatterPoint.y);
    // Growth takes 0.2 s and the pause alone 0.5 s, so this scaling is over before the flight
    // tween scales the coin to its final size.
    juggler.tween(coin, kGrowthSeconds, engine::Ease::quartOut).delay(appearAt).scaleTo(settings_.peakScale);
    juggler.tween(coin, kFlightSeconds).delay(leaveAt).moveTo(target.x, target.y).scaleTo(scale);
    // The landing call holds the coin, so it outlives a screen that goes meanwhile.
    juggler.delayedCall(coin, leaveAt + kFlightSeconds + kLandingStep,
                        [coin, index, hold = hold_] { land(coin, index, *hold); });
}

// Static, with everything passed in, because the fly-out may no longer exist. An emptied Hold
// skips the tick, but the coin is still removed.
void CoinFlyOut::land(const std::shared_ptr<engine::DisplayObject>& coin, int index, const Hold& hold) {
    coin->removeFromParent(true);
    if (const auto bar = hold.bar.lock()) {
        bar->balanceUpTick();
    }
    // Only even indexes sound, starting with the first coin: 50 coins make 25 sounds.
    if (index % 2 == 0) {
        GameDisplayHelpers::playCoinSound();
    }
}

void CoinFlyOut::scheduleEnd(int coins, std::function<void()> afterEnd) {
    const double at = endSeconds(coins, settings_.scatterSeconds);
    auto& juggler = GameServices::juggler();
    switch (settings_.endAction) {
        case CoinFlyOutSettings::EndAction::rollUpBar: {
            // Copies the bar's weak pointer instead of sharing the Hold, so a later release does
            // not stop this roll-up. Being weak, the copy does not keep the bar alive either.
            std::weak_ptr<CoinTarget> bar = hold_->bar;
            juggler.delayedCall(bar, at, [bar] {
                if (const auto held = bar.lock()) {
                    held->balanceRollUp();
                }
            });
            break;
        }
        case CoinFlyOutSettings::EndAction::rollUpWhileHeld:
            juggler.delayedCall(pending_.token(), at, [hold = hold_] {
                if (const auto bar = hold->bar.lock()) {
                    bar->balanceRollUp();
                }
            });
            break;
        case CoinFlyOutSettings::EndAction::none:
            break;
    }
    // Tied to the fly-out's token whatever the end action is, so releasing drops this callback
    // even where the bar's own roll-up goes on.
    if (afterEnd) {
        juggler.delayedCall(pending_.token(), at, std::move(afterEnd));
    }
}

void CoinFlyOut::release() {
    // Empties the Hold that landings in flight share, so they see the change at once. It is never
    // refilled: a later flight from this object finds no bar.
    hold_->bar.reset();
    pending_.invalidate();
}
