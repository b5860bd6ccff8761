/*
 * Shows the developer menu: a stats text, a column of badges and the buttons described by
 * entries(). The constructor lays out the text and the badges, and create() then adds the buttons.
 * A tap runs its entry's action, which may change the game's state, open a dialog over the menu or
 * alter a stored value or setting. Those actions point back at this state, so destroy() ends the
 * delayed work and the tap subscriptions before the base class cleans up.
 */
#include "states/AdminState.h"

#include <algorithm>
#include <array>

#include "Game.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "GameHelpers.h"
#include "PowerupSelection/PowerupImage.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/GameServices.h"
#include "dialogs/DialogNameEntry.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/TimedDialog.h"
#include "engine/animation/Juggler.h"
#include "engine/controls/Button.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/ext/social/SocialExtension.h"
#include "engine/runtime/Log.h"
#include "engine/text/TextField.h"
#include "social/FacebookApi.h"
#include "social/QMReview.h"
#include "states/DeveloperMenuButton.h"

namespace {

constexpr std::uint32_t kBackdropColor = 0x1E2F4A;
constexpr float kStatsLeft = 4.0f;
constexpr float kStatsTop = 20.0f;
constexpr float kStatsWidth = 200.0f;
constexpr float kStatsHeight = 300.0f;
constexpr float kStatsFontSize = 12.0f;
constexpr float kBadgeFromRight = 40.0f;
constexpr std::int64_t kFirstFloor = 1;
// The order is top to bottom on the screen. The number of badges also sets the share of the height
// each may take, so a longer list can make them all smaller.
constexpr std::array<std::string_view, 4> kBadges = {
    GameConstants::MULTIPLIER_X2, GameConstants::MULTIPLIER_X3, GameConstants::MULTIPLIER_X4,
    GameConstants::MULTIPLIER_X5};

std::string endpointName() {
    return GameConstants::USE_PRODUCTION_ENDPOINT ? "Production" : "Development";
}

}  // namespace

std::shared_ptr<AdminState> AdminState::create(Game& game) {
    // The constructor alone gives a menu without buttons, so states should be made through here.
    auto state = std::make_shared<AdminState>(game);
    state->buildButtons();
    return state;
}

AdminState::AdminState(Game& game) : game_(game) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdropColor));
    stats_ =
        engine::TextField::create(kStatsWidth, kStatsHeight, "", std::string(GameConstants::FONT_HELVETICA),
                                  kStatsFontSize, GameConstants::COLOR_PLATINUM);
    stats_->setAutoScale(true);
    stats_->setHorizontalAlign(engine::HorizontalAlign::Left);
    stats_->setVerticalAlign(engine::VerticalAlign::Top);
    stats_->setPosition(kStatsLeft, kStatsTop);
    addChild(stats_);
    // Writes into stats_, so the field has to exist by now.
    updateStats();
    addBadges();
}

// The order of this list is the order of places on the menu. Most actions capture this state, so
// they must not be run after it is gone.
std::vector<AdminState::Entry> AdminState::entries() {
    return {
        {"Menu", [this] { game_.changeState(Game::LOBBY_STATE); }},
        {"Font Test", [this] { game_.changeState(Game::FONT_TEST_STATE); }},
        {"Check Machine Assets", [this] { game_.changeState(Game::ADMIN_CHECK_MACHINE_STATE); }},
        {"logout", [this] { logout(); }},
        {"toggle stats", [this] { game_.toggleStats(); }},
        {"toggle endpoint", [this] { toggleEndpoint(); }},
        {"review game",
         [this] {
             // Two spins short of the prompt, so the next two spins in play bring it up again.
             QMReview::adminSetViewCount(QMReview::SPINS_REQUIRED - 2);
             // The count is now 80 - 2 = 78, too low for shouldShowPopup(), so the dialog is
             // opened directly and not by way of the counter.
             openRateUs();
         }},
        {"Name Entry", [this] { openNameEntry(); }},
        {"Reset Top Floor Reached", [] { UserInfo::getInstance().setTopFloorReached(kFirstFloor); }},
        {"RateIt Dialog", [this] { openRateUs(); }},
    };
}

void AdminState::buildButtons() {
    const auto all = entries();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Places count from 1 and the index from 0: the first entry gets place 1 and the tenth
        // gets place 10.
        buildButton(all[i], static_cast<int>(i) + 1);
    }
}

