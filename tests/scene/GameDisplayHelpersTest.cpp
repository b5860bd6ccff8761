/*
 * Checks the game's display helpers by building small display trees and reading back their
 * geometry, colours, texts and children. Pictures are registered by name with addPicture, and
 * sounds are read from the recorded effects. Animations move only when a test calls advance(), and
 * those times add up within a test, so each check depends on the advances before it. An empty
 * juggler at the end shows that no repetition is left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameDisplayHelpers.h"
#include "PowerupSelection/PowerupImage.h"
#include "PowerupSelection/RewardImage.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "support/GameTest.h"

namespace {

using Helpers = GameDisplayHelpers;

struct GameDisplayHelpersTest : GameTest {};

TEST_F(GameDisplayHelpersTest, ScreenGeometryComesFromTheStageSize) {
    setStageWidth(568.0f);
    EXPECT_EQ(Helpers::ScreenSize(), (engine::Rectangle{0, 0, 568, 320}));
    EXPECT_EQ(Helpers::ScreenCenter(), (engine::Point{284, 160}));
    // Left and right are the two top corners of the screen, not points at half its height.
    EXPECT_EQ(Helpers::ScreenLeft(), (engine::Point{0, 0}));
    EXPECT_EQ(Helpers::ScreenRight(), (engine::Point{568, 0}));
}

TEST_F(GameDisplayHelpersTest, CentringThePivotKeepsTheScale) {
    auto quad = engine::Quad::create(40, 30);
    quad->setScale(2.0f);
    quad->setRotation(30.0f);
    Helpers::SetPivotPointToCenter(*quad);
    // The pivot is expected in the quad's own unscaled units: half of 40 × 30 is 20 and 15. Taken
    // from the doubled and turned outline, it would come out larger.
    EXPECT_EQ(quad->pivotX(), 20.0f);
    EXPECT_EQ(quad->pivotY(), 15.0f);
    EXPECT_EQ(quad->scaleX(), 2.0f);
}

TEST_F(GameDisplayHelpersTest, ScalingToTheScreenCoversOrFits) {
    for (const bool fill : {true, false}) {
        auto square = engine::Quad::create(100, 100);
        Helpers::scaleToFitScreenSize(*square, fill);
        // On a 480 × 320 screen a square of 100 covers with the larger ratio, 4.8, giving 480, and
        // fits with the smaller, 3.2, giving 320.
        const float side = fill ? 480.0f : 320.0f;
        EXPECT_FLOAT_EQ(square->width(), side);
        EXPECT_FLOAT_EQ(square->height(), side);
    }
}

TEST_F(GameDisplayHelpersTest, RectanglesAreTheTintedSquareOrAPlainQuadWithoutIt) {
    const auto rectangle = Helpers::drawRectangle(0x123456, 30, 12);
    EXPECT_NE(std::dynamic_pointer_cast<engine::Image>(rectangle), nullptr);
    EXPECT_EQ(rectangle->color(), 0x123456u);
    EXPECT_EQ(rectangle->width(), 30.0f);
    EXPECT_EQ(rectangle->height(), 12.0f);

    // Without the registered pictures the helper has no square to tint and must fall back to a
    // plain quad of the same colour. The call also leaves out the size, which then defaults to a
    // width of 100.
    pictures.clear();
    const auto plain = Helpers::drawRectangle(0xFF0000);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(plain), nullptr);
    EXPECT_EQ(plain->width(), 100.0f);
    EXPECT_EQ(plain->color(), 0xFF0000u);
}

TEST_F(GameDisplayHelpersTest, CreditRewardsAreFiveCoinsWithTheAmountOnTop) {
    addPicture("icon_coin", 20, 20);
    const auto coins = RewardImage::getRewardImage("CREDITS");
    ASSERT_EQ(coins->numChildren(), 5);
    // The last coin is drawn on top and sits at the origin.
    EXPECT_EQ(coins->childAt(4)->x(), 0.0f);
    EXPECT_EQ(coins->childAt(4)->y(), 0.0f);
    EXPECT_EQ(coins->childAt(0)->x(), 10.0f);
    EXPECT_EQ(coins->childAt(0)->pivotX(), 10.0f);
    // Coin centres lie up to 10 from the origin and a coin reaches 10 further, so the group spans
    // -20 to 20 both ways.
    EXPECT_EQ(coins->getBounds(coins.get()), (engine::Rectangle{-20, -20, 40, 40}));

    const auto withAmount = RewardImage::getRewardImage("CREDITS", 2500, "right");
    ASSERT_EQ(withAmount->numChildren(), 6);
    // The label follows the five coins as the sixth child, which puts it in front of them.
    const auto label = std::dynamic_pointer_cast<engine::TextField>(withAmount->childAt(5));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "2,500");
    EXPECT_EQ(label->fontName(), "CandalShadowStrokeNormal");
    EXPECT_EQ(label->horizontalAlign(), engine::HorizontalAlign::Right);
    EXPECT_EQ(label->x(), -10.0f);

    // A multiplier reward is the powerup badge: its second child has the same face colour as X3 in
    // the badge table below.
    const auto badge = RewardImage::getRewardImage("MULTIPLIER_X3");
    EXPECT_EQ(badge->rotation(), -20.0f);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(badge->childAt(1))->color(), 0x324A6Cu);
}

TEST_F(GameDisplayHelpersTest, ALabelBecomesOneWhitePicturePerLetterInItsPlace) {
    auto label = engine::TextField::create(60, 20, "AB C", "Helvetica", 10, 0xFF0000);
    label->setHorizontalAlign(engine::HorizontalAlign::Left);
    label->setVerticalAlign(engine::VerticalAlign::Top);
    label->setPosition(7, 8);
    label->setPivot(3, 4);
    label->setRotation(15);
    // Scale and alpha differ from 1 so that copying them to the letters would show in the checks
    // below.
    label->setScale(3);
    label->setAlpha(0.5f);

    const auto letters = Helpers::spriteFromTextfield(*label);
    ASSERT_EQ(letters->numChildren(), 3) << "the blank draws nothing";
    const auto first = std::dynamic_pointer_cast<engine::Image>(letters->childAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->color(), 0xFFFFFFu);
    // Each letter is 8 × 10 and 9 apart; "C" is the fourth glyph place.
    EXPECT_EQ(first->getBounds(letters.get()), (engine::Rectangle{0, 0, 8, 10}));
    // The blank makes no child but keeps its place, so the third child is "C" at 3 × 9 = 27.
    EXPECT_EQ(letters->childAt(2)->getBounds(letters.get()), (engine::Rectangle{27, 0, 8, 10}));
    EXPECT_EQ(letters->x(), 7.0f);
    EXPECT_EQ(letters->pivotY(), 4.0f);
    EXPECT_EQ(letters->rotation(), 15.0f);
    EXPECT_EQ(letters->scaleX(), 1.0f) << "not the label's scale";
    EXPECT_EQ(letters->alpha(), 1.0f) << "not the label's transparency";
}

TEST_F(GameDisplayHelpersTest, AnimatedLabelsSwapForTheirLettersWhichPopLeftToRight) {
    auto parent = engine::Sprite::create();
    auto label = engine::TextField::create(60, 20, "ABC", "Helvetica", 10);
    parent->addChild(label);
    // A later sibling makes the place of the letters visible: they must end up last, on top, and
    // not at index 0 where the label was.
    parent->addChild(engine::Quad::create(1, 1));

    const auto letters = Helpers::animateLabel(label, 0.25);
    EXPECT_EQ(label->parent(), nullptr);
    EXPECT_EQ(parent->childAt(parent->numChildren() - 1), letters);

    // The third letter starts at 0.25 + 0.06 = 0.31 seconds, just after this moment; the next
    // advance, to 0.4, finds it growing.
    advance(0.3);  // the first letter grows, the third has not begun
    EXPECT_GT(letters->childAt(0)->scaleX(), 1.0f);
    EXPECT_EQ(letters->childAt(2)->scaleX(), 1.0f);
    advance(0.1);
    EXPECT_GT(letters->childAt(2)->scaleX(), 1.0f);
    advance(0.5);  // 0.25 + 0.06 + 0.3 has passed for the last
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(letters->childAt(i)->scaleX(), 1.0f);
    }

    Helpers::animateLabelSprite(engine::Sprite::create());  // nothing to pop
    Helpers::animateLabelSprite(nullptr);
}

TEST_F(GameDisplayHelpersTest, AWiggleTurnsBothWaysAndSettles) {
    auto button = engine::Quad::create(10, 10);
    Helpers::wiggleMe(button);
    // The times add up: one side at 0.04, the other at 0.12, and at rest by 0.22. The rest is
    // compared exactly, so no slight tilt may remain.
    advance(0.04);
    EXPECT_NEAR(button->rotation(), 10.0f, 0.01f);
    advance(0.08);
    EXPECT_NEAR(button->rotation(), -10.0f, 0.01f);
    advance(0.1);
    EXPECT_EQ(button->rotation(), 0.0f);
    Helpers::wiggleMe(nullptr);
}

struct SheenTest : GameDisplayHelpersTest {
    SheenTest() {
        for (int frame = 1; frame <= 21; ++frame) {
            addPicture("ButtonSheen" + std::to_string(frame), 40, 20);
        }
        for (int frame = 1; frame <= 27; ++frame) {
            addPicture("ButtonSheenWide" + std::to_string(frame), 80, 20);
        }
        // Members are initialised before the constructor's body, so both sprites exist here
        // although they are declared below. The button needs a parent, since addSheen does nothing
        // without one.
        parent->addChild(button);
    }
    // Counts the movie clips among the button's children; a finished sheen has to be removed, not
    // just stopped, to count as gone.
    int sheensShown() const {
        int count = 0;
        for (const auto& child : button->children()) {
            count += std::dynamic_pointer_cast<engine::MovieClip>(child) ? 1 : 0;
        }
        return count;
    }
    std::shared_ptr<engine::Sprite> parent = engine::Sprite::create();
    std::shared_ptr<engine::Sprite> button = engine::Sprite::create();
};

TEST_F(SheenTest, TheSheenPlaysOnceOnTopAndRepeatsEverySixSeconds) {
    // With 2 as the second argument the clip takes the 27 wide frames; the default gives the 21
    // narrow ones.
    Helpers::addSheen(button, 2);
    const auto clip = std::dynamic_pointer_cast<engine::MovieClip>(button->childAt(0));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->numFrames(), 27);
    // The clip lies over the button and must not take the touches meant for it.
    EXPECT_FALSE(clip->touchable());

    advance(0.95);  // 27 frames at 30 a second
    EXPECT_EQ(sheensShown(), 0);
    // This brings the total to 6.05 seconds, just past the repeat, while the second clip still
    // plays. Its 27 frames show that the repeat keeps the argument 2.
    advance(5.1);
    EXPECT_EQ(sheensShown(), 1);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::MovieClip>(button->childAt(0))->numFrames(), 27);
}

TEST_F(SheenTest, TheRepetitionEndsOnceTheNodeHasLeftItsParent) {
    Helpers::addSheen(button);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::MovieClip>(button->childAt(0))->numFrames(), 21);
    // The 21 frames last 0.7 seconds, so the first clip is gone before the button leaves its
    // parent.
    advance(1.0);
    button->removeFromParent();

    advance(6.1);  // the one scheduled call finds no parent and stops
    EXPECT_EQ(sheensShown(), 0);
    // Putting the button back must not revive the sheen: two more periods pass and nothing plays.
    parent->addChild(button);
    advance(12.0);
    EXPECT_EQ(sheensShown(), 0);
    EXPECT_EQ(juggler->size(), 0u);
}

TEST_F(SheenTest, ANodeWithoutAParentGetsNoSheenAndNothingScheduled) {
    auto loose = engine::Sprite::create();
    Helpers::addSheen(loose);
    EXPECT_EQ(loose->numChildren(), 0);
    EXPECT_EQ(juggler->size(), 0u);
}

TEST_F(SheenTest, ReleasingTheNodeCancelsItsPendingSheen) {
    Helpers::addSheen(button);
    // The parent holds the button too, so it must let go first; otherwise reset() would not
    // release the node.
    button->removeFromParent();
    button.reset();
    // A tenth of a second is far short of the six-second repeat, so an empty juggler means the
    // pending call was dropped with the node, not that it ran.
    advance(0.1);
    EXPECT_EQ(juggler->size(), 0u);
}

TEST_F(GameDisplayHelpersTest, TheCoinSoundIsOneOfTwo) {
    // Repeated plays give the choice a chance to vary, but the test does not demand that both
    // sounds occur.
    for (int i = 0; i < 20; ++i) {
        Helpers::playCoinSound();
    }
    for (const std::string& effect : effects) {
        EXPECT_TRUE(effect == "coin1" || effect == "coin2") << effect;
    }
    // Without this count the loop above would also pass if nothing had been played.
    EXPECT_EQ(effects.size(), 20u);
}

TEST_F(GameDisplayHelpersTest, PowerupBadgesAreTintedAndLabelledByExactType) {
    struct Case {
        const char* type;
        const char* label;
        std::uint32_t face;
    };
    // Only the exact names X2 to X5 get a label and colour of their own. Other types, including
    // the empty one and the lower-case spelling, share the blank label and the default face.
    const Case cases[] = {
        {"MULTIPLIER_X2", "x2", 0xCB8150},
        {"MULTIPLIER_X3", "x3", 0x324A6C},
        {"MULTIPLIER_X4", "x4", 0x1C4D23},
        {"MULTIPLIER_X5", "x5", 0xC10F26},
        {"MULTIPLIER_NONE", " ", 0xF7E346},
        {"CREDITS", " ", 0xF7E346},
        {"", " ", 0xF7E346},
        {"multiplier_x2", " ", 0xF7E346},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto badge = PowerupImage::imageFromPowerupType(c.type);
        // Stops before the indexed children are read. From back to front they are the white
        // backing, the tinted face, the multiplier and the caption.
        ASSERT_EQ(badge->numChildren(), 4);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(badge->childAt(0))->color(), 0xFFFFFFu);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(badge->childAt(1))->color(), c.face);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TextField>(badge->childAt(2))->text(), c.label);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TextField>(badge->childAt(3))->text(), "Multiplier");
        EXPECT_EQ(badge->rotation(), -20.0f);
    }
}

TEST_F(GameDisplayHelpersTest, EachBadgeIsItsOwnAndCentredOnItsOrigin) {
    const auto one = PowerupImage::imageFromPowerupType("MULTIPLIER_X2");
    const auto two = PowerupImage::imageFromPowerupType("MULTIPLIER_X2");
    one->setRotation(0.0f);
    // Scaling a child of one badge must leave the other alone, which would fail if both calls
    // handed out the same children.
    one->childAt(1)->setScale(3.0f);
    EXPECT_EQ(two->childAt(1)->scaleX(), 1.0f);
    // A backing of 100 × 60 centred on the origin starts at -50, -30.
    EXPECT_EQ(one->childAt(0)->getBounds(one.get()), (engine::Rectangle{-50, -30, 100, 60}));
    const auto label = one->childAt(2);
    EXPECT_NEAR(label->x(), -2.0f, 1e-4);
    EXPECT_NEAR(label->y(), -6.0f, 1e-4);
    EXPECT_EQ(label->scaleX(), 0.8f);
    EXPECT_EQ(label->scaleY(), 0.9f);
    EXPECT_EQ(one->childAt(3)->y(), 11.0f);
}

}  // namespace
