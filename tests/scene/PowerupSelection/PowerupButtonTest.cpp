// The "Powerups" button over a real reel window: the stock plate follows the stocks only while
// the reels stand, hops at a spin's start only with stock and nothing active, and the spin's end
// switches off a powerup whose stock ran out.
#include <gtest/gtest.h>

#include "GameConstants.h"
#include "PowerupSelection/PowerupButton.h"
#include "SlotMachine/WheelManager.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/controls/Button.h"
#include "engine/text/TextField.h"
#include "scene/SlotMachine/ReelFixture.h"

namespace {

void raise(std::string_view type) {
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(type);
}

// The constructor builds the reels only; each test sets its stocks and active kind first and then
// calls build(), because the button reads them when it is made. A spin needs build() as well,
// since the stop callback dereferences the button.
struct PowerupButtonTest : ReelFixture {
    PowerupButtonTest() {
        // The 160 point width is what the last test measures the plate's place from.
        addPicture("button_blank_wide", 160, 36);
        addPicture("color_swatch_red", 6, 6);
        wheels = WheelManager::create(fullMachine());
        wheels->delegate = machine;
        stage->addChild(wheels);
        // What the play state does when the third reel has stopped.
        machine->onLastWheelStopped = [this] {
            // The order matters: the stop event lets the plate show the stocks that came in during
            // the spin, and only then is a used up kind switched off.
            raise(QuillmoorEvent::MACHINE_SPIN_STOP);
            button->evaluateActivePowerupQuantity();
        };
    }
    // The button was handed the reels, so it goes first. It is null when a test has already
    // destroyed and reset it.
    ~PowerupButtonTest() override {
        if (button) {
            button->destroy();
        }
        wheels->destroy();
    }

    void build() {
        button = PowerupButton::create([this] { ++touches; }, wheels);
        button->setPosition(100, 200);
        stage->addChild(button);
    }
    // An empty string stands for a hidden plate, so one comparison covers both visibility and
    // number.
    std::string shownTotal() const {
        return button->stockBadge()->visible() ? button->stockCount()->text() : "";
    }
    void spinUntilStopped() {
        // The limit of 2000 frames keeps reels that never stop from hanging the run. The call
        // count is not reset, so this waits for the first spin of a test only.
        for (int frame = 0; frame < 2000 && machine->lastWheelStoppedCalls == 0; ++frame) {
            ReelFixture::frame();
        }
        ASSERT_EQ(machine->lastWheelStoppedCalls, 1);
    }

    std::shared_ptr<StandInSlotMachine> machine = owner({10});
    std::shared_ptr<WheelManager> wheels;
    std::shared_ptr<PowerupButton> button;
    int touches = 0;
};

TEST_F(PowerupButtonTest, ASpinThatUsesUpTheActiveKindShowsTheNewTotalOnlyAtTheStopThenSwitchesItOff) {
    auto& user = UserInfo::getInstance();
    // Stocks come before the choice, as a kind is made active while it is in stock. The plate adds
    // up the kinds: 1 + 1500 = 1501.
    user.setPowerupInventoryAmount(1, "MULTIPLIER_X3");
    user.setPowerupInventoryAmount(1500, "MULTIPLIER_X2");
    ASSERT_TRUE(user.setActivePowerup("MULTIPLIER_X3"));
    build();
    EXPECT_EQ(shownTotal(), "1501") << "the first showing is plain digits";
    // Listening starts after the set-up, so the list checked below holds only what the spin
    // caused.
    events.listen({QuillmoorEvent::POWERUP_CHANGED});

    wheels->spinWheels();
    // The reply's stocks arrive while the reels turn.
    user.setPowerupInventoryAmount(0, "MULTIPLIER_X3");
    raise(QuillmoorEvent::MULTIPLIER_COUNT_UPDATE);
    // The stocks now add up to 1500, but the reels are turning, so the update event leaves the old
    // total standing.
    EXPECT_EQ(shownTotal(), "1501");
    wheels->setStopItems(1, 2, 3, 4, 5, 6, 1, 2, 3);
    spinUntilStopped();

    // 0 + 1500, this time with a thousands separator, unlike the first showing.
    EXPECT_EQ(shownTotal(), "1,500");
    EXPECT_EQ(user.activePowerup(), GameConstants::MULTIPLIER_NONE);
    EXPECT_EQ(events.types(), std::vector<std::string>{"POWERUP_CHANGED"});

    // The last powerups gone: the plate hides and the caption centres.
    user.setPowerupInventoryAmount(0, "MULTIPLIER_X2");
    // The reels stand again, so this event is enough to refresh the plate without a spin.
    raise(QuillmoorEvent::POWERUP_PURCHASED);
    EXPECT_EQ(shownTotal(), "");
    EXPECT_EQ(button->caption()->horizontalAlign(), engine::HorizontalAlign::Center);
    EXPECT_FLOAT_EQ(button->caption()->x(), 0.0f);
}

TEST_F(PowerupButtonTest, ThePlateHopsAtASpinsStartOnlyWithStockAndNothingActive) {
    struct Case {
        std::int64_t stock;
        const char* active;
        bool hops;
    };
    for (const Case c : {Case{3, "MULTIPLIER_NONE", true}, Case{3, "MULTIPLIER_X2", false},
                         Case{0, "MULTIPLIER_NONE", false}}) {
        SCOPED_TRACE(std::to_string(c.stock) + " " + c.active);
        auto& user = UserInfo::getInstance();
        user.setPowerupInventoryAmount(c.stock, "MULTIPLIER_X2");
        user.setActivePowerup(c.active);
        build();
        const float rest = button->stockBadge()->y();
        EXPECT_FLOAT_EQ(rest, PowerupButton::kBadgeFromTop);
        button->onHandlePull();
        // A hop takes two equal steps: after the first the plate is kHopHeight higher, which is a
        // smaller y, and after the second it is back at rest.
        advance(PowerupButton::kHopStepSeconds);
        EXPECT_FLOAT_EQ(button->stockBadge()->y(), c.hops ? rest - PowerupButton::kHopHeight : rest);
        advance(PowerupButton::kHopStepSeconds);
        EXPECT_FLOAT_EQ(button->stockBadge()->y(), rest);
        button->destroy();
        // The next round builds a new button on the same stage, and after the last round the
        // destructor must find null here.
        button.reset();
    }
}

TEST_F(PowerupButtonTest, ATapReachesThePlayStateEvenWhileTheReelsTurnAndNothingAfterDestroy) {
    UserInfo::getInstance().setPowerupInventoryAmount(2, "MULTIPLIER_X4");
    build();
    // The plate sits in the top right corner and the caption moves over for it.
    EXPECT_FLOAT_EQ(button->stockBadge()->x(), 160.0f - PowerupButton::kBadgeFromRight);
    EXPECT_FLOAT_EQ(button->caption()->x(), PowerupButton::kCaptionShiftWithBadge);
    wheels->spinWheels();
    // The button lies at (100, 200) and is 160 by 36, so this point is on it, halfway down.
    tap(150, 218);
    EXPECT_EQ(touches, 1);

    // The test still holds the pointer after destroy(), so the tap and the event below meet a
    // button that exists but must no longer react.
    button->destroy();
    tap(150, 218);
    raise(QuillmoorEvent::MACHINE_SPIN_STOP);
    EXPECT_EQ(touches, 1);
    button.reset();
}

}  // namespace
