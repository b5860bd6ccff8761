// The level-up and move-on dialogs on the manual clock: what they show for the rewards, the
// reasons and the social log-in, and what each button does, once, at the start of the slide-out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotMachineSingleton.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogMoveOn.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "social/FacebookHelper.h"
#include "support/GameTest.h"

namespace {

using nlohmann::json;

// Each picture is registered under its name and size before a dialog is built. The sizes matter to
// the layout checks: the star is 80 high, so its centre lies at 40 and a pivot of 45 is 5 below
// it.
struct StepForwardDialogsTest : GameTest {
    StepForwardDialogsTest() {
        addPicture("dialog_bg_square", 260, 260);
        addPicture("dialog_bg_wide", 420, 230);
        addPicture("button_blank", 80, 30);
        addPicture("star_large", 80, 80);
        // CloseHandsBackAtOnceAndOnlyOnce expects no event at all, which proves something only
        // because the cancel event is listened for here.
        events.listen({QuillmoorEvent::AUTOSPIN_CANCEL});
    }

    // Puts the player on a machine by filling the singleton. The last of the five colours, AA5500,
    // is the one the tests look for on reward labels, the close button and To Tower. Nothing here
    // undoes it, so later cases of the same test still see the machine.
    static void openMachine() {
        auto& machine = SlotMachineSingleton::getInstance();
        machine.machineId = 4;
        machine.setMachineColors({"111111", "222222", "333333", "444444", "AA5500"});
    }

    // Turns the button's pivot into stage coordinates at the moment of the call, so the tap
    // follows the button even while its dialog is sliding out.
    void tapButton(const std::shared_ptr<engine::Button>& button) {
        const engine::Point centre = button->localToGlobal({button->pivotX(), button->pivotY()});
        tap(centre.x, centre.y);
    }

    // Puts the dialog on the stage and lets the slide-in end, so that taps meet buttons at rest.
    // Tests that only read the layout skip this and look at the dialog straight after create.
    template <class Dialog>
    std::shared_ptr<Dialog> show(std::shared_ptr<Dialog> dialog) {
        stage->addChild(dialog);
        advance(0.4);  // slid in
        return dialog;
    }

    // Counts runs of the completionBlock that a test sets after show(). A test that loops over
    // several dialogs has to reset it itself.
    int completions = 0;
};

TEST_F(StepForwardDialogsTest, TheLevelUpRowShowsEachRewardOfAtLeastOneWithoutGaps) {
    struct Case {
        const char* what;
        json rewards;
        std::vector<std::string> shown;  // type, amount, label
    };
    // Amounts may come as numbers or as text: "3" counts as 3. Fractions are cut, not rounded, so
    // 2.7 gives 2, and 0.5 gives 0 and drops out. A null or an array must yield an empty row
    // rather than an error.
    const std::vector<Case> cases = {
        {"credits and a powerup",
         {{"CREDITS", 100}, {"MULTIPLIER_X2", 5}},
         {"CREDITS 100 Credits", "MULTIPLIER_X2 5 x5"}},
        {"a reward of 0 leaves no gap",
         {{"CREDITS", 0}, {"MULTIPLIER_X3", 2}, {"MULTIPLIER_X4", "3"}},
         {"MULTIPLIER_X3 2 x2", "MULTIPLIER_X4 3 x3"}},
        {"amounts are whole numbers", {{"MULTIPLIER_X5", 2.7}, {"CREDITS", 0.5}}, {"MULTIPLIER_X5 2 x2"}},
        {"no rewards set", nullptr, {}},
        {"not an object", json::array({100}), {}},
    };
    openMachine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be set before create, because the row is read right after it with no time
        // passing.
        UserInfo::getInstance().levelUpRewards = c.rewards;
        const auto dialog = DialogLevelUp::create(false);
        std::vector<std::string> shown;
        // With i from 0, the first two rewards stand at x -45 and 45. In the second case
        // MULTIPLIER_X3 must take -45, although a CREDITS entry of 0 was offered too; a gap would
        // push it to 45.
        for (std::size_t i = 0; i < dialog->rewards().size(); ++i) {
            const auto& reward = dialog->rewards()[i];
            shown.push_back(reward.rewardType + " " + std::to_string(reward.amount) + " " +
                            dialog->rewardLabels()[i]->text());
            // The k-th reward stands at 90k - 135 and 10 above the centre, its label 42 lower.
            EXPECT_FLOAT_EQ(dialog->rewardPictures()[i]->x(), 90.0f * static_cast<float>(i + 1) - 135.0f);
            EXPECT_FLOAT_EQ(dialog->rewardPictures()[i]->y(), -10.0f);
            EXPECT_FLOAT_EQ(dialog->rewardLabels()[i]->y(), 32.0f);
            EXPECT_EQ(dialog->rewardLabels()[i]->color(), 0xAA5500u);
        }
        // Comparing the whole list also catches a missing reward, which the loop above would pass
        // over because it only visits those present.
        EXPECT_EQ(shown, c.shown);
        EXPECT_FLOAT_EQ(dialog->contentLayer()->x(), -110.0f);
        dialog->destroy();
    }
}