void AdminState::buildButton(const Entry& entry, int place) {
    auto button = DeveloperMenuButton::create(entry.caption);
    button->setPosition(GameDisplayHelpers::ScreenSize().width / 2.0f,
                        DeveloperMenuButton::middleOfPlace(*button, place));
    addChild(button);
    // The action is copied into the listener because entry belongs to the local list in
    // buildButtons(), which no longer exists when a tap comes.
    taps_.push_back(button->addEventListener(engine::Event::TRIGGERED,
                                             [action = entry.action](engine::Event&) { action(); }));
    // The move comes last, as the lines above still use button.
    buttons_.push_back(std::move(button));
}

void AdminState::addBadges() {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    const float middleX = screen.width - kBadgeFromRight;
    float top = 0.0f;
    for (const auto type : kBadges) {
        auto badge = PowerupImage::imageFromPowerupType(type);
        badge->setTouchable(false);
        // At full size the tilted badges would run off the screen's bottom: four share its height.
        const float fullHeight = badge->height();
        // On a screen 320 high, a badge 100 high gets 320 / (4 * 100) = 0.8 and four of them fill
        // the height exactly. A badge 60 high would get 1.33, which the cap of 1 holds at full
        // size.
        badge->setScale(std::min(1.0f, screen.height / (static_cast<float>(kBadges.size()) * fullHeight)));
        // Read again because the scale has just changed it; the stacking needs the height as
        // shown.
        const float height = badge->height();
        // Badges are placed by their middle: with a shown height of 80 the middles fall at 40,
        // 120, 200 and 280.
        badge->setPosition(middleX, top + height / 2.0f);
        top += height;
        addChild(badge);
    }
}

std::string AdminState::statsText() const {
    return stats_->text();
}

void AdminState::updateStats() {
    const UserInfo& user = UserInfo::getInstance();
    // A missing id leaves its line blank. The text is a snapshot, so code that changes a value
    // shown here has to call this again, as toggleEndpoint() does.
    stats_->setText("Version: " + GameHelpers::getAppVersion() + "\nEndpoint: " + endpointName() + "\nuid: " +
                    user.playerId().value_or("") + "\nfbuid: " + user.facebookUserId().value_or(""));
}

void AdminState::showToast(const std::string& text) {
    auto toast = TimedDialog::create(nullptr, text);
    const engine::Point centre = GameDisplayHelpers::ScreenCenter();
    toast->setPosition(centre.x, centre.y);
    addChild(toast);
}

void AdminState::toggleEndpoint() {
    // Only ever one of the two configured endpoints, and for this run only.
    GameConstants::USE_PRODUCTION_ENDPOINT = !GameConstants::USE_PRODUCTION_ENDPOINT;
    // The toast and the stats both read the flag through endpointName(), so they come after the
    // flip.
    showToast("Endpoint: " + endpointName());
    updateStats();
}

void AdminState::logout() {
    // First: the removal reads the stored token as it builds its request, so it goes out
    // before the store is cleared.
    FacebookApi::removeFacebookApp();
    // The rate-us counters and the purchase journal live in stores of their own and stay.
    DataStore::clearAll();
    UserInfo::getInstance().logout();
    // The social extension can be null; the rest of the log-out goes ahead without it.
    if (engine::SocialExtension* social = GameServices::social()) {
        social->logOut();
    }
    // The token ties the wait to this state: if the menu is destroyed first, the callback must not
    // reach for game_ through a dead object.
    GameServices::juggler().delayedCall(lifetime_.token(), kLogoutDelay,
                                        [this] { game_.changeState(Game::LOBBY_STATE); });
}

void AdminState::openNameEntry() {
    addChild(DialogNameEntry::create());
}

void AdminState::openRateUs() {
    // No balance bar on the menu: the dialog's own corner button is the way out.
    addChild(DialogRateUs::create());
}

void AdminState::destroy() {
    // Ends a lobby change still waiting from logout(), which would otherwise pull the game out of
    // whatever state came next.
    lifetime_.invalidate();
    // The listeners hold actions that use this state and game_, so they are cut off before the
    // buttons are released.
    taps_.clear();
    buttons_.clear();
    engine::Sprite::destroy();
}
