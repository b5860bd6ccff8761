/*
 * Drives the small message, loading and confirmation dialogs and the spinner overlays on a
 * simulated stage, and reads back their texts, parents and callback counts. A test creates a
 * dialog, moves time on with advance, triggers a button and advances again so that a closing
 * dialog can leave the stage. Timing is part of what is checked, so the steps are chosen to fall
 * just before or after a slide, a wait or a tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DialogConfirmation.h"
#include "dialogs/DialogConfirmationDelegate.h"
#include "dialogs/DialogConnectionError.h"
#include "dialogs/DialogError.h"
#include "dialogs/DialogLoading.h"
#include "engine/controls/Button.h"
#include "engine/controls/ProgressBar.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/FBConnectingIndicator.h"

namespace {

// Fires the event straight at the button, so no touch or hit test is involved. A press therefore
// reaches the button even while its dialog is sliding out.
void press(const std::shared_ptr<engine::Button>& button) {
    button->dispatchEventWith(engine::Event::TRIGGERED, true);
}

struct CommonDialogsTest : GameTest {};

TEST_F(CommonDialogsTest, TheErrorDialogReadsByCode) {
    struct Case {
        int code;
        std::string message;
        std::string button;
    };
    // The last two rows cover the fallback: a code without wording of its own is printed into a
    // general message, minus sign included, and the button reads 'Close'.
    const std::vector<Case> cases = {
        {101,
         "This game requires an active internet connection.\nClick 'Retry' when you have an internet "
         "connection "
         "again.",
         "Retry"},
        {1002, "This tourney has ended! Go back to the lobby, a new tourney will start soon.", "Lobby"},
        {1009, "Something went wrong logging in to facebook.\nPlease try again.", "Ok"},
        {1013, "This version of the game is out of date.\nPlease update the game to keep playing.", "Ok"},
        {9001,
         "There was an error while downloading images for this game.\nCheck your internet connection and try "
         "again.",
         "Retry"},
        {9002, "Low disk space. Please try deleting some content from your phone and try again.", "Retry"},
        {1005, "Oops! That's an error. CODE: 1005", "Close"},
        {-7, "Oops! That's an error. CODE: -7", "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto dialog = DialogError::create(c.code);
        EXPECT_EQ(dialog->messageField()->text(), c.message);
        EXPECT_EQ(dialog->messageField()->fontName(), "CandalTiny");
        EXPECT_EQ(dialog->button()->text(), c.button);
    }
}

// A caller that gives the button another name (a failed spin's "OK", a failed load's "Lobby") gets
// a message that tells the player to press that button, not one the dialog does not show.
TEST_F(CommonDialogsTest, TheMessageNamesTheButtonTheDialogShows) {
    struct Case {
        int code;
        std::string caption;
        std::string message;
    };
    // For 101 the caption is also put between the quotes of the message, so 'Lobby' changes both
    // texts. The general message for 1000 mentions no button, so there the caption shows on the
    // button alone.
    const std::vector<Case> cases = {
        {101, "OK",
         "This game requires an active internet connection.\nClick 'OK' when you have an internet "
         "connection again."},
        {101, "Lobby",
         "This game requires an active internet connection.\nClick 'Lobby' when you have an "
         "internet connection again."},
        {1000, "OK", "Oops! That's an error. CODE: 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto dialog = DialogError::create(c.code, c.caption);
        EXPECT_EQ(dialog->messageField()->text(), c.message);
        EXPECT_EQ(dialog->button()->text(), c.caption);
    }
    const auto lost = DialogConnectionError::create([] {});
    EXPECT_NE(lost->messageField()->text().find("'" + lost->button()->text() + "'"), std::string::npos);
}

TEST_F(CommonDialogsTest, RetryRunsTheCompletionWhileTheDialogStillSlidesOut) {
    const auto dialog = DialogError::create(101);
    int completions = 0;
    bool stillShown = false;
    // Both facts are sampled inside the callback because they are gone afterwards: the dialog must
    // still have a parent and already be closing when the completion runs. A completion called
    // after removal would leave stillShown false.
    dialog->completionBlock = [&] {
        ++completions;
        stillShown = dialog->parent() != nullptr && dialog->isClosing();
    };
    stage->addChild(dialog);
    advance(0.35);

    press(dialog->button());
    press(dialog->button());  // a second tap while it slides out does nothing more
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(stillShown);

    advance(0.35);
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(CommonDialogsTest, ATapOnTheButtonClosesTheDialogAndTapsDuringTheSlideFindNothing) {
    const auto dialog = DialogError::create(101);
    int completions = 0;
    dialog->completionBlock = [&] { ++completions; };
    stage->addChild(dialog);
    advance(0.35);
    // The touch point is the button's pivot converted to stage coordinates, worked out once while
    // the dialog is at rest. The second tap reuses it although the dialog has begun to leave.
    const engine::Point centre =
        dialog->button()->localToGlobal({dialog->button()->pivotX(), dialog->button()->pivotY()});

    for (int tap = 0; tap < 2; ++tap) {
        stage->injectTouch(1, engine::TouchPhase::Began, centre.x, centre.y);
        stage->injectTouch(1, engine::TouchPhase::Ended, centre.x, centre.y);
        advance(0.05);
    }
    EXPECT_EQ(completions, 1);
    // With the 0.1 s spent in the loop, 0.4 s have passed since the first tap, enough for the
    // slide out to end.
    advance(0.3);
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(CommonDialogsTest, AnErrorThatNoRetryCanFixStillRunsTheCompletionThatLeadsOn) {
    // A failed machine load returns to the lobby from here whatever the code; its caller, not the
    // dialog, knows whether the completion is a retry.
    const auto dialog = DialogError::create(1013);
    int completions = 0;
    dialog->completionBlock = [&] { ++completions; };
    stage->addChild(dialog);
    advance(0.35);

    press(dialog->button());
    advance(0.35);

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stage->numChildren(), 0);
    EXPECT_TRUE(DialogError::retryCanSucceed(101));
    EXPECT_FALSE(DialogError::retryCanSucceed(1013));
}

TEST_F(CommonDialogsTest, WithoutACallbackTheButtonOnlyCloses) {
    // The two dialogs reach the same state differently: one has its completionBlock left unset,
    // the other is given a null function. Each must skip the call and still leave the stage.
    for (const std::shared_ptr<MessageDialog>& dialog : std::vector<std::shared_ptr<MessageDialog>>{
             DialogError::create(1005), DialogConnectionError::create(nullptr)}) {
        stage->addChild(dialog);
        advance(0.35);
        press(dialog->button());
        advance(0.35);
        EXPECT_EQ(stage->numChildren(), 0);
    }
}

TEST_F(CommonDialogsTest, TheConnectionErrorRetriesOnItsGreenButton) {
    int retries = 0;
    const auto dialog = DialogConnectionError::create([&] { ++retries; });
    EXPECT_EQ(dialog->messageField()->fontName(), "Helvetica");
    EXPECT_EQ(dialog->button()->text(), "Retry");
    EXPECT_EQ(dialog->button()->color(), 0x337B3Du);
    stage->addChild(dialog);
    advance(0.35);

    press(dialog->button());
    EXPECT_EQ(retries, 1);
}

TEST_F(CommonDialogsTest, LoadingDotsGrowEveryFourTenthsOfASecondUntilDestroyed) {
    // The dialog is not put on the stage here, so the dots have to run from creation and not from
    // being shown.
    const auto dialog = DialogLoading::create(false);
    EXPECT_EQ(dialog->label()->text(), "Loading.");
    EXPECT_EQ(dialog->modalBackgroundOpacity(), 0.0f);
    EXPECT_EQ(dialog->label()->y(), 70.0f);

    const std::vector<std::string> expected = {"Loading..", "Loading...", "Loading", "Loading."};
    // The extra 0.05 s keeps the readings clear of the ticks: they fall at 0.45, 0.85, 1.25 and
    // 1.65 s, after ticks at 0.4, 0.8, 1.2 and 1.6 s.
    advance(0.05);
    for (const std::string& text : expected) {
        advance(0.4);
        EXPECT_EQ(dialog->label()->text(), text);
    }

    dialog->destroy();
    // Two seconds hold five more ticks, one more than the four-step cycle, so a timer still
    // running would leave 'Loading..' here. A wait of exactly four ticks would hide it.
    advance(2.0);
    EXPECT_EQ(dialog->label()->text(), "Loading.");
}

TEST_F(CommonDialogsTest, TheLoadingDialogWaitsInsteadOfSliding) {
    const auto dialog = DialogLoading::create();
    bool opened = false;
    dialog->onOpenAnimationComplete = [&] { opened = true; };
    stage->addChild(dialog);
    EXPECT_EQ(dialog->baseLayer()->y(), 160.0f);
    // The readings at 0.45 and 0.55 s lie on either side of the open callback. The close below is
    // held to the same window.
    advance(0.45);
    EXPECT_FALSE(opened);
    advance(0.1);
    EXPECT_TRUE(opened);

    dialog->dismissDialog();
    advance(0.45);
    EXPECT_EQ(dialog->parent(), stage.get());
    EXPECT_EQ(dialog->baseLayer()->y(), 160.0f);
    advance(0.1);
    EXPECT_EQ(dialog->parent(), nullptr);
}

TEST_F(CommonDialogsTest, TheProgressBarIsAddedOnceAndKeepsItsValue) {
    const auto dialog = DialogLoading::create();
    dialog->reportProgress(0.5f);  // no bar yet: nothing happens
    EXPECT_FALSE(dialog->isProgressBarVisible());

    dialog->showProgressBar(true);
    dialog->reportProgress(0.4f);
    // Showing the bar again must keep the existing one: a fresh bar would lose the 0.4, and a
    // second one would raise the child count above 2.
    dialog->showProgressBar(true);
    EXPECT_TRUE(dialog->isProgressBarVisible());
    EXPECT_FLOAT_EQ(dialog->progressBar()->value(), 0.4f);
    EXPECT_EQ(dialog->baseLayer()->numChildren(), 2);

    dialog->showProgressBar(false);
    dialog->showProgressBar(false);
    EXPECT_FALSE(dialog->isProgressBarVisible());
    EXPECT_EQ(dialog->baseLayer()->numChildren(), 1);
}

// Joins a confirmation dialog to a delegate that appends each answer to choices, so a test sees
// both the value and how often it was given. The member initialisers run before the constructor
// body, so dialog and owner exist when it connects them.
struct ConfirmationTest : GameTest {
    ConfirmationTest() {
        owner->confirmReturnChooseFacebook = [this](bool useFacebook) { choices.push_back(useFacebook); };
        dialog->setDelegate(owner);
    }
    std::shared_ptr<DialogConfirmation> dialog = DialogConfirmation::create();
    std::shared_ptr<DialogConfirmationDelegate> owner = std::make_shared<DialogConfirmationDelegate>();
    std::vector<bool> choices;
};

TEST_F(ConfirmationTest, TheLoginConfirmationOffersFacebookOrGuest) {
    // The buttons come from this call, and it has to precede addChild, because a dialog shown
    // without it closes itself.
    dialog->initForLoginConfirmation();
    ASSERT_EQ(dialog->buttons().size(), 2u);
    EXPECT_EQ(dialog->buttons()[0]->text(), "facebook");
    EXPECT_EQ(dialog->buttons()[0]->color(), 0x425885u);
    EXPECT_EQ(dialog->buttons()[1]->text(), "guest");
    EXPECT_EQ(dialog->buttons()[1]->color(), 0xDBD9D7u);
    stage->addChild(dialog);
    advance(0.35);

    press(dialog->buttons()[0]);
    EXPECT_EQ(choices, std::vector<bool>{true});
    EXPECT_TRUE(dialog->isClosing());
}

TEST_F(ConfirmationTest, TheFeatureListWithoutLoginHasOneCentredContinueThatAnswersFalse) {
    dialog->initWithFacebookFeatureList(false);
    ASSERT_EQ(dialog->buttons().size(), 1u);
    const auto& button = dialog->buttons()[0];
    EXPECT_EQ(button->text(), "Continue");
    EXPECT_EQ(button->x(), 0.0f);
    stage->addChild(dialog);
    advance(0.35);

    press(button);
    advance(0.35);
    EXPECT_EQ(choices, std::vector<bool>{false});
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(ConfirmationTest, AChoiceWithoutAListeningDelegateStillCloses) {
    dialog->initWithFacebookFeatureList(true);
    EXPECT_EQ(dialog->buttons()[1]->text(), "Decline");
    // This replaces the recording owner with a delegate that has no handler for the choice, so
    // choices must stay empty while the dialog still closes.
    dialog->setDelegate(std::make_shared<ModalDialogDelegate>());
    stage->addChild(dialog);
    advance(0.35);

    press(dialog->buttons()[1]);
    advance(0.35);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(ConfirmationTest, AnUnfilledConfirmationClosesItself) {
    // Neither init method has been called, so the dialog must be off the stage as soon as addChild
    // returns, with no time advanced.
    stage->addChild(dialog);
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(CommonDialogsTest, IndicatorSpinnersTurnOnceEveryThreeSecondsUntilDestroyed) {
    const auto quiet = ActivityIndicator::create();
    const auto captioned = ActivityIndicator::create("Please wait", 12);
    const auto connecting = FBConnectingIndicator::create();
    EXPECT_EQ(quiet->caption(), nullptr);
    EXPECT_EQ(quiet->modalBackgroundOpacity(), 0.0f);
    EXPECT_EQ(captioned->caption()->text(), "Please wait");
    EXPECT_EQ(captioned->spinner()->y(), quiet->spinner()->y() - 10.0f);
    EXPECT_FLOAT_EQ(connecting->modalBackgroundOpacity(), 0.3f);

    // One turn in 3 s is 120 degrees a second. After 4 s the total is 480, which must read as 120
    // again, so the angle starts over with each lap instead of growing.
    advance(1.0);
    EXPECT_NEAR(quiet->spinner()->rotation(), 120.0f, 0.5f);
    EXPECT_NEAR(connecting->spinner()->rotation(), 120.0f, 0.5f);
    advance(3.0);
    EXPECT_NEAR(quiet->spinner()->rotation(), 120.0f, 0.5f) << "it keeps turning, lap after lap";

    // Held in a local because destroy drops the layer. If the turn went on, another second would
    // bring this spinner to 240 degrees.
    const auto spinner = quiet->spinner();
    quiet->destroy();
    advance(1.0);
    EXPECT_NEAR(spinner->rotation(), 120.0f, 0.5f);
    EXPECT_EQ(quiet->baseLayer(), nullptr);
}

}  // namespace