TEST_F(StepForwardDialogsTest, ShareStandsBesideCloseOnlyForAPlayerLoggedInToTheSocialNetwork) {
    struct Case {
        const char* what;
        bool machineOpen;
        bool social;
        std::uint32_t closeColor;
        float closeX;
    };
    // The order of the cases matters: neither the open machine nor the log-in is undone between
    // them, so each case adds to the state of the one before.
    const std::vector<Case> cases = {
        {"no machine, no log-in", false, false, 0x324A6C, 0.0f},
        {"on a machine, no log-in", true, false, 0xAA5500, 0.0f},
        {"logged in", true, true, 0xDBD9D7, -50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.machineOpen) {
            openMachine();
        }
        if (c.social) {
            UserInfo::getInstance().setFacebookUserId("10000000000000007");
        }
        const auto dialog = DialogLevelUp::create();  // the model says whether the player is logged in
        EXPECT_EQ(dialog->closeButton()->color(), c.closeColor);
        EXPECT_FLOAT_EQ(dialog->closeButton()->x(), c.closeX);
        ASSERT_EQ(dialog->shareButton() != nullptr, c.social);
        if (dialog->shareButton()) {
            EXPECT_FLOAT_EQ(dialog->shareButton()->x(), 50.0f);
            EXPECT_FLOAT_EQ(dialog->shareButton()->y(), dialog->closeButton()->y());
            EXPECT_EQ(dialog->shareButton()->color(), 0x35619Eu);
        }
        dialog->destroy();
    }
}

TEST_F(StepForwardDialogsTest, CloseHandsBackAtOnceAndOnlyOnce) {
    const auto dialog = show(DialogLevelUp::create(false));
    dialog->completionBlock = [this] { ++completions; };
    tapButton(dialog->closeButton());
    EXPECT_EQ(completions, 1) << "the chain goes on before the slide-out has ended";
    EXPECT_TRUE(dialog->isClosing());
    // This tap falls into the slide-out, while the button is still on the stage, and must not run
    // the completionBlock again.
    tapButton(dialog->closeButton());
    advance(0.4);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(dialog->isFinished());
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_TRUE(events.raised.empty()) << "closing keeps auto spin going";
}

TEST_F(StepForwardDialogsTest, ShareStopsAutoSpinHandsTheStoryOverAndClosesWithoutWaiting) {
    // Held by reference, so the size read after the second tap is the current one and not a copy
    // taken at the start.
    const auto& stories = social->feedDialogs;
    // The level must be in the model before the story is made, since the caption is built from it.
    UserInfo::getInstance().experienceLevel = 17;
    const auto dialog = show(DialogLevelUp::create(true));
    dialog->completionBlock = [this] { ++completions; };
    tapButton(dialog->shareButton());
    ASSERT_EQ(events.types(), std::vector<std::string>{std::string(QuillmoorEvent::AUTOSPIN_CANCEL)});
    ASSERT_EQ(stories.size(), 1u);
    EXPECT_EQ(stories[0].name, "Vantorra");
    EXPECT_EQ(stories[0].caption, "Reached Level 17");
    EXPECT_EQ(stories[0].description, "Check out Vantorra and build your Tower into the sky!");
    EXPECT_EQ(stories[0].link, "http://127.0.0.1:8787/graph/vantorra");
    EXPECT_EQ(stories[0].picture, "http://127.0.0.1:8787/content/ios-tessolin/feed/levelup_tower.png");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(dialog->isClosing());
    tapButton(dialog->shareButton());
    advance(0.4);
    EXPECT_EQ(stories.size(), 1u) << "a closing dialog shares nothing more";
    EXPECT_EQ(completions, 1);
}

