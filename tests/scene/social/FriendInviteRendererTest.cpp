/*
 * Puts two friend rows into a real list and checks how a row looks, answers taps and lets go of a
 * touch. The list holds the selection, and the tests read it back from there after tapping a row
 * or injecting single touch phases. Rows are looked up through the list, so it must have made them
 * first.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "Friend.h"
#include "engine/controls/List.h"
#include "engine/display/Image.h"
#include "engine/text/DeviceTextField.h"
#include "social/FriendInviteRenderer.h"
#include "support/GameTest.h"

namespace {

// A short list of friend rows on the stage, as the picker builds it.
struct FriendInviteRendererTest : GameTest {
    FriendInviteRendererTest() {
        addPicture("entry_bg", 91, 28);
        addPicture("checkbox_box", 24, 24);
        addPicture("checkbox_check", 24, 24);
        list = engine::List::create(230, 200);
        list->setScrollBarSize(25, 30);
        list->setAllowMultipleSelection(true);
        // The list's own selecting is turned off, yet taps still change the selection: the row
        // handles the tap.
        list->setSelectable(false);
        list->setVirtualized(true);
        // 205 is the list's width of 230 less the 25 of the scroll bar.
        list->setItemRendererFactory([] { return FriendInviteRenderer::create(205); });
        list->setItems({Friend("1", "Ada", "Byron"), Friend("2", "Bea", "Lee")});
        stage->addChild(list);
        // Runs an update without moving time on, as the tests ask for rows straight away.
        advance(0);
    }
    std::shared_ptr<FriendInviteRenderer> row(int index) const {
        return std::dynamic_pointer_cast<FriendInviteRenderer>(list->rendererAt(index));
    }
    engine::Point middleOf(int index) const {
        const auto bounds = row(index)->getBounds(stage.get());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }

    std::shared_ptr<engine::List> list;
};

TEST_F(FriendInviteRendererTest, ARowShowsTheFriendsNameAndWearsItsChoice) {
    const auto shown = row(0);
    EXPECT_EQ(shown->nameField()->text(), "Ada Byron");
    EXPECT_EQ(shown->nameField()->fontName(), "Verdana");
    EXPECT_FLOAT_EQ(shown->nameField()->fontSize(), 12.0f);
    const struct {
        bool selected;
        std::uint32_t tint;
        std::uint32_t nameColor;
        // The same row is chosen first and then released, so the second entry also shows that the
        // chosen look is fully undone.
        bool check;
    } looks[] = {{true, 0x3D527C, 0xFFFFFF, true}, {false, 0xFFFFFF, 0x575757, false}};
    for (const auto& look : looks) {
        list->setItemSelected(0, look.selected);
        EXPECT_EQ(shown->backgroundSkin()->tint(), look.tint);
        EXPECT_EQ(shown->nameField()->color(), look.nameColor);
        EXPECT_EQ(shown->checkboxCheck()->visible(), look.check);
        EXPECT_TRUE(shown->checkboxBox()->visible());
    }
}

TEST_F(FriendInviteRendererTest, ATapFlipsTheRowAndEveryRowMayBeChosen) {
    const auto first = middleOf(0);
    const auto second = middleOf(1);
    tap(first.x, first.y);
    tap(second.x, second.y);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{0, 1}));
    // A second tap takes the first row out again and leaves the other one chosen.
    tap(first.x, first.y);
    EXPECT_EQ(list->selectedIndices(), std::vector<int>{1});
}

TEST_F(FriendInviteRendererTest, ADisabledRowOrOneThatLeavesTheStageDropsItsTouch) {
    const auto at = middleOf(0);
    stage->injectTouch(7, engine::TouchPhase::Began, at.x, at.y);
    EXPECT_EQ(row(0)->followedTouch(), 7);
    row(0)->setEnabled(false);
    // -1 means that the row follows no touch.
    EXPECT_EQ(row(0)->followedTouch(), -1);
    stage->injectTouch(7, engine::TouchPhase::Ended, at.x, at.y);
    // Enabled again after the touch has ended, so the row is ready to follow the next touch.
    row(0)->setEnabled(true);

    stage->injectTouch(8, engine::TouchPhase::Began, at.x, at.y);
    // Holds on to the row itself, so that it can still be asked once the list is off the stage.
    const auto held = row(0);
    list->removeFromParent();
    EXPECT_EQ(held->followedTouch(), -1);
    stage->addChild(list);
    // The touch ends over the row after its return, but the row let go of it on leaving, so this
    // is no tap. The empty selection covers touch 7 as well.
    stage->injectTouch(8, engine::TouchPhase::Ended, at.x, at.y);
    EXPECT_TRUE(list->selectedIndices().empty());
}

}  // namespace
