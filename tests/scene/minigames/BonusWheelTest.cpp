/*
 * Checks that the prize the bonus wheel tallies is the slice that lies under the pointer once it
 * rests. The outcome is fixed by scripted random draws, taken in the order start offset, whole
 * turns, slot and landing angle, so they must be set before the wheel is created. The tally is
 * made when the spin starts, and the request goes out when the wheel stops. The resting slice is
 * found from the angles on the display objects, independently of the winner the wheel names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/text/TextField.h"
#include "minigames/BonusWheel/BonusWheel.h"
#include "minigames/BonusWheel/WheelPiece.h"
#include "minigames/DialogMinigameEnded.h"
#include "scene/minigames/MinigameFixture.h"

namespace {

using minigame_testing::MinigameTest;

// Slice k pays 100 * k, so the amount won tells which slice it was.
std::vector<MinigameOption> creditOptions(int count) {
    std::vector<MinigameOption> list;
    for (int i = 0; i < count; ++i) {
        list.push_back({"CREDITS", 100 * (i + 1)});
    }
    return list;
}

// The draw that makes RandomBetween(min, max) give `value`.
double drawFor(int value, int min, int max) {
    // For example, 4 between 3 and 5 needs a draw of 0.5. With min equal to max the value is
    // fixed, and the test avoids a division by zero.
    return max == min ? 0.0 : double(value - min) / double(max - min);
}

// fmod keeps the sign of its first argument, so a full turn is added and the remainder taken
// again: -30 becomes 330. The result is at least 0 and below 360.
double normalised(double degrees) {
    return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
}

struct BonusWheelTest : MinigameTest {
    BonusWheelTest() {
        for (const char* name : {"wheel_base", "wheel_bevel"}) {
            addPicture(name, 250, 250);
        }
        addPicture("wheel_center", 60, 60);
        addPicture("wheel_indicator", 30, 20);
        addPicture("wheel_piece", 64, 118);
        addPicture("scale_black_rounded_20", 22, 22);
    }

    std::shared_ptr<BonusWheel> shownWheel(std::vector<MinigameOption> offered, bool daily = false) {
        auto wheel = BonusWheel::create(MinigameInfo(51, 3, 1, std::move(offered)), daily);
        host(wheel);
        return wheel;
    }

    // The slice whose centre line lies nearest the pointer, read from the angles on screen.
    static std::shared_ptr<WheelPiece> sliceUnderPointer(const BonusWheel& wheel) {
        // A slice's angle on screen is the layer's rotation plus its own. One less than half a
        // slot from the pointer is the answer; over an empty slot no slice is near enough and the
        // result is null.
        for (const auto& piece : wheel.pieces()) {
            const double angle = normalised(wheel.sliceLayer()->rotation() + piece->rotation());
            if (std::abs(angle - BonusWheel::kPointerDegrees) < BonusWheel::kSlotDegrees / 2.0) {
                return piece;
            }
        }
        return nullptr;
    }
};

TEST_F(BonusWheelTest, TheSliceThatRestsUnderThePointerIsTheOneTalliedAndEveryBorderTicks) {
    struct Case {
        int s, p, n, landingOffset;
        int expectedSlice;  // from 1, offer order
    };
    // The expected slice is 13 - p whatever the start offset s: slot 7 gives slice 6, slot 12
    // gives slice 1. Landing offsets of 14 and -14 stop one degree short of the border at 15.
    const std::vector<Case> cases = {
        {0, 1, 3, 0, 12},   {0, 12, 5, 14, 1}, {11, 1, 4, -14, 12}, {5, 7, 3, 9, 6},
        {3, 12, 4, -14, 1}, {11, 6, 5, 14, 7}, {7, 2, 3, -3, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "s=" << c.s << " p=" << c.p << " n=" << c.n << " L-30p=" << c.landingOffset);
        const int landing = 30 * c.p + c.landingOffset;
        setRandomDraws({drawFor(c.s, 0, 11), drawFor(c.n, 3, 5), drawFor(c.p, 1, 12),
                        drawFor(landing, 30 * c.p - 14, 30 * c.p + 14)});
        const auto wheel = shownWheel(creditOptions(12));
        ASSERT_EQ(wheel->startOffset(), c.s);
        const double start = wheel->sliceLayer()->rotation();

        wheel->spinWheel();
        ASSERT_NE(wheel->winningPiece(), nullptr);
        EXPECT_EQ(wheel->rewards().credits, 100 * c.expectedSlice) << "tallied before the wheel moves";
        EXPECT_EQ(wheel->sliceLayer()->rotation(), start);

        // The wheel turns n whole rounds plus the landing angle, less the 30 degrees per step it
        // was already offset. The first case makes 1080 + 30 - 0 = 1110 degrees, and at 9 seconds
        // per 1400 degrees it rests after about 7.14 seconds.
        const double total = 360.0 * c.n + landing - 30.0 * c.s;
        advance(9.0 * total / 1400.0 + 0.1);
        const auto resting = sliceUnderPointer(*wheel);
        EXPECT_EQ(resting, wheel->winningPiece());
        EXPECT_EQ(resting, wheel->pieces()[static_cast<std::size_t>(c.expectedSlice - 1)]);
        EXPECT_NEAR(normalised(wheel->sliceLayer()->rotation()), normalised(90.0 + landing), 0.01);

        const double end = start + total;
        // Borders lie at 15 degrees plus multiples of 30, so the difference of the two floors
        // counts those passed. From 90 to 1200 that is 39 - 2 = 37 ticks.
        const int borders =
            static_cast<int>(std::floor((end - 15.0) / 30.0) - std::floor((start - 15.0) / 30.0));
        EXPECT_EQ(wheel->ticks(), borders);
        ASSERT_EQ(http.pending().size(), 1u) << "submitted once the wheel rests";
        EXPECT_EQ(nlohmann::json::parse(*http.last().field("rewards"))["CREDITS"], 100 * c.expectedSlice);
        wheel->removeFromParent();
        wheel->destroy();
        // Answers the request after its wheel is gone, which must do no harm, and leaves none
        // pending for the next case to count.
        http.respondNext(refusal(1));
        advance(0);
    }
}

TEST_F(BonusWheelTest, ShortOffersNeverRestOnAnEmptySlotAndNoSliceSubmitsTheEmptyTally) {
    // The draws 0, 0.5 and 1 reach the first, a middle and the last choice of slot. With five
    // options, seven of the twelve slots are empty.
    for (const double slotDraw : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(slotDraw);
        setRandomDraws({0.0, 0.0, slotDraw, 0.5});
        const auto wheel = shownWheel(creditOptions(5));
        tapButton(wheel->spinButton());
        ASSERT_NE(wheel->winningPiece(), nullptr);
        // Long enough for any spin: five rounds plus the furthest landing are 2174 degrees, or
        // just under 14 seconds.
        advance(15);
        EXPECT_EQ(sliceUnderPointer(*wheel), wheel->winningPiece());
        EXPECT_EQ(wheel->rewards().credits, wheel->winningPiece()->rewardValue());
        wheel->removeFromParent();
        wheel->destroy();
    }

    const auto empty = shownWheel({});
    tapButton(empty->spinButton());
    EXPECT_EQ(empty->winningPiece(), nullptr);
    // With no slice to win there is no spin to wait for, so the request is there without any
    // advance.
    ASSERT_FALSE(http.pending().empty());
    EXPECT_EQ(nlohmann::json::parse(*http.last().field("rewards"))["CREDITS"], 0);
}

TEST_F(BonusWheelTest, ASecondTapDoesNotSpinAgainAndTheWheelDiesWithItsGame) {
    setRandomDraws({0.0, 0.0, 0.0, 0.5});
    const auto wheel = shownWheel(creditOptions(12));
    tapButton(wheel->spinButton());
    const double afterFirst = wheel->rewards().credits;
    // A second spin would now draw differently, so an unchanged tally shows that none took place.
    setRandomDraws({1.0});
    wheel->spinWheel();
    tapButton(wheel->spinButton());
    EXPECT_EQ(wheel->rewards().credits, afterFirst);
    advance(1);
    wheel->removeFromParent();
    wheel->destroy();
    advance(15);
    EXPECT_TRUE(http.requests().empty()) << "a destroyed wheel never submits";
}

TEST_F(BonusWheelTest, TopCreditPrizesShareTheirColourAndTheWhammyIsDark) {
    const auto wheel = shownWheel({{"CREDITS", 500},
                                   {"CREDITS", 0},
                                   {"MULTIPLIER_X3", 2},
                                   {"CREDITS", 500},
                                   {"CREDITS", 20},
                                   {"BONUS", 1}});
    // The highest credit prize, 500, is offered twice and both slices get the top colour. Credits
    // of 0 are the whammy, and 20 has the plain credit colour.
    const std::vector<std::uint32_t> expected = {
        WheelPiece::kTopPrizeColor, WheelPiece::kWhammyColor,  0x7F8C9F,
        WheelPiece::kTopPrizeColor, WheelPiece::kCreditsColor, 0xFFFFFF};
    ASSERT_EQ(wheel->pieces().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wheel->pieces()[i]->bgColor(), expected[i]) << i;
    }
    EXPECT_EQ(shownWheel(creditOptions(13))->pieces().size(), 12u) << "a thirteenth option gets no slice";
}

TEST_F(BonusWheelTest, TheDailyWheelHasNoFrameCentresOnItsOriginAndSubmitsTheDailyWay) {
    setRandomDraws({0.0, 0.0, 0.0, 0.5});
    const auto wheel = shownWheel(creditOptions(12), true);
    EXPECT_EQ(shownOn<engine::TextField>(*wheel), nullptr) << "no title";
    const engine::Point centre =
        wheel->pointer()->localToGlobal({wheel->pointer()->pivotX(), wheel->pointer()->pivotY()});
    EXPECT_FLOAT_EQ(centre.x, BonusWheel::kPointerDistance);
    EXPECT_FLOAT_EQ(centre.y, 0.0f);
    tapButton(wheel->spinButton());
    advance(15);
    ASSERT_EQ(http.pending().size(), 1u);
    EXPECT_EQ(http.last().field("command"), "SUBMIT_DAILY_SPIN_RESULTS");
    EXPECT_EQ(http.last().field("machine_id"), std::nullopt);
    // A slot draw of 0 means slot 1, which brings slice 12 and its 1200 credits under the pointer.
    EXPECT_EQ(wheel->winningPiece()->rewardValue(), 1200);
}

}  // namespace