TEST_F(StepForwardDialogsTest, MoveOnShowsTheWordsAndStarsOfItsReason) {
    struct Case {
        int reason;
        std::string title;
        std::string text;
        std::size_t stars;
        std::string count;  // empty: no count label
    };
    // Each dialog is given the same 1250, yet only FLOOR_READY shows it, grouped as "1,250".
    // Reason 7 is neither of the two named ones: the dialog is still built, with empty words and
    // no stars.
    const std::vector<Case> cases = {
        {DialogMoveOn::FLOOR_READY, "New Floor Ready!",
         "Great Job! You've got enough\nstars to deliver a new floor!", 1, "1,250"},
        {DialogMoveOn::MACHINE_MASTERED, "Machine Mastered!",
         "Fantastic! You've got all the stars\nneeded for this machine!", 3, ""},
        {7, "", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto dialog = DialogMoveOn::create(c.reason, 1250);
        EXPECT_EQ(dialog->title()->text(), c.title);
        EXPECT_EQ(dialog->text()->text(), c.text);
        EXPECT_EQ(dialog->stars().size(), c.stars);
        // A missing count label is read as an empty string, so the cases without one need no
        // branch of their own.
        EXPECT_EQ(dialog->starCount() ? dialog->starCount()->text() : "", c.count);
        EXPECT_EQ(dialog->modalBackgroundOpacity(), 0.0f) << "the machine stays undimmed";
        dialog->destroy();
    }
    const auto mastered = DialogMoveOn::create(DialogMoveOn::MACHINE_MASTERED);
    // The three stars form a fan: (140, -20) upright, (154, 8) turned by 15 degrees and (168, 36)
    // turned by 30.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& star = mastered->stars()[i];
        const auto step = static_cast<float>(i);
        EXPECT_FLOAT_EQ(star->x(), 140.0f + 14.0f * step);
        EXPECT_FLOAT_EQ(star->y(), -20.0f + 28.0f * step);
        EXPECT_FLOAT_EQ(star->rotation(), 15.0f * step);
        EXPECT_FLOAT_EQ(star->pivotY(), 45.0f) << "5 below the picture's centre";
    }
    mastered->destroy();
}

TEST_F(StepForwardDialogsTest, TheFloorStarTurnsOnceEverySixSecondsUntilTheDialogGoes) {
    const auto dialog = show(DialogMoveOn::create(DialogMoveOn::FLOOR_READY, 3));
    const auto star = dialog->stars().at(0);
    // The angle is read after the slide-in, when the star may already have turned, so the checks
    // below compare with this value and not with 0.
    const float start = star->rotation();
    advance(3.0);
    EXPECT_NEAR(star->rotation() - start, 180.0f, 1.0f);
    // At 60 degrees a second, 30 seconds are five whole turns, so the angle must be back where it
    // was. It is expected at start + 180, not five turns higher, so the rotation may not add up
    // over the repeats.
    advance(30.0);
    EXPECT_NEAR(star->rotation(), start + 180.0f, 1.0f) << "five more full turns";
    dialog->removeFromParent();
    dialog->destroy();
    // The test's own pointer keeps the star readable after destroy. A turn still running would
    // move it by 60 degrees in the next second.
    const float stopped = star->rotation();
    advance(1.0);
    EXPECT_EQ(star->rotation(), stopped);
}

TEST_F(StepForwardDialogsTest, ToTowerHandsBackAtOnceAndStayHereOnlyCloses) {
    openMachine();
    for (const bool toTower : {true, false}) {
        SCOPED_TRACE(toTower ? "To Tower" : "Stay Here");
        completions = 0;
        const auto dialog = show(DialogMoveOn::create(DialogMoveOn::FLOOR_READY, 9));
        EXPECT_EQ(dialog->toTowerButton()->color(), 0xAA5500u);
        EXPECT_LT(dialog->toTowerButton()->x(), 0.0f);
        EXPECT_GT(dialog->stayHereButton()->x(), 0.0f);
        dialog->completionBlock = [this] { ++completions; };
        const auto& button = toTower ? dialog->toTowerButton() : dialog->stayHereButton();
        tapButton(button);
        EXPECT_EQ(completions, toTower ? 1 : 0);
        EXPECT_TRUE(dialog->isClosing());
        // To Tower is tapped in both rounds, since it is the button that runs the completionBlock.
        // After Stay Here this shows that a closing dialog ignores even the button not yet used.
        tapButton(dialog->toTowerButton());
        advance(0.4);
        EXPECT_EQ(completions, toTower ? 1 : 0) << "a closing dialog takes no second tap";
        EXPECT_TRUE(dialog->isFinished());
    }
}

}  // namespace
