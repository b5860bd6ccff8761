/*
 * Checks the small quest widgets apart from the dialog: the progress bar, the popups that carry
 * such bars, the meter column and the button with three stars. Popups and bars are put on the
 * stage and followed with advance(), which shows their waits, runs and slides in turn. The button
 * tests add an owner callback and the shared event dispatcher, since the button takes in star
 * events and passes taps on. Finished goals are told by counting check mark pictures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "quests/ObjectiveButton.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectiveMeter.h"
#include "quests/ObjectivesOwner.h"
#include "quests/QuestInfo.h"
#include "quests/QuestPopup.h"
#include "quests/QuestProgressBar.h"
#include "quests/QuestType.h"
#include "scene/quests/QuestsTest.h"

namespace {

using QuestWidgetsTest = QuestsTest;

TEST_F(QuestWidgetsTest, BarCapsItsStartAndCountsUpOnTheClock) {
    // A start above the target is capped: the fraction 1.7 becomes 1.0 and the number 150 shows as
    // the target, 100.
    const auto over = QuestProgressBar::create(1.7, true, 150, 180, 100);
    EXPECT_DOUBLE_EQ(over->startProgress(), 1.0);
    EXPECT_FLOAT_EQ(over->shownFraction(), 1.0f);
    EXPECT_EQ(over->shownNumber(), "100");

    const auto bar = QuestProgressBar::create(0.8, true, 80, 120, 100);
    stage->addChild(bar);
    bar->setProgress(1.2);
    EXPECT_DOUBLE_EQ(bar->endProgress, 1.0);
    advance(0.5);
    EXPECT_FLOAT_EQ(bar->shownFraction(), 0.8f) << "the run waits half a second";
    EXPECT_EQ(bar->shownNumber(), "80");
    advance(0.5);
    // After the half second of waiting the fill runs for one second, so it is halfway from 0.8 to
    // 1.0 here. The number follows the fill, 100 x 0.9 = 90; halfway between 80 and 120 would have
    // been 100.
    EXPECT_NEAR(bar->shownFraction(), 0.9f, 0.01f);
    EXPECT_EQ(bar->shownNumber(), "90") << "the target times the fill";
    advance(0.5);
    EXPECT_FLOAT_EQ(bar->shownFraction(), 1.0f);
    EXPECT_EQ(bar->shownNumber(), "100") << "the end number, capped at the target";
}

TEST_F(QuestWidgetsTest, ReelItemPopupSlidesInCountsAndLeavesByItself) {
    auto definitions = std::make_shared<ReelItemDefinitions>();
    ReelItemDefinition raised(11, "cherry");
    raised.inventoryPrevious = 3;
    raised.inventory = 5;
    raised.inventoryRequirement = 4;
    // Marks the item as one to report. The second item lacks the flag and gets no bar, which is
    // why a single bar is expected below.
    raised.hasIncreased = true;
    ReelItemDefinition untouched(12, "bell");
    definitions->reelItemArray = {raised, untouched};
    QuestInfo info(QuestType::REEL_ITEM);
    info.reelItemDefinitions = definitions;

    const auto popup = QuestPopup::create(info);
    ASSERT_EQ(popup->bars().size(), 1u);
    EXPECT_FLOAT_EQ(popup->panelHeight(), 63.0f);
    // The new inventory of 5 meets the requirement of 4, so the check mark is there from the
    // start, before the bar has counted up.
    EXPECT_EQ(imagesOf(*popup, "checkbox_check"), 1);
    const auto bar = popup->bars()[0];
    // Starts from the previous inventory: 3 of 4 is 0.75.
    EXPECT_FLOAT_EQ(bar->shownFraction(), 0.75f);
    EXPECT_EQ(bar->shownNumber(), "3");

    stage->addChild(popup);
    EXPECT_FLOAT_EQ(popup->x(), 240.0f - 105.0f);
    // The popup is 63 high and starts at y 368, wholly below the 320 high screen. It then rises to
    // 272, where its bottom edge is at 335.
    EXPECT_FLOAT_EQ(popup->y(), 320.0f + 63.0f - 15.0f);
    advance(0.3);
    EXPECT_FLOAT_EQ(popup->y(), 320.0f - 63.0f + 15.0f) << "its bottom 15 below the screen";
    advance(1.5);
    EXPECT_FLOAT_EQ(bar->shownFraction(), 1.0f);
    // The inventory is 5, but the number stops at the requirement.
    EXPECT_EQ(bar->shownNumber(), "4");
    advance(0.5);
    EXPECT_FLOAT_EQ(popup->y(), 320.0f - 63.0f + 15.0f) << "it waits before leaving";
    // 0.3 + 1.5 + 0.5 + 0.29 = 2.59 s since it was added, just before the end at 2.6 s; the next
    // step goes just past it.
    advance(0.29);
    EXPECT_NE(popup->parent(), nullptr);
    advance(0.02);
    EXPECT_EQ(popup->parent(), nullptr) << "gone 2.3 s after arriving";
}

TEST_F(QuestWidgetsTest, CreditAndCollectionPopupsComeFromTheTop) {
    struct Case {
        QuestInfo info;
        float x;
        float shownY;
        double slide;
        double gone;  // after arriving
        int checks;
    };
    // The first credit case goes from 80 to 120 and so passes 100, which earns the check mark; the
    // second ends at 30. The prize set slides more slowly and stays longer.
    const Case cases[] = {
        {QuestInfo(QuestType::CREDIT_GOAL, 100, 80, 120), 240.0f - 137.0f, -17.0f, 0.3, 2.3, 1},
        {QuestInfo(QuestType::CREDIT_GOAL, 100, 10, 30), 240.0f - 137.0f, -17.0f, 0.3, 2.3, 0},
        {QuestInfo(QuestType::PRIZE_SET, 20, 3, 4), 240.0f, 10.0f, 0.5, 3.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info.questType());
        const auto popup = QuestPopup::create(c.info);
        EXPECT_EQ(imagesOf(*popup, "checkbox_check"), c.checks);
        stage->addChild(popup);
        EXPECT_FLOAT_EQ(popup->x(), c.x);
        // Starts wholly above the screen, 5 clear of its top edge, whatever the height of the
        // panel.
        EXPECT_FLOAT_EQ(popup->y(), -popup->panelHeight() - 5.0f);
        advance(c.slide);
        EXPECT_FLOAT_EQ(popup->y(), c.shownY);
        // Looks 0.02 s before and 0.02 s after the moment of leaving. The popup must be gone by
        // then, as the next case uses the same stage.
        advance(c.gone - 0.02);
        EXPECT_NE(popup->parent(), nullptr);
        advance(0.04);
        EXPECT_EQ(popup->parent(), nullptr);
    }
}

TEST_F(QuestWidgetsTest, AMeterShowsTheCountCappedAndTheTargetOrACheckMark) {
    struct Case {
        double count;
        std::vector<std::string> texts;
        int checks;
    };
    const Case cases[] = {
        {80, {"80", "100"}, 0},
        {100, {"100"}, 1},
        {1500, {"100"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const auto column = engine::Sprite::create();
        // The fraction is passed uncapped, 15 for a count of 1500, so the capping seen in the
        // texts is the meter's work.
        ObjectiveMeter::add(*column, {1.0f, 12.0f, 8.0f, 0.5f}, 0, 0, c.count / 100, c.count, 100);
        std::vector<std::string> texts;
        for (int i = 0; i < column->numChildren(); ++i) {
            // Labels are gathered in child order, count before target. Once the target is met a
            // check mark takes the second label's place.
            if (const auto label = std::dynamic_pointer_cast<engine::TextField>(column->childAt(i))) {
                texts.push_back(label->text());
            }
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(imagesOf(*column, "checkbox_check"), c.checks);
    }
}

struct ObjectiveButtonTest : QuestsTest {
    ObjectiveButtonTest() {
        owner->objectiveButtonTouched = [this] { ++touches; };
    }

    std::shared_ptr<ObjectiveButton> makeButton() {
        auto made = ObjectiveButton::create(owner);
        stage->addChild(made);
        return made;
    }

    int touches = 0;
};

TEST_F(ObjectiveButtonTest, HeldStarsStartFullAndJustEarnedOnesEmpty) {
    info->setEarned(ObjectiveInfo::kCreditStar, true);
    // Just earned stars start empty and without highlight, because updateStars() is what fills
    // them later.
    info->setJustEarned(ObjectiveInfo::kReelStar, true);
    const auto button = makeButton();
    EXPECT_EQ(button->star(1)->texture(), picture("star_full"));
    EXPECT_EQ(button->star(2)->texture(), picture("star_empty"));
    EXPECT_EQ(button->star(3)->texture(), picture("star_empty"));
    EXPECT_TRUE(button->isHighlighted(1));
    EXPECT_FALSE(button->isHighlighted(2));
    // Left to right 2, 1, 3; the middle one on top.
    EXPECT_LT(button->star(2)->x(), button->star(1)->x());
    EXPECT_LT(button->star(1)->x(), button->star(3)->x());
    // A higher child index is drawn later, so star 1 covers its neighbour where they overlap.
    EXPECT_GT(button->getChildIndex(button->star(1).get()), button->getChildIndex(button->star(3).get()));

    button->updateStars();
    EXPECT_EQ(imagesOf(*button, "star_full"), 2) << "the held star is not animated again; star 2 flies in";
    advance(ObjectiveButton::kFillSeconds);
    // The flying star was added last and is therefore the top child. It must end exactly on the
    // slot, rotation included, to cover the empty star.
    const auto landed = std::dynamic_pointer_cast<engine::Image>(button->childAt(button->numChildren() - 1));
    EXPECT_FLOAT_EQ(landed->x(), button->star(2)->x());
    EXPECT_FLOAT_EQ(landed->y(), button->star(2)->y());
    EXPECT_FLOAT_EQ(landed->rotation(), button->star(2)->rotation());
    EXPECT_FLOAT_EQ(landed->scaleX(), ObjectiveButton::kStarScale);
}

TEST_F(ObjectiveButtonTest, StarEventsFillAndWithdrawnStarsChangeNothing) {
    const auto button = makeButton();
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::STAR_EARNED, {{"starNumber", 3}});
    // The star number is accepted as a number or as text. The loop below sends 0, 9 and no number
    // at all, and those leave the button as it was.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::STAR_EARNED, {{"starNumber", "3"}});
    for (const auto& odd :
         {nlohmann::json{{"starNumber", 0}}, nlohmann::json{{"starNumber", 9}}, nlohmann::json()}) {
        QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::STAR_EARNED, odd);
    }
    EXPECT_TRUE(button->isHighlighted(3));
    EXPECT_FALSE(button->isHighlighted(1));
    EXPECT_EQ(imagesOf(*button, "star_full"), 2) << "a second event lays another full star over it";

    info->setEarned(ObjectiveInfo::kCollectionStar, false);  // the server withdrew it
    // updateStars() adds a child for a star that it fills, so an unchanged number of children
    // shows that nothing was animated.
    const int children = button->numChildren();
    button->updateStars();
    EXPECT_EQ(button->numChildren(), children);

    button->destroy();
    // The dispatcher is not tied to the button, so events go on after destroy(); this one must not
    // bring the button back.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::STAR_EARNED, {{"starNumber", 1}});
    EXPECT_EQ(button->parent(), nullptr);
}

TEST_F(ObjectiveButtonTest, ATapAsksTheOwnerAndAGoneOwnerIsNotCalled) {
    const auto button = makeButton();
    const auto face = button->button();
    tap(face->width() / 4.0f, face->height() / 2.0f);
    EXPECT_EQ(touches, 1);
    // Gives up the fixture's hold on the owner. From here a tap, and updateStars() below, must
    // cope with an owner that no longer exists.
    owner.reset();
    tap(face->width() / 4.0f, face->height() / 2.0f);
    EXPECT_EQ(touches, 1);
    button->updateStars();
}

}  // namespace
