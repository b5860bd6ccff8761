#include "widgets/CoinFlyOut.h"

#include <algorithm>

#include "Assets.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "widgets/CoinTarget.h"

CoinFlyOut::CoinFlyOut(std::weak_ptr<CoinTarget> target, int coins)
    : target_(std::move(target)), coinCount_(coins) {
    setTouchable(false);
}

std::shared_ptr<CoinFlyOut> CoinFlyOut::create(std::weak_ptr<CoinTarget> target, std::int64_t credits,
                                               int maxCoins) {
    const auto coins = static_cast<int>(std::clamp<std::int64_t>(credits, 0, std::max(maxCoins, 0)));
    return std::make_shared<CoinFlyOut>(std::move(target), coins);
}

void CoinFlyOut::start(engine::Point from, std::function<void()> onFinished) {
    if (started_ || finished_) {
        return;
    }
    started_ = true;
    onFinished_ = std::move(onFinished);
    const auto target = target_.lock();
    if (!target || coinCount_ == 0 || parent() == nullptr) {
        complete();
        return;
    }
    const engine::Point start = globalToLocal(parent()->localToGlobal(from));
    const engine::Point landing = globalToLocal(target->getCoinLocation());
    const float scale = target->getCoinScale();
    for (int i = 0; i < coinCount_; ++i) {
        auto coin = engine::Image::create(Assets::GetTexture("icon_coin"));
        GameDisplayHelpers::SetPivotPointToCenter(*coin);
        coin->setPosition(start.x, start.y);
        coin->setTouchable(false);
        // Later coins beneath earlier ones, so the first to leave is on top.
        addChildAt(coin, 0);
        launch(coin, i, landing, scale);
    }
}

void CoinFlyOut::launch(const std::shared_ptr<engine::DisplayObject>& coin, int index, engine::Point landing,
                        float scale) {
    auto& juggler = GameServices::juggler();
    const double leaveAt = kStagger * index;
    juggler.tween(coin, kHopSeconds)
        .delay(leaveAt)
        .moveBy(static_cast<float>(GameHelpers::RandomBetween(-25, 25)),
                static_cast<float>(GameHelpers::RandomBetween(-35, -10)));
    juggler.tween(coin, kFlightSeconds, engine::Ease::quadIn)
        .delay(leaveAt + kHopSeconds)
        .moveTo(landing.x, landing.y)
        .scaleTo(scale)
        .onComplete(alive_.token(), [this, coin, index] { land(coin, index); });
}

void CoinFlyOut::land(const std::shared_ptr<engine::DisplayObject>& coin, int index) {
    coin->removeFromParent(true);
    ++landed_;
    if (const auto target = target_.lock()) {
        target->balanceUpTick();
    }
    if (index % 2 == 0) {
        GameDisplayHelpers::playCoinSound();
    }
    if (landed_ == coinCount_) {
        complete();
    }
}

void CoinFlyOut::finish() {
    if (finished_) {
        return;
    }
    alive_.invalidate();
    for (const auto& child : children()) {
        GameServices::juggler().removeTweens(child);
    }
    removeChildren(true);
    complete();
}

void CoinFlyOut::complete() {
    finished_ = true;
    const auto self = shared_from_this();  // the callback may let go of the flight
    if (const auto target = target_.lock()) {
        target->balanceRollUp();
    }
    if (auto onFinished = std::move(onFinished_)) {
        onFinished();
    }
}

void CoinFlyOut::destroy() {
    finished_ = true;
    onFinished_ = nullptr;
    alive_.invalidate();
    for (const auto& child : children()) {
        GameServices::juggler().removeTweens(child);
    }
    engine::Sprite::destroy();
}
