/*
 * Exercises the lobby's widgets on a simulated stage: offer chests through their cycle, expiry and
 * taps, the star counter, a preview of the widgets and the mailbox badge. A chest takes its offer
 * from a bonus record passed in or from the sale held in UserInfo, so sale tests fill that first.
 * The timed tests then step the clock to just before and just after an event. The mailbox tests
 * keep the reply handlers of polls, so each test decides when a poll is answered and with how many
 * gifts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Lobby/HudPreview.h"
#include "Lobby/MailboxIndicator.h"
#include "Lobby/OfferChest.h"
#include "Lobby/StarCounter.h"
#include "PurchaseBundle/BundleInfo.h"
#include "QuillmoorFBAppRequestData.h"
#include "UserInfo.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/text/TextField.h"
#include "social/FacebookHelper.h"
#include "support/GameTest.h"
#include "support/HudPictures.h"

namespace {

struct LobbyWidgetsTest : GameTest {
    LobbyWidgetsTest() {
        game_testing::addHudPictures(*this);
        addPicture("powerup_bg", 60, 60);
        addPicture("powerup_bg_border", 64, 64);
    }
    // The mailbox hooks are static and those set by MailboxTest capture the fixture, so they are
    // cleared before a later test could call them.
    ~LobbyWidgetsTest() override { UserInfo::setSocialMailbox({}); }

    std::shared_ptr<SpecialChest> showChest(int repeatInterval, bool forBonus,
                                            std::optional<LimitedBonusInfo> bonus = std::nullopt) {
        auto chest = SpecialChest::create([this] { ++clicks; }, repeatInterval, forBonus, bonus);
        chest->setPosition(240, 160);
        stage->addChild(chest);
        return chest;
    }

    // Replaces the current sale; a negative number of seconds makes one that is already over.
    static void putSaleOn(std::int64_t secondsRemaining) {
        UserInfo::getInstance().bundleSale = BundleInfo("b1", secondsRemaining, {}, 0.5, "$1.99");
    }

    // Looks through the direct children in their order, so index 0 is the upper line and index 1
    // the lower. The result is empty until the chest has raised its titles.
    static std::vector<std::shared_ptr<engine::TextField>> titles(const SpecialChest& chest) {
        std::vector<std::shared_ptr<engine::TextField>> found;
        for (const auto& child : chest.children()) {
            if (auto text = std::dynamic_pointer_cast<engine::TextField>(child)) {
                found.push_back(text);
            }
        }
        return found;
    }

    // Splash items are sprites: a coin holder at 0.5, a powerup badge at 0.35.
    static int splashItems(const SpecialChest& chest, float scale) {
        int count = 0;
        for (const auto& child : chest.children()) {
            // A button that is also a sprite must not count as an item. The scale is compared
            // exactly, so callers pass the very float the item is given, and an item at another
            // scale is missed.
            if (std::dynamic_pointer_cast<engine::Sprite>(child) &&
                !std::dynamic_pointer_cast<engine::Button>(child) && child->scaleX() == scale) {
                ++count;
            }
        }
        return count;
    }

    int clicks = 0;
};

TEST_F(LobbyWidgetsTest, AChestCycleOpensSplashesRaisesItsTitlesAndStartsAgain) {
    putSaleOn(600);
    const auto chest = showChest(7, false);
    EXPECT_TRUE(chest->lid()->isPlaying());
    advance(0.12);
    // Coins and badges are added up because only their total is fixed, not how many there are of
    // each.
    EXPECT_EQ(splashItems(*chest, 0.5f) + splashItems(*chest, 0.35f), 50);
    EXPECT_EQ(chest->getChildIndex(chest->base().get()), chest->numChildren() - 1)
        << "the base comes in front of the lid and of the items still behind";

    advance(0.8);  // 0.92 s
    auto shown = titles(*chest);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->text(), "Special");
    EXPECT_EQ(shown[1]->text(), "Offer");
    advance(0.4);
    // At 1.32 s both lines have landed at their resting heights.
    EXPECT_FLOAT_EQ(shown[0]->y(), 8.0f);
    EXPECT_FLOAT_EQ(shown[1]->y(), 21.0f);

    advance(5.75);  // 7.07 s: the second cycle has begun, its lid back at the start first
    EXPECT_TRUE(chest->lid()->isPlaying());
    // A lid still on its last frame from the first cycle would fail here; a frame of 0 or 1 shows
    // that it was rewound before playing.
    EXPECT_LE(chest->lid()->currentFrame(), 1);
}

TEST_F(LobbyWidgetsTest, TitlesStayUpThreeSecondsLessThanTheCycle) {
    putSaleOn(600);
    for (const int interval : {7, 20}) {
        SCOPED_TRACE(interval);
        const auto chest = showChest(interval, false);
        advance(0.9 + 0.4);  // landed
        const auto title = titles(*chest).at(0);
        // With a cycle of 7 the titles land by 1.3 s and stay for 4. They are still opaque at 5.25
        // s, fully faded at 5.55 s and off the chest by 6.05 s. With a cycle of 20 they stay for
        // 17.
        advance(interval - 3.0 - 0.05);
        EXPECT_FLOAT_EQ(title->alpha(), 1.0f);
        advance(0.3);
        EXPECT_FLOAT_EQ(title->alpha(), 0.0f);
        advance(0.5);
        EXPECT_EQ(title->parent(), nullptr);
        // Destroying the chest does not rely on the stage letting go of it, so it is also taken
        // off before the next interval's chest is built.
        chest->destroy();
        chest->removeFromParent();
    }
}

TEST_F(LobbyWidgetsTest, ABonusChestSplashesOnlyCoinsWhileASaleChestMixesInBadges) {
    putSaleOn(600);
    const auto bonus = showChest(7, true, LimitedBonusInfo(600));
    const auto sale = showChest(7, false);
    advance(0.12);
    EXPECT_EQ(splashItems(*bonus, 0.35f), 0);
    EXPECT_EQ(titles(*bonus).size(), 0u);
    const int badges = splashItems(*sale, 0.35f);
    // One in eight of 50 items is about 6, so the bounds of 1 to 19 leave room for a varying mix.
    EXPECT_GT(badges, 0);
    EXPECT_LT(badges, 20) << "about one item in eight";
    advance(0.8);
    EXPECT_EQ(titles(*bonus).at(1)->text(), "Bonus");
}

TEST_F(LobbyWidgetsTest, AChestWhoseOfferHasRunOutShrinksAndEmptiesItself) {
    struct Case {
        std::string name;
        // A function rather than a finished chest: each case moves the clock or sets the sale just
        // before its own chest is built, not while the table is filled.
        std::function<std::shared_ptr<SpecialChest>()> make;
    };
    const std::vector<Case> cases = {
        {"bonus with less than a second left",
         [this] {
             // After 0.3 s only 0.7 s of the bonus remains, and less than a whole second counts as
             // over.
             LimitedBonusInfo bonus(1);
             advance(0.3);
             return showChest(7, true, bonus);
         }},
        {"bonus without its record", [this] { return showChest(7, true); }},
        {"sale already over",
         [this] {
             putSaleOn(-1);
             return showChest(7, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chest = c.make();
        // No time has passed since the chest was made, so the offer must be checked on creation
        // and not first at a later check. The button is dead from the same moment, so a tap cannot
        // take an offer that has ended.
        EXPECT_TRUE(chest->isShrinking());
        EXPECT_FALSE(chest->button()->touchable());
        advance(0.55);
        EXPECT_TRUE(chest->isDestroyed());
        EXPECT_EQ(chest->numChildren(), 0);
        EXPECT_EQ(chest->parent(), stage.get()) << "the owner removes the empty chest";
        chest->removeFromParent();
    }
    // The sale set for the last case has been cleared from the user's data along with its chest.
    EXPECT_FALSE(UserInfo::getInstance().bundleSale.has_value());
}

TEST_F(LobbyWidgetsTest, ALastingOfferIsCheckedEveryHalfSecondUntilItEnds) {
    const auto chest = showChest(7, true, LimitedBonusInfo(3));
    // The check at 1.5 s still finds 1.5 s left and the one at 2.5 s finds 0.5 s. At 2.0 s exactly
    // one second is left, so the test looks at 1.7 and 2.6 s, either side of that borderline.
    advance(1.7);
    EXPECT_FALSE(chest->isShrinking());
    advance(0.9);  // by the check at 2.5 s less than a whole second is left
    EXPECT_TRUE(chest->isShrinking());
}

TEST_F(LobbyWidgetsTest, ATapRunsTheClickThenDestroysOnlyThatChest) {
    putSaleOn(600);
    const auto tapped = showChest(7, false);
    const auto other = showChest(7, false);
    // Both chests start at the same spot; moving this one away leaves only the first under the
    // tap.
    other->setPosition(100, 100);
    advance(1.0);
    tap(240, 160);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(tapped->isDestroyed());
    EXPECT_EQ(tapped->numChildren(), 0);

    // This brings the time to 7.1 s, just past the start of the second cycle at 7 s, so a chest
    // stopped by its neighbour's tap would show a still lid.
    advance(6.1);  // the other one's second cycle
    EXPECT_FALSE(other->isDestroyed());
    EXPECT_TRUE(other->lid()->isPlaying());
    EXPECT_EQ(clicks, 1);
}

TEST_F(LobbyWidgetsTest, TheStarCounterShowsTheTotalWithCommas) {
    UserInfo::getInstance().starCount = 1234567;
    const auto counter = StarCounter::create();
    EXPECT_EQ(counter->countLabel()->text(), "1,234,567");
    UserInfo::getInstance().starCount = 12;
    // The label is brought up to date by an explicit call after the total changes.
    counter->updateCount();
    EXPECT_EQ(counter->countLabel()->text(), "12");
}

TEST_F(LobbyWidgetsTest, TheWidgetsPreviewBuildsOnTheStageAndGoesWithoutLeavingAnythingRunning) {
    const auto preview = HudPreview::create();
    EXPECT_EQ(preview->numChildren(), 1) << "only the backdrop until it is shown";
    stage->addChild(preview);
    EXPECT_GT(preview->numChildren(), 10);
    advance(8.0);
    preview->destroy();
    preview->removeFromParent();
    EXPECT_EQ(preview->numChildren(), 0);
    // The clock runs on after the removal so that a timer or animation left behind would get the
    // chance to fire.
    advance(8.0);
}

struct MailboxTest : LobbyWidgetsTest {
    MailboxTest() {
        // The loader stores the success handler instead of answering, so no gifts arrive until the
        // test calls answerPoll. The error handler is dropped, as no test here lets a poll fail.
        UserInfo::setSocialMailbox(
            {.loadFbAppRequests = [this](FacebookHelper::RequestsHandler done,
                                         FacebookHelper::ErrorHandler) { polls.push_back(std::move(done)); },
             .notificationClear = [](const std::string&) {}});
        UserInfo::getInstance().setFacebookUserId("10000000000000001");
    }

    // Needs a poll to be waiting, since back() on an empty vector is undefined. An argument of 0
    // answers with an empty mailbox.
    void answerPoll(int requests) {
        std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> list;
        for (int i = 0; i < requests; ++i) {
            list.push_back(
                std::make_shared<QuillmoorFBAppRequestData>(std::to_string(i), 302, "5", "Ann", ""));
        }
        // The handler is moved out and the list cleared before the call, so a poll started from
        // inside the handler is kept and not wiped afterwards.
        auto done = std::move(polls.back());
        polls.clear();
        done(std::move(list));
    }

    std::vector<FacebookHelper::RequestsHandler> polls;
};

TEST_F(MailboxTest, TheBadgeCountsPendingGiftsBouncesAndHidesWhenNoneAreLeft) {
    const auto indicator = MailboxIndicator::create();
    stage->addChild(indicator);
    ASSERT_EQ(polls.size(), 1u) << "the indicator reloads the mailbox";
    // The badge exists from the start but is attached only once an answer brings gifts.
    EXPECT_EQ(indicator->badge()->parent(), nullptr);

    answerPoll(12);
    ASSERT_EQ(indicator->badge()->parent(), indicator.get());
    EXPECT_TRUE(indicator->badge()->visible());
    EXPECT_EQ(indicator->countLabel()->text(), "12");
    EXPECT_FLOAT_EQ(indicator->badge()->x(), 90.0f);
    advance(2.1);
    // At 2.1 s the badge is away from its resting height of 6, and by 2.25 s it is back there.
    EXPECT_LT(indicator->badge()->y(), 6.0f) << "bouncing";
    advance(0.15);
    EXPECT_FLOAT_EQ(indicator->badge()->y(), 6.0f);

    auto& user = UserInfo::getInstance();
    // Removing an entry changes the list, so the front is fetched anew each time instead of
    // iterating. The test sends no event itself: the removals alone must make the badge hide.
    while (!user.mailboxNotifications().empty()) {
        user.removeNotification(user.mailboxNotifications().front());
    }
    EXPECT_FALSE(indicator->badge()->visible());
    advance(2.0);
    EXPECT_FLOAT_EQ(indicator->badge()->y(), 6.0f) << "no bounce without gifts";
}

TEST_F(MailboxTest, ATapTellsTheLobbyAndADestroyedIndicatorHearsNothing) {
    const auto indicator = MailboxIndicator::create();
    stage->addChild(indicator);
    int touches = 0;
    indicator->mailboxTouched = [&touches] { ++touches; };
    tap(50, 18);
    EXPECT_EQ(touches, 1);

    indicator->destroy();
    EXPECT_EQ(indicator->parent(), nullptr);
    // The poll from creation is answered only now, after the destroy. Together with the event and
    // the three seconds that follow, it covers the ways a destroyed indicator could still be
    // reached: a late reply, a listener and a timer.
    answerPoll(3);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MAILBOX_NOTIFICATIONS_CHANGED);
    advance(3.0);
    EXPECT_EQ(touches, 1);
}

}  // namespace
