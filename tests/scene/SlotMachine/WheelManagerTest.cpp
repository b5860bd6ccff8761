#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "SlotMachine/Wheel.h"
#include "SlotMachine/WheelItem.h"
#include "SlotMachine/WheelManager.h"
#include "SlotMachineSingleton.h"
#include "SoundTrackDefinition.h"
#include "SoundtrackDefinitions.h"
#include "engine/display/Image.h"
#include "scene/SlotMachine/ReelFixture.h"

namespace {

using Layout = std::array<int, 9>;

struct WheelManagerTest : ReelFixture {
    std::shared_ptr<StandInSlotMachine> machine = owner({10});
    std::shared_ptr<WheelManager> window;

    // Builds the window, makes the machine its delegate so that reports are counted, and puts it
    // on the stage at (100, 160), an offset the chest test relies on. A failed ASSERT here leaves
    // this helper only, not the calling test.
    void build(const std::vector<std::shared_ptr<ItemData>>& items = fullMachine()) {
        window = WheelManager::create(items);
        ASSERT_NE(window, nullptr);
        window->delegate = machine;
        window->setPosition(100.0f, 160.0f);
        stage->addChild(window);
    }

    void setStops(const Layout& l) {
        window->setStopItems(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8]);
    }

    // Reads the symbol ids at the nine positions in the order that setStops takes them, so the two
    // layouts compare directly. A position without an item gives -1.
    Layout shown() const {
        Layout ids{};
        for (int position = 1; position <= 9; ++position) {
            const auto item = window->wheelItemAtPosition(position);
            ids[position - 1] = item ? item->itemData()->itemId() : -1;
        }
        return ids;
    }

    // Frames until the third reel reports, at most `limit`; nullopt when it never does.
    std::optional<int> runUntilReport(int limit = 2000) {
        for (int frame = 1; frame <= limit; ++frame) {
            ReelFixture::frame();
            if (machine->lastWheelStoppedCalls > 0) {
                return frame;
            }
        }
        return std::nullopt;
    }

    ~WheelManagerTest() override {
        // Tests that give up the window themselves leave it null, so it may be missing here.
        if (window) {
            window->destroy();
        }
    }
};

TEST_F(WheelManagerTest, ASpinStopsOnTheGivenSymbolsLeftToRightAndTheThirdReelReportsAfterItsSettle) {
    build();
    window->spinWheels();
    const Layout stops = {1, 2, 3, 4, 5, 6, 9, 8, 7};
    setStops(stops);

    // Frames are counted from 1, so 0 can mean "not yet" in these records, and each keeps the
    // first frame at which its event was seen.
    std::array<int, 3> settledAt{};
    std::array<int, 3> bottomEnteredAt{};
    int reportedAt = 0;
    for (int frame = 1; frame < 600 && reportedAt == 0; ++frame) {
        ReelFixture::frame();
        for (int i = 0; i < 3; ++i) {
            const auto& wheel = *window->wheels()[i];
            // A reel brings in no stop symbol before the reel to its left has begun to settle.
            if (i > 0 && wheel.strip().stopSlot(WheelStrip::Bottom)) {
                EXPECT_TRUE(window->wheels()[i - 1]->allowNextWheelToStop()) << "reel " << i + 1;
            }
            if (bottomEnteredAt[i] == 0 && wheel.strip().stopSlot(WheelStrip::Bottom)) {
                bottomEnteredAt[i] = frame;
            }
            if (settledAt[i] == 0 && wheel.allowNextWheelToStop()) {
                settledAt[i] = frame;
            }
        }
        if (machine->lastWheelStoppedCalls > 0) {
            reportedAt = frame;
        }
    }
    ASSERT_NE(reportedAt, 0);
    EXPECT_LT(settledAt[0], settledAt[1]);
    EXPECT_LT(settledAt[1], settledAt[2]);
    for (int i = 0; i < 3; ++i) {
        // The first stop symbol in is the bottom one; it lands 13 frames later, the other two with it.
        EXPECT_EQ(settledAt[i] - bottomEnteredAt[i], 13) << "reel " << i + 1;
    }
    // 0.71 s of 60 frames a second: the 43rd frame after the settle began.
    EXPECT_EQ(reportedAt - settledAt[2], 43);
    // The third reel alone reports, and once: the two reels to its left settle without a call to
    // the machine.
    EXPECT_EQ(machine->lastWheelStoppedCalls, 1);
    EXPECT_FALSE(window->isAnyWheelSpinning());
    EXPECT_EQ(shown(), stops);
    EXPECT_EQ(window->wheelItemAtPosition(0), nullptr);
    EXPECT_EQ(window->wheelItemAtPosition(10), nullptr);

    // Two more symbols rest below the bottom row and none above the top one.
    for (const auto& wheel : window->wheels()) {
        std::vector<float> ys;
        for (const auto& item : wheel->strip().displayItems()) {
            ys.push_back(item->y());
        }
        std::ranges::sort(ys);
        // The rows stand at -70, 0 and 70, so 140 and 210 are the two symbols below them. The
        // heights are sorted first because the order of the display items is not what is checked.
        EXPECT_EQ(ys, (std::vector<float>{-70.0f, 0.0f, 70.0f, 140.0f, 210.0f}));
    }
}

