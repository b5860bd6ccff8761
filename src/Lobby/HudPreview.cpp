/*
 * Lays out the play screen's bars and meters and the lobby's widgets on one screen, each in a
 * chosen state with demo figures. The backdrop is made at construction, and the rest is built
 * once, when the preview first reaches the stage. The figures go through the shared `UserInfo`, so
 * they are set just before the widget that needs them, and they remain there afterwards. The
 * widgets are also listed, so that `destroy` can end them one by one.
 */
#include "Lobby/HudPreview.h"

#include <string>

#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "Lobby/MailboxIndicator.h"
#include "Lobby/OfferChest.h"
#include "Lobby/StarCounter.h"
#include "PurchaseBundle/BundleInfo.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/ExperienceMeter.h"
#include "UserInfo.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;
constexpr float kBarsY = 45.0f;
constexpr float kMetersY = 125.0f;
constexpr float kLobbyY = 235.0f;
constexpr float kCaptionGap = 32.0f;
constexpr double kDemoBalance = 3456789012.0;
constexpr double kEverydayBalance = 25000.0;
constexpr std::int64_t kDemoBonusSeconds = 299;

}  // namespace

HudPreview::HudPreview() {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

// The listener holds a raw pointer, as a shared one inside the preview's own listener would keep
// the preview alive for ever.
std::shared_ptr<HudPreview> HudPreview::create() {
    auto preview = std::make_shared<HudPreview>();
    // Built on the stage, where each bar takes its first tick as it is added.
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            // Cancelled at once, so that leaving the stage and coming back does not build a second
            // set of widgets.
            raw->shown_.cancel();
            const float width = GameDisplayHelpers::ScreenSize().width;
            raw->addBars(width);
            raw->addMeters(width);
            raw->addLobbyWidgets(width);
        });
    return preview;
}

void HudPreview::addCaption(float x, float y, const char* text) {
    auto caption = engine::TextField::create(140, 14, text, std::string(GameConstants::FONT_HELVETICA), 11,
                                             GameConstants::COLOR_PLATINUM);
    caption->setHorizontalAlign(engine::HorizontalAlign::Center);
    // With the pivot in the middle, x and y name the caption's centre, so captions line up with
    // the widgets whatever their text.
    GameDisplayHelpers::SetPivotPointToCenter(*caption);
    caption->setPosition(x, y);
    addChild(caption);
}

// The due bar rests on "Ready" from its first tick on, so the timer may move on for the next one.
void HudPreview::addBars(float width) {
    // The three bars share one `UserInfo`, so the order of setting, adding and setting again gives
    // each its own state. Moving an `addChild` past the next change would give that bar the wrong
    // figures.
    UserInfo& user = UserInfo::getInstance();
    user.creditBalance = kDemoBalance;
    // Zero seconds left makes the bonus due for the bar in the middle.
    user.setSecondsUntilNextCreditBonus(0);
    auto due = BalanceManager::create();
    due->setPosition(width * 0.5f - 10.0f, kBarsY);
    addChild(due);
    // Set only after the due bar has been added; the 299 seconds are for the bars that follow.
    user.setSecondsUntilNextCreditBonus(kDemoBonusSeconds);

    // A balance of everyday size, which the bar keeps showing until it is asked to update.
    user.creditBalance = kEverydayBalance;
    auto counting = BalanceManager::create();
    counting->setPosition(width * 0.18f - 10.0f, kBarsY);
    addChild(counting);
    // Put back to the large balance, so the third bar starts its spend from 3,456,789,012.
    user.creditBalance = kDemoBalance;

    auto spent = BalanceManager::create();
    spent->setPosition(width * 0.82f - 10.0f, kBarsY);
    addChild(spent);
    // The spend and the coins come after the bar is on the stage and has taken its first tick.
    spent->modifyBalanceByAmount(-2500);
    spent->flyCoinsIn({{.amt = 12, .position = {width * 0.82f - 40.0f, kBarsY + 70.0f}}});

    addCaption(width * 0.18f, kBarsY + kCaptionGap, "counting down");
    addCaption(width * 0.5f, kBarsY + kCaptionGap, "bonus due");
    addCaption(width * 0.82f, kBarsY + kCaptionGap + 30.0f, "spin spent, coins in");
    widgets_.insert(widgets_.end(), {counting, due, spent});
}

void HudPreview::addMeters(float width) {
    auto part = ExperienceMeter::create();
    part->setPosition(width * 0.35f, kMetersY);
    addChild(part);
    // 70 of 200 is 0.35, the 35% its caption names.
    part->setExperienceLevelXP(70, 200, 7, 0.0, 0.25);

    auto full = ExperienceMeter::create();
    full->setPosition(width * 0.65f, kMetersY);
    addChild(full);
    // 500 is more than the 400 given for the level, so this meter shows the full end of the range.
    full->setExperienceLevelXP(500, 400, 12, 0.0, 0.25);

    addCaption(width * 0.35f, kMetersY + 40.0f, "35% of level 7");
    addCaption(width * 0.65f, kMetersY + 40.0f, "full");
    widgets_.insert(widgets_.end(), {part, full});
}

void HudPreview::addLobbyWidgets(float width) {
    UserInfo& user = UserInfo::getInstance();
    // A sale the player already has is kept; the made-up one, an hour long, only fills an empty
    // place. It is set before the chests are created.
    if (!user.bundleSale) {
        user.bundleSale = BundleInfo("preview", 3600, {}, 0.5, "$4.99");
    }
    user.starCount = 1250;

    auto sale = SpecialChest::create(nullptr, 7, false);
    sale->setPosition(width * 0.14f, kLobbyY);
    addChild(sale);
    // The bonus chest gets an expiry 3600 seconds after the game clock's present time.
    auto bonus = SpecialChest::create(nullptr, 7, true, LimitedBonusInfo(3600));
    bonus->setPosition(width * 0.38f, kLobbyY);
    addChild(bonus);

    auto stars = StarCounter::create();
    stars->setPosition(width * 0.62f, kLobbyY);
    addChild(stars);

    auto gifts = MailboxIndicator::create();
    gifts->setPosition(width * 0.84f - 50.0f, kLobbyY - 18.0f);
    addChild(gifts);

    // Captions and the backdrop are not listed; as plain children they go with `removeChildren`.
    widgets_.insert(widgets_.end(), {sale, bonus, stars, gifts});
}

void HudPreview::destroy() {
    // Cancelled here too, for a preview destroyed before it was ever shown; the widget list is
    // then empty and the loop does nothing.
    shown_.cancel();
    for (const auto& widget : widgets_) {
        // The widgets are ended while they are still children, before the display list is emptied
        // and the base class finishes.
        widget->destroy();
    }
    widgets_.clear();
    removeChildren(true);
    engine::Sprite::destroy();
}
