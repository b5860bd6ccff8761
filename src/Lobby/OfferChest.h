#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LimitedBonusInfo.h"
#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class Button;
class Image;
class MovieClip;
}  // namespace engine

// The animated treasure chest that offers the limited-time bundle sale ("Special Offer") or a
// limited-time credit bonus ("Special Bonus"), in the lobby and in play. Its owner places it and
// makes a new one when it wants one: a tap runs `onClick` and the chest destroys itself, and so
// does a chest whose offer has run out, after shrinking away. A destroyed chest is empty and stays
// in its parent until the owner removes it.
class SpecialChest : public engine::Sprite {
public:
    static constexpr double kSplashAt = 0.1;
    static constexpr double kTitlesAt = 0.9;
    static constexpr double kWiggleAt = 3.0;
    static constexpr double kExpiryCheckSeconds = 0.5;
    static constexpr double kShrinkSeconds = 0.5;
    static constexpr int kSplashItems = 50;
    static constexpr int kFlyingItems = 30;

    SpecialChest(std::function<void()> onClick, int repeatInterval = 7, bool forBonus = false,
                 std::optional<LimitedBonusInfo> limitedBonusInfo = std::nullopt);
    static std::shared_ptr<SpecialChest> create(
        std::function<void()> onClick, int repeatInterval = 7, bool forBonus = false,
        std::optional<LimitedBonusInfo> limitedBonusInfo = std::nullopt);

    // The steps of one animation cycle, run by the chest's own timers.
    void PlayOpenAnimation();
    void SplashCoins();
    void ShowTitle(const std::string& text, float landingY);
    void PlaceLid();

    // Asked at each tap: a refused tap leaves the chest as it is, so an offer that cannot be
    // taken up now stays offered.
    void setTapAllowed(std::function<bool()> allowed) { tapAllowed_ = std::move(allowed); }

    // A chest shown smaller than its pictures keeps its titles readable: they grow by this.
    void setTitleScale(float scale) { titleScale_ = scale; }

    bool isShrinking() const { return shrinking_; }
    bool isDestroyed() const { return destroyed_; }
    const std::shared_ptr<engine::MovieClip>& lid() const { return lid_; }
    const std::shared_ptr<engine::Image>& base() const { return base_; }
    const std::shared_ptr<engine::Button>& button() const { return button_; }

    void destroy() override;

private:
    void build();
    std::shared_ptr<engine::DisplayObject> makeSplashItem() const;
    void flyAway(const std::shared_ptr<engine::DisplayObject>& item);
    void checkExpiry();
    bool offerLasts() const;
    void shrinkAway();
    void onTapped();
    void bringToFront(const std::shared_ptr<engine::DisplayObject>& child);
    template <class Action>
    void later(double seconds, Action action);

    std::function<void()> onClick_;
    std::function<bool()> tapAllowed_;
    double repeatInterval_;
    bool forBonus_;
    std::optional<LimitedBonusInfo> limitedBonusInfo_;
    float titleScale_ = 1.0f;
    bool shrinking_ = false;
    bool destroyed_ = false;

    std::shared_ptr<engine::Button> button_;
    std::shared_ptr<engine::Image> base_;
    std::shared_ptr<engine::MovieClip> lid_;
    engine::Subscription tapped_;
    engine::Lifetime alive_;
};