TEST_F(WheelManagerTest, TheNextSpinStartsFromTheLastRestAndStopsOnItsOwnLayout) {
    build();
    window->spinWheels();
    setStops({1, 1, 1, 2, 2, 2, 3, 3, 3});
    ASSERT_TRUE(runUntilReport());
    // Without this reset the second runUntilReport() would take the first spin's report for its
    // own.
    machine->lastWheelStoppedCalls = 0;

    window->spinWheels();
    EXPECT_TRUE(window->isAnyWheelSpinning());
    advance(1.0);  // the stops arrive while the reels turn
    EXPECT_EQ(machine->lastWheelStoppedCalls, 0);
    const Layout next = {6, 5, 4, 3, 2, 1, 1, 2, 3};
    setStops(next);
    ASSERT_TRUE(runUntilReport());
    EXPECT_EQ(shown(), next);
}

TEST_F(WheelManagerTest, WithoutStopSymbolsTheReelsKeepTurning) {
    build();
    window->spinWheels();
    advance(20.0);
    EXPECT_TRUE(window->isAnyWheelSpinning());
    EXPECT_EQ(machine->lastWheelStoppedCalls, 0);
    for (const auto& wheel : window->wheels()) {
        // Over 20 s of turning, symbols that leave the window must be taken off again; otherwise
        // this number would keep growing.
        EXPECT_LE(wheel->strip().displayItems().size(), 6u);
    }
}

TEST_F(WheelManagerTest, BeforeTheFirstSpinTheRowsShowTheSecondToFourthObjectsOfEachStrip) {
    build();
    for (int reel = 0; reel < 3; ++reel) {
        const auto& items = window->wheels()[reel]->strip().items();
        // Position numbers run against the strip: index 1 lies at the reel's third position, index
        // 2 at its second and index 3 at its first.
        EXPECT_EQ(window->wheelItemAtPosition(reel * 3 + 3), items[1]);
        EXPECT_EQ(window->wheelItemAtPosition(reel * 3 + 2), items[2]);
        EXPECT_EQ(window->wheelItemAtPosition(reel * 3 + 1), items[3]);
    }
}

TEST_F(WheelManagerTest, OneSymbolInAllThreeRowsLandsThreeCopiesAndARareSymbolGrowsTheStrip) {
    build();
    const auto before = window->wheels()[0]->strip().items().size();
    window->spinWheels();
    setStops({8, 8, 8, 1, 1, 1, 9, 9, 9});
    ASSERT_TRUE(runUntilReport());
    EXPECT_EQ(shown(), (Layout{8, 8, 8, 1, 1, 1, 9, 9, 9}));
    // Three copies of symbol 8 are needed and the strip has one to give, so two are created.
    EXPECT_EQ(window->wheels()[0]->strip().items().size(), before + 2);
    // Each row needs an object of its own, since one display item cannot stand in two places.
    EXPECT_NE(window->wheelItemAtPosition(1), window->wheelItemAtPosition(2));
    EXPECT_TRUE(log.contains("ITEM NOT FOUND, CREATING ONE"));
}

