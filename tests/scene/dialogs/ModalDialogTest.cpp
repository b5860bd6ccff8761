/*
 * Tests the life of a modal dialog: how it holds its content, opens, closes, joins a queue and is
 * destroyed. The fixture's hooks and delegate functions write short words into one trail, so a
 * test can compare what ran, how often and in which order. Adding the dialog to the stage starts
 * the opening, dismissDialog() starts the closing, and advance() moves both along. Tests about
 * closing clear the trail after the opening, so that "opened" does not get into their results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/ModalDialog.h"
#include "dialogs/ModalDialogDelegate.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Log.h"
#include "support/GameTest.h"

namespace {

// A dialog with content whose every hook and delegate call is written into one shared trail.
struct ModalDialogTest : GameTest {
    ModalDialogTest() {
        // Without content the dialog would dismiss itself as soon as it reached the stage.
        dialog->addChild(engine::Quad::create(50, 50));
        dialog->onOpenAnimationComplete = [this] { trail.push_back("opened"); };
        dialog->onDialogWillClose = [this] { trail.push_back("willClose"); };
        // Notes whether the dialog still had a parent when the hook ran, which tells a call made
        // before the removal from one made after it.
        dialog->onCloseComplete = [this] {
            trail.push_back(std::string("closeComplete") + (dialog->parent() ? " in parent" : " removed"));
        };
        delegate->modalDialogAdded = [this](const std::shared_ptr<ModalDialog>&) {
            trail.push_back("added");
        };
        delegate->modalDialogIsClosing = [this](const std::shared_ptr<ModalDialog>& closing) {
            trail.push_back(std::string("isClosing") + (closing->parent() ? " in parent" : " removed"));
        };
        dialog->setDelegate(delegate);
    }

    std::shared_ptr<ModalDialog> dialog = std::make_shared<ModalDialog>();
    std::shared_ptr<ModalDialogDelegate> delegate = std::make_shared<ModalDialogDelegate>();
    std::vector<std::string> trail;
};

TEST_F(ModalDialogTest, HoldsTheBackgroundAndTheCentredContentLayerOnlyAndRedirectsContent) {
    auto first = engine::Quad::create(1, 1);
    auto second = engine::Quad::create(1, 1);
    dialog->addChild(first);
    // Index 0 counts within the content layer, not the dialog. The fixture's own quad moves to 1
    // and first to 2, while the background and the layer remain the dialog's two direct children.
    dialog->addChildAt(second, 0);

    ASSERT_EQ(dialog->numChildren(), 2);
    EXPECT_EQ(dialog->childAt(0), dialog->modalBackground());
    EXPECT_EQ(dialog->childAt(1), dialog->baseLayer());
    EXPECT_EQ(dialog->baseLayer()->childAt(0), second);
    EXPECT_EQ(dialog->baseLayer()->childAt(2), first);
    // The centre of a 480 by 320 stage is (240, 160).
    EXPECT_EQ(dialog->baseLayer()->x(), 240.0f);
    EXPECT_EQ(dialog->baseLayer()->y(), 160.0f);
    EXPECT_FLOAT_EQ(dialog->modalBackground()->alpha(), 0.3f);
    EXPECT_EQ(dialog->modalBackground()->width(), 480.0f);
    EXPECT_EQ(dialog->modalBackground()->height(), 320.0f);
    EXPECT_EQ(dialog->dialogPriority(), 99);
}

TEST_F(ModalDialogTest, OpensFromBelowWhileTheBackgroundFadesInAndRunsTheHookAtTheEnd) {
    engine::LogCapture log;
    stage->addChild(dialog);
    // The opening takes its start values as soon as the dialog is added: the layer waits below the
    // 320-point stage and the background is clear.
    EXPECT_EQ(dialog->baseLayer()->y(), 640.0f);
    EXPECT_EQ(dialog->modalBackground()->alpha(), 0.0f);

    advance(0.15);
    EXPECT_GT(dialog->modalBackground()->alpha(), 0.0f);
    EXPECT_LT(dialog->modalBackground()->alpha(), 0.3f);
    EXPECT_LT(dialog->baseLayer()->y(), 640.0f);
    EXPECT_TRUE(trail.empty());

    // Brings the total to 0.32 s, just past the end of the opening. Before that the trail was
    // empty, so the hook belongs to the end and not to the start.
    advance(0.17);
    EXPECT_FLOAT_EQ(dialog->baseLayer()->y(), 160.0f);
    EXPECT_FLOAT_EQ(dialog->modalBackground()->alpha(), 0.3f);
    EXPECT_EQ(trail, std::vector<std::string>{"opened"});
    EXPECT_TRUE(log.contains("dialog opened"));
    EXPECT_TRUE(dialog->openAnimation) << "the stock opening is kept";
}

TEST_F(ModalDialogTest, TheBackOutSlideOvershootsItsPlace) {
    stage->addChild(dialog);
    float highest = 640.0f;
    // Eighteen frames of 1/60 s make 0.3 s. A smaller y is higher up, so a lowest value under 160
    // means the layer went past its resting place before settling back.
    for (int frame = 0; frame < 18; ++frame) {
        advance(1.0 / 60.0);
        highest = std::min(highest, dialog->baseLayer()->y());
    }
    EXPECT_LT(highest, 160.0f);
}

TEST_F(ModalDialogTest, ClosingRunsTheHooksInOrderAndDestroysTheDialog) {
    engine::LogCapture log;
    stage->addChild(dialog);
    advance(0.35);
    trail.clear();

    dialog->dismissDialog();
    // Touches are off from the moment of dismissal, so a closing dialog cannot be pressed while it
    // slides away.
    EXPECT_FALSE(dialog->touchable());
    EXPECT_EQ(trail, std::vector<std::string>{"willClose"});
    EXPECT_TRUE(dialog->closeAnimation) << "the stock closing is kept";

    // At 0.21 s the fade is over but the slide is not; the dialog leaves the stage when the longer
    // of the two ends. The next step brings the total to 0.31 s.
    advance(0.21);
    EXPECT_FLOAT_EQ(dialog->modalBackground()->alpha(), 0.0f);
    EXPECT_EQ(dialog->parent(), stage.get()) << "the slide takes 0.3 s, the fade 0.2 s";

    advance(0.1);
    // The delegate hears of the close before onCloseComplete runs, and both find the dialog
    // already removed.
    EXPECT_EQ(trail, (std::vector<std::string>{"willClose", "isClosing removed", "closeComplete removed"}));
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->baseLayer(), nullptr) << "destroyed";
    EXPECT_EQ(dialog->modalBackground(), nullptr);
    EXPECT_EQ(dialog->delegate(), nullptr);
    EXPECT_TRUE(log.contains("dialog closed"));
}

TEST_F(ModalDialogTest, ACloseEndsExactlyOnceHoweverDismissalsAreMixed) {
    struct Case {
        const char* name;
        bool firstAnimated;
        bool secondAnimated;
        std::vector<std::string> expected;
    };
    // The first dismissal decides which hooks run. Begun with animation, a close ends with all
    // three words, even when an instant dismissal cuts it short. Begun instantly, it gives the
    // delegate's word alone, and a later animated call adds nothing.
    const std::vector<Case> cases = {
        {"animated, then instant mid-slide",
         true,
         false,
         {"willClose", "isClosing removed", "closeComplete removed"}},
        {"animated twice", true, true, {"willClose", "isClosing removed", "closeComplete removed"}},
        {"instant, then animated", false, true, {"isClosing removed"}},
        {"instant twice", false, false, {"isClosing removed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A close destroys the dialog, so each case needs a new one with its hooks set again. The
        // delegate is not destroyed and serves all the cases.
        dialog = std::make_shared<ModalDialog>();
        dialog->addChild(engine::Quad::create(10, 10));
        dialog->onDialogWillClose = [this] { trail.push_back("willClose"); };
        dialog->onCloseComplete = [this] {
            trail.push_back(std::string("closeComplete") + (dialog->parent() ? " in parent" : " removed"));
        };
        dialog->setDelegate(delegate);
        stage->addChild(dialog);
        advance(0.35);
        trail.clear();

        dialog->dismissDialog(c.firstAnimated);
        // Falls within the 0.3 s slide, so the second call meets an animated close half done or an
        // instant one already finished.
        advance(0.1);
        dialog->dismissDialog(c.secondAnimated);
        advance(1.0);

        EXPECT_EQ(trail, c.expected);
        EXPECT_TRUE(dialog->isFinished());
        EXPECT_EQ(stage->numChildren(), 0);
    }
}

TEST_F(ModalDialogTest, AnInstantDismissRunsNoHookButTellsTheDelegate) {
    stage->addChild(dialog);
    advance(0.35);
    trail.clear();

    // No time is stepped afterwards: removal, the delegate's call and destruction are all done
    // when this returns.
    dialog->dismissDialog(false);

    EXPECT_EQ(trail, std::vector<std::string>{"isClosing removed"});
    EXPECT_EQ(dialog->baseLayer(), nullptr);
}

TEST_F(ModalDialogTest, ADialogAddedAgainDoesNotOpenAgain) {
    stage->addChild(dialog);
    advance(0.35);
    dialog->removeFromParent();
    // The first arrival used up the opening. Coming back, the layer stays at 160 instead of
    // starting from below, and the hook does not run a second time.
    stage->addChild(dialog);
    advance(0.35);

    EXPECT_EQ(trail, std::vector<std::string>{"opened"});
    EXPECT_FLOAT_EQ(dialog->baseLayer()->y(), 160.0f);
}

TEST_F(ModalDialogTest, AnEmptyDialogDismissesItselfAtOnceOnArrival) {
    engine::LogCapture log;
    auto empty = std::make_shared<ModalDialog>();
    empty->setDelegate(delegate);
    // The dismissal happens inside this call, so the stage is already empty on the next line, with
    // no time stepped.
    stage->addChild(empty);

    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(trail, std::vector<std::string>{"isClosing removed"});
    EXPECT_TRUE(log.contains("NO CHILDREN ATTACHED TO DIALOG, DISMISSING..."));
}

TEST_F(ModalDialogTest, WithoutAnimationTheOpeningHookRunsAtOnceAndTheBackgroundKeepsItsOpacity) {
    dialog->animateOpen = false;
    // Set before the dialog is added. With no fade to bring the background up, it must keep this
    // value and not jump to the usual 0.3.
    dialog->setModalBackgroundOpacity(0.0f);
    stage->addChild(dialog);

    EXPECT_EQ(trail, std::vector<std::string>{"opened"});
    EXPECT_EQ(dialog->baseLayer()->y(), 160.0f);
    EXPECT_EQ(dialog->modalBackground()->alpha(), 0.0f);
}

TEST_F(ModalDialogTest, TheQueueHearsOfTheDialogOnlyThroughADelegateThatQueues) {
    dialog->addToModalQueue();
    EXPECT_EQ(trail, std::vector<std::string>{"added"});

    // A delegate without this function, and then no delegate at all: both calls must pass quietly
    // and leave the trail at its one entry.
    delegate->modalDialogAdded = nullptr;
    dialog->addToModalQueue();
    dialog->setDelegate({});
    dialog->addToModalQueue();
    EXPECT_EQ(trail, std::vector<std::string>{"added"});
}

TEST_F(ModalDialogTest, ACustomClosingRunsItsOwnLengthAndEndsInTheSameFinish) {
    stage->addChild(dialog);
    advance(0.35);
    // Hands back a paused tween, so its 0.5 s are counted from the dismissal, when the dialog sets
    // it going.
    dialog->closeAnimation = [this] {
        return juggler->tween(dialog->baseLayer(), 0.5).scaleTo(0.1f).paused().tween();
    };
    dialog->dismissDialog();

    // The background's fade keeps its own length and is over by now, while the longer custom
    // closing still holds the dialog on the stage. At 0.55 s that has ended too.
    advance(0.45);
    EXPECT_EQ(dialog->parent(), stage.get());
    EXPECT_FLOAT_EQ(dialog->modalBackground()->alpha(), 0.0f);
    advance(0.1);
    EXPECT_EQ(dialog->parent(), nullptr);
}

TEST_F(ModalDialogTest, DismissingADestroyedDialogFinishesAtOnce) {
    stage->addChild(dialog);
    advance(0.35);
    dialog->destroy();
    trail.clear();

    dialog->dismissDialog();
    // There is no "isClosing" here: destroying the dialog has dropped its delegate, while its own
    // two hooks are still there to run.
    EXPECT_EQ(trail, (std::vector<std::string>{"willClose", "closeComplete removed"}));

    dialog->destroy();  // a second destroy finds nothing to do
}

TEST_F(ModalDialogTest, ADialogKeepsTheCentreOfTheScreenItWasBuiltFor) {
    // The centre is fixed when a dialog is built: 480 / 2 = 240 for the fixture's dialog, made
    // before the change, and 568 / 2 = 284 for one made after it.
    setStageWidth(568.0f);
    EXPECT_EQ(dialog->baseLayer()->x(), 240.0f);
    EXPECT_EQ(std::make_shared<ModalDialog>()->baseLayer()->x(), 284.0f);
}

}  // namespace
