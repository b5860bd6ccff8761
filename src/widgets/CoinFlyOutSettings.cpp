/*
 * Fills in one settings value per granting screen. Most presets start from a shared helper that
 * sets origin and scatter, then override what differs; whatever they leave alone keeps the
 * struct's defaults.
 */
#include "widgets/CoinFlyOutSettings.h"

namespace {

constexpr int kDailyCap = 80;
constexpr double kDailyScatterSeconds = 0.1;

CoinFlyOutSettings burst(engine::Point origin, engine::Point scatter) {
    CoinFlyOutSettings settings;
    settings.origin = origin;
    settings.scatter = scatter;
    return settings;
}

}  // namespace

CoinFlyOutSettings CoinFlyOutSettings::collectCredits() {
    auto settings = burst({0, -10}, {40, 20});
    settings.startSounds = true;
    return settings;
}

// Derived from the collect preset, so changes to its origin, scatter or sounds carry over here.
CoinFlyOutSettings CoinFlyOutSettings::tournamentPrize() {
    auto settings = collectCredits();
    settings.restack = false;
    settings.endAction = EndAction::rollUpBar;
    return settings;
}

CoinFlyOutSettings CoinFlyOutSettings::purchase() {
    return burst({-80, -10}, {40, 20});
}

CoinFlyOutSettings CoinFlyOutSettings::bundle(engine::Point creditsItem) {
    return burst(creditsItem, {25, 20});
}

CoinFlyOutSettings CoinFlyOutSettings::gift(engine::Point rowPoint) {
    return burst(rowPoint, {10, 10});
}

CoinFlyOutSettings CoinFlyOutSettings::dailyWheelPrize(engine::Point origin) {
    auto settings = burst(origin, {30, 30});
    // Coins start 85 to the right of the origin, then spread to within 30 of it.
    settings.appearOffset = {85, 0};
    settings.cap = kDailyCap;
    settings.scatterSeconds = kDailyScatterSeconds;
    settings.startSounds = true;
    return settings;
}

// Leaves scatter unset, so the coins stay on the picture until they fly. With no end action, only
// the landing ticks move the bar.
CoinFlyOutSettings CoinFlyOutSettings::dailyBonus(engine::Point bonusPicture) {
    CoinFlyOutSettings settings;
    settings.origin = bonusPicture;
    settings.cap = kDailyCap;
    settings.scatterSeconds = kDailyScatterSeconds;
    settings.peakScale = 0.5f;
    settings.endAction = EndAction::none;
    return settings;
}
