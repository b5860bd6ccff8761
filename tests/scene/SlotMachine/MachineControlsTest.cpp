#include <gtest/gtest.h>

#include "GameConstants.h"
#include "SlotMachine/AudioButton.h"
#include "SlotMachine/BetManager.h"
#include "SlotMachine/SpinButton.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "scene/SlotMachine/ReelFixture.h"

namespace {

struct MachineControlsTest : ReelFixture {
    // The helpers below hand over whatever machine is set at the time, so a test that needs other
    // bets must replace it before it builds the controls.
    std::shared_ptr<StandInSlotMachine> machine = owner({1, 5, 10});

    std::shared_ptr<BetManager> betControls() {
        auto controls = BetManager::create(machine);
        stage->addChild(controls);
        return controls;
    }
    std::shared_ptr<SpinButton> spinButton() {
        auto button = SpinButton::create(machine);
        stage->addChild(button);
        return button;
    }
    // Counts the large button sound among the recorded effects, which shows whether a press was
    // accepted.
    int pressSounds() const {
        return static_cast<int>(std::ranges::count(effects, std::string("button_press_large")));
    }
};

TEST_F(MachineControlsTest, BetStartsAtTheLastAllowedBetAndWrapsTellingTheOwner) {
    const auto controls = betControls();
    EXPECT_EQ(controls->betAmount(), 10);
    EXPECT_EQ(controls->lineAmount(), 9);
    EXPECT_EQ(controls->totalBet(), 90);

    tap(50.0f, 18.0f);  // the "Bet" button
    controls->adjustBetAmount();
    controls->adjustBetAmount();
    controls->adjustBetAmount();
    // One tap and three calls make four steps: from 10 the bet wraps to 1, goes on to 5 and 10,
    // and wraps to 1 again.
    EXPECT_EQ(machine->betChanges, (std::vector<std::int64_t>{1, 5, 10, 1}));
    EXPECT_EQ(controls->betAmount(), 1);
    EXPECT_EQ(pressSounds(), 4);
}

TEST_F(MachineControlsTest, LinesGoFromNineRoundToOneAndUpAgain) {
    const auto controls = betControls();
    // Ten steps in all, this tap and nine calls. The first wraps from 9 to 1 and the last does so
    // again, which leaves a total of 10 on 1 line.
    tap(89.0f + 50.0f, 18.0f);  // the "Lines" button
    for (int i = 0; i < 9; ++i) {
        controls->adjustLineAmount();
    }
    EXPECT_EQ(machine->lineChanges, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
    EXPECT_EQ(controls->totalBet(), 10);
}

TEST_F(MachineControlsTest, LockedBetsChangeNothingAndPlayNoSound) {
    const auto controls = betControls();
    // Setting the field alone must block both the direct calls and a real tap.
    controls->betsLocked = true;
    controls->adjustBetAmount();
    controls->adjustLineAmount();
    tap(50.0f, 18.0f);
    EXPECT_EQ(controls->totalBet(), 90);
    EXPECT_TRUE(machine->betChanges.empty());
    EXPECT_TRUE(machine->lineChanges.empty());
    EXPECT_EQ(pressSounds(), 0);

    controls->setBetsLocked(false);
    controls->adjustLineAmount();
    EXPECT_EQ(controls->lineAmount(), 1);
}

TEST_F(MachineControlsTest, ASingleBetMachineShowsTheUnlockMessageOnEveryBetTap) {
    machine = owner({25});
    const auto controls = betControls();
    // Messages are appended as children, so the first one will sit at this index and the second
    // right after it.
    const int before = controls->numChildren();
    controls->adjustBetAmount();
    advance(0.2);
    controls->adjustBetAmount();
    EXPECT_EQ(controls->betAmount(), 25);
    EXPECT_EQ(controls->numChildren(), before + 2);
    const auto message = controls->childAt(before);
    // The first message is now 0.5 s old: fully visible and risen to y = -20. Three seconds later
    // both have removed themselves.
    advance(0.3);
    EXPECT_FLOAT_EQ(message->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(message->y(), -20.0f);
    advance(3.0);
    EXPECT_EQ(controls->numChildren(), before);
}

TEST_F(MachineControlsTest, AMachineWithoutAPositiveBetIsRefusedAndItsControlsStayHarmless) {
    EXPECT_EQ(BetManager::refusalFor({}), "The machine allows no bet");
    // A result means refusal and holds the reason. One positive bet is enough for a machine to be
    // accepted, as {0, 5} shows.
    EXPECT_TRUE(BetManager::refusalFor({0}));
    EXPECT_TRUE(BetManager::refusalFor({-5, 0}));
    EXPECT_FALSE(BetManager::refusalFor({0, 5}));

    machine = owner({});
    const auto controls = betControls();
    controls->adjustBetAmount();
    EXPECT_EQ(controls->betAmount(), 0);
    EXPECT_EQ(controls->totalBet(), 0);
    EXPECT_TRUE(machine->betChanges.empty());

    // Bets of 0 or less are never offered.
    machine = owner({0, 5, -1});
    const auto mixed = betControls();
    EXPECT_EQ(mixed->betOptions(), (std::vector<std::int64_t>{5}));
}

TEST_F(MachineControlsTest, AQuickSecondTapTurnsAutoSpinOnAndAnyTapTurnsItOff) {
    const auto button = spinButton();
    // The first tap, however soon after the button was built, only spins.
    button->hitSpin();
    EXPECT_FALSE(button->autoSpinEnabled());
    EXPECT_EQ(machine->pullHandleCalls, 1);

    advance(0.6);
    // 0.6 s after the first tap is too late for a double tap, so this only spins. The tap below
    // comes 0.4 s after this one and turns auto spin on, while still pulling the handle for the
    // third time.
    button->hitSpin();
    EXPECT_FALSE(button->autoSpinEnabled());
    advance(0.4);
    tap(130.0f, 22.0f);
    EXPECT_TRUE(button->autoSpinEnabled());
    EXPECT_EQ(machine->pullHandleCalls, 3);
    EXPECT_EQ(button->mainCaption()->text(), "Auto Spin");
    EXPECT_EQ(button->subCaption()->text(), "Tap to Stop");

    // A tap while auto spin runs stops it without a spin; the very next tap is a single one.
    button->hitSpin();
    // The stopping tap does not count as the first half of a double tap. Otherwise this one, with
    // no time in between, would turn auto spin on again.
    button->hitSpin();
    EXPECT_FALSE(button->autoSpinEnabled());
    EXPECT_EQ(machine->pullHandleCalls, 4);
    EXPECT_EQ(button->mainCaption()->text(), "Spin!");
    EXPECT_EQ(button->subCaption()->text(), "Double Tap for Auto");

    advance(0.1);
    button->hitSpin();
    EXPECT_TRUE(button->autoSpinEnabled());
    // Auto spin can also be ended from outside by this event, without a tap.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::AUTOSPIN_CANCEL);
    EXPECT_FALSE(button->autoSpinEnabled());
    button->destroy();
}

TEST_F(MachineControlsTest, AnActivePowerupWithoutStockTakesThePowerupLayoutButShowsNoBadge) {
    auto& user = UserInfo::getInstance();
    user.setPowerupInventoryAmount(2, GameConstants::MULTIPLIER_X2);
    ASSERT_TRUE(user.setActivePowerup(GameConstants::MULTIPLIER_X2));
    const auto stocked = spinButton();
    ASSERT_NE(stocked->badge(), nullptr);
    // The badge sits 40 right of and 3 below (130, 22), the middle of the 260 by 44 button
    // picture.
    EXPECT_FLOAT_EQ(stocked->badge()->x(), 40.0f + 130.0f);
    EXPECT_FLOAT_EQ(stocked->badge()->y(), 3.0f + 22.0f);

    // The powerup stays active with a stock of 0. The layout follows the active powerup and the
    // badge follows the stock, so the new button moves its caption 26 to the left and hides the
    // second caption, yet has no badge.
    user.setPowerupInventoryAmount(0, GameConstants::MULTIPLIER_X2);
    const auto button = spinButton();
    advance(0.1);
    EXPECT_EQ(button->badge(), nullptr);
    EXPECT_FLOAT_EQ(button->mainCaption()->x(), 130.0f - 26.0f);
    EXPECT_FALSE(button->subCaption()->visible());
    button->hitSpin();
    advance(0.1);
    button->hitSpin();
    EXPECT_EQ(button->mainCaption()->text(), "Auto!");

    // Changing the powerup drops the shown badge and brings the captions back.
    ASSERT_TRUE(user.setActivePowerup(GameConstants::MULTIPLIER_NONE));
    EXPECT_EQ(stocked->badge(), nullptr);
    // The badge goes at once, but the captions are given 0.2 s to return to the middle.
    advance(0.2);
    EXPECT_FLOAT_EQ(stocked->mainCaption()->x(), 130.0f);
    EXPECT_TRUE(stocked->subCaption()->visible());

    // A chosen powerup's badge appears when its flight lands on the button.
    user.setPowerupInventoryAmount(3, GameConstants::MULTIPLIER_X3);
    ASSERT_TRUE(user.setActivePowerup(GameConstants::MULTIPLIER_X3));
    // Choosing a powerup that is in stock does not show the badge yet; that waits for
    // POWERUP_ARRIVED.
    EXPECT_EQ(stocked->badge(), nullptr);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::POWERUP_ARRIVED);
    ASSERT_NE(stocked->badge(), nullptr);
    EXPECT_EQ(stocked->badge()->parent(), stocked.get());
    stocked->destroy();
    button->destroy();
}

// The picture a button's face shows.
std::shared_ptr<engine::Texture> facePicture(const engine::DisplayObjectContainer& container) {
    for (const auto& child : container.children()) {
        if (const auto image = std::dynamic_pointer_cast<engine::Image>(child)) {
            return image->texture();
        }
        if (const auto inner = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) {
            if (auto found = facePicture(*inner)) {
                return found;
            }
        }
    }
    return nullptr;
}

TEST_F(MachineControlsTest, TheSoundButtonFlipsTheSettingAndFollowsIt) {
    auto& user = UserInfo::getInstance();
    user.setSoundEnabled(true);
    const auto button = AudioButton::create();
    stage->addChild(button);
    EXPECT_EQ(facePicture(*button), pictures["sound_on"]);

    tap(16.0f, 16.0f);
    EXPECT_FALSE(user.soundEnabled());
    EXPECT_EQ(facePicture(*button), pictures["sound_off"]);

    // A change made elsewhere shows too.
    user.setSoundEnabled(true);
    EXPECT_EQ(facePicture(*button), pictures["sound_on"]);
    tap(16.0f, 16.0f);
    // Two taps flip the setting off and on again, so it ends where it began.
    tap(16.0f, 16.0f);
    EXPECT_TRUE(user.soundEnabled());
    button->destroy();
}

}  // namespace