TEST_F(WheelManagerTest, TheErrorLayoutSkipsMinigameAndScatterSymbolsAndCountsRoundTheRest) {
    // Strip order follows the list: minigame, a, b, scatter, c.
    build({symbol(8, Minigame), symbol(1), symbol(2), symbol(7, Scatter), symbol(3)});
    // Without the minigame and the scatter, 1, 2 and 3 remain. Counting starts at the second of
    // them and wraps round: 2, 3, 1, and so on for all nine positions.
    EXPECT_EQ(window->errorStopLayout(), (Layout{2, 3, 1, 2, 3, 1, 2, 3, 1}));

    window->spinWheels();
    // Takes the place of setStopItems(): the window stops itself on its error layout.
    window->stopWheelsWithError();
    ASSERT_TRUE(runUntilReport());
    EXPECT_EQ(shown(), (Layout{2, 3, 1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(WheelManagerTest, ThePulsesMoveOnlyTheSymbolsAsked) {
    build();
    window->spinWheels();
    // Puts the minigame symbol at position 1 alone, so position 4 can show that other symbols stay
    // still.
    setStops({8, 1, 2, 3, 4, 5, 6, 1, 2});
    ASSERT_TRUE(runUntilReport());

    const auto scaleAt = [&](int position) {
        return window->wheelItemAtPosition(position)->image()->scaleX();
    };
    // Position 11 does not exist and is passed over, while 2 and 5 still pulse. They peak near 1.2
    // after 0.1 s and are back at 1 by 0.35 s.
    window->highlightPositions({2, 5, 11});
    advance(0.1);
    EXPECT_NEAR(scaleAt(2), 1.2f, 0.01f);
    EXPECT_NEAR(scaleAt(5), 1.2f, 0.01f);
    EXPECT_EQ(scaleAt(8), 1.0f);
    advance(0.25);
    EXPECT_EQ(scaleAt(2), 1.0f);

    // The minigame symbol swells to full size eleven times, then rests.
    window->highlightMinigame();
    int peaks = 0;
    bool atPeak = false;
    for (int frame = 0; frame < 300; ++frame) {
        ReelFixture::frame();
        const bool peak = scaleAt(1) > 1.19f;
        // Adds one only on the frame where the scale first passes 1.19, so a peak that lasts
        // several frames is counted once.
        peaks += peak && !atPeak ? 1 : 0;
        atPeak = peak;
    }
    EXPECT_EQ(peaks, 11);
    EXPECT_EQ(scaleAt(1), 1.0f);
    EXPECT_EQ(scaleAt(4), 1.0f);
}

TEST_F(WheelManagerTest, OnlyTheFirstChestFromTheLeftOpensAndItsCarrierSitsOnTheSymbol) {
    build();
    EXPECT_EQ(window->highlightWinOnly(), nullptr);
    window->spinWheels();
    // Chests land at positions 5 and 8, in the second and third reels. The one in the second reel
    // is further left and must be the one that opens.
    setStops({1, 2, 3, 4, 9, 6, 1, 9, 3});
    ASSERT_TRUE(runUntilReport());

    const auto chest = window->wheelItemAtPosition(5);
    const auto location = window->winOnlyItemLocation();
    ASSERT_TRUE(location);
    // The location includes the window's own place on the stage: 100 + 120 across, and 160 + 0
    // down, as position 5 is in the middle row.
    EXPECT_FLOAT_EQ(location->x, 100.0f + 120.0f);
    EXPECT_FLOAT_EQ(location->y, 160.0f);

    effects.clear();
    const auto carrier = window->highlightWinOnly();
    ASSERT_NE(carrier, nullptr);
    // The carrier is a child of the chest's item, so it sits on the symbol. It starts fully
    // transparent, and the symbol's own picture is hidden while the chest is open.
    EXPECT_EQ(carrier->parent(), chest.get());
    EXPECT_EQ(carrier->alpha(), 0.0f);
    EXPECT_FALSE(chest->image()->visible());
    EXPECT_TRUE(window->wheelItemAtPosition(8)->image()->visible());
    EXPECT_EQ(effects, (std::vector<std::string>{"chest_open"}));
    advance(0.32);
    EXPECT_EQ(effects, (std::vector<std::string>{"chest_open", "positive_chime_long"}));
    EXPECT_FALSE(chest->image()->visible());
    // 2.07 s after the opening the ordinary picture is back.
    advance(1.75);
    EXPECT_TRUE(chest->image()->visible());
}

TEST_F(WheelManagerTest, ALineSoundsOncePerDistinctSymbolAndNotAtAllWithAPositionOutside) {
    // The soundtrack is registered under id 7 and the current machine is set to 7, so that the
    // reels find their stop sound and the win sounds w1 to w6.
    SoundtrackDefinitions::getInstance().addRemoteSoundtrack(std::make_shared<SoundTrackDefinition>(
        7, "pull", "background", "spin", "stop", std::vector<std::string>{"w1", "w2", "w3", "w4", "w5", "w6"},
        std::vector<std::string>{}, true));
    SlotMachineSingleton::getInstance().machineId = 7;
    build();
    window->spinWheels();
    setStops({3, 3, 3, 3, 3, 3, 5, 5, 5});
    ASSERT_TRUE(runUntilReport());
    EXPECT_EQ(std::ranges::count(effects, std::string("stop")), 3);

    effects.clear();
    // These positions hold 3, 3 and 5. The repeated 3 sounds once, which gives w3 and w5.
    window->playItemSounds({1, 4, 7});
    EXPECT_EQ(effects, (std::vector<std::string>{"w3", "w5"}));
    effects.clear();
    window->playItemSounds({1, 2, 3});
    EXPECT_EQ(effects, (std::vector<std::string>{"w3"}));
    effects.clear();
    // Positions 2 and 5 are valid, but the 0 silences the whole line rather than just itself.
    window->playItemSounds({2, 5, 0});
    EXPECT_TRUE(effects.empty());
}

TEST_F(WheelManagerTest, ADestroyedWindowReportsNothing) {
    build();
    window->spinWheels();
    setStops({1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Half a second in, the reels are still on their way, so the destroyed window has a report
    // outstanding that must never arrive.
    advance(0.5);
    window->destroy();
    window.reset();
    advance(10.0);
    EXPECT_EQ(machine->lastWheelStoppedCalls, 0);
}

TEST_F(WheelManagerTest, TheOwnerMayDestroyTheWindowFromItsReport) {
    build();
    // The window goes away in the middle of its own call to the machine, so it must not touch its
    // state once that call returns. runUntilReport() reads only the machine after each frame and
    // is not affected.
    machine->onLastWheelStopped = [this] {
        window->destroy();
        window->removeFromParent();
        window.reset();
    };
    window->spinWheels();
    setStops({1, 2, 3, 1, 2, 3, 1, 2, 3});
    ASSERT_TRUE(runUntilReport());
    EXPECT_EQ(window, nullptr);
    advance(2.0);
    EXPECT_EQ(machine->lastWheelStoppedCalls, 1);
}

// Machines of very few symbols and stops the machine does not have: the reels always come to
// rest and report, on the named symbol where it exists and on the stand-in otherwise.
struct FewSymbolsCase {
    const char* name;
    std::vector<std::pair<int, ReelFixture::Kind>> symbols;
    Layout stops;
    Layout expected;
};

TEST_F(WheelManagerTest, FewSymbolsAndUnknownStopIdsAlwaysComeToRest) {
    const std::vector<FewSymbolsCase> cases = {
        {"one ordinary", {{1, Ordinary}}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"one chest", {{9, WinOnly}}, {9, 9, 9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {"minigame and scatter",
         {{8, Minigame}, {7, Scatter}},
         {8, 7, 8, 7, 8, 7, 8, 7, 8},
         {8, 7, 8, 7, 8, 7, 8, 7, 8}},
        {"two ordinary",
         {{1, Ordinary}, {2, Ordinary}},
         {1, 2, 1, 2, 1, 2, 1, 2, 1},
         {1, 2, 1, 2, 1, 2, 1, 2, 1}},
        {"unknown ids",
         {{8, Minigame}, {2, Ordinary}, {3, Ordinary}},
         {99, 2, -1, 3, 0, 3, 2, 2, 1000},
         {2, 2, 2, 3, 2, 3, 2, 2, 2}},
        {"unknown on a rare-only machine",
         {{8, Minigame}},
         {5, 5, 5, 8, 8, 8, 5, 8, 5},
         {8, 8, 8, 8, 8, 8, 8, 8, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<ItemData>> items;
        for (const auto& [id, kind] : c.symbols) {
            items.push_back(symbol(id, kind));
        }
        build(items);
        // One machine serves all the cases, so its counter still holds the previous case's report.
        machine->lastWheelStoppedCalls = 0;
        window->spinWheels();
        setStops(c.stops);
        ASSERT_TRUE(runUntilReport());
        EXPECT_EQ(shown(), c.expected);

        // The error layout is defined for every machine too.
        machine->lastWheelStoppedCalls = 0;
        window->spinWheels();
        window->stopWheelsWithError();
        ASSERT_TRUE(runUntilReport());
        EXPECT_EQ(shown(), window->errorStopLayout());
        // build() puts a new window in this member, so the old one must be ended and taken off the
        // stage first.
        window->destroy();
        window->removeFromParent();
    }
    EXPECT_TRUE(log.contains("No symbol has the stop id 99"));
}

TEST_F(WheelManagerTest, AMachineWithoutSymbolsIsRefusedWithAReason) {
    EXPECT_EQ(WheelManager::create({}), nullptr);
    EXPECT_EQ(WheelManager::refusalFor({}), "The machine lists no reel symbols");
    // A single null entry is enough for refusal, even beside a valid symbol.
    EXPECT_TRUE(WheelManager::refusalFor({nullptr, symbol(1)}));
    EXPECT_FALSE(WheelManager::refusalFor({symbol(1)}));
}

}  // namespace
