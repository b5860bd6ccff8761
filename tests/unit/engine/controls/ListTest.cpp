/*
 * Exercises List through its items, its row renderers, its scroll container and its scroll bar,
 * mostly by injecting touches into a Stage. Items go in with setItems, rows come from the factory,
 * and the selection is read back both from the list and from the rows. The fixture counts rows
 * built, CHANGE events and tapped indices, so a test can tell reuse from rebuilding and a report
 * from silence. Two tests at the end stand without the fixture: a scroll bar on its own, and a
 * list dropped by its own listener.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "engine/controls/List.h"
#include "engine/controls/ListItemRenderer.h"
#include "engine/controls/ScrollBar.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"

namespace engine {
namespace {

// A 175 × 30 row that shows its item (an int) and whether it is selected.
class NumberRow : public ListItemRenderer {
public:
    NumberRow() : background_(Quad::create(175, 30, 0xFFFFFF)) { addChild(background_); }

    int shown = -1;
    int dataChanges = 0;

protected:
    void dataChanged() override {
        // dataAs gives a pointer that is null when the row holds no int; the row then shows -1.
        shown = dataAs<int>() ? *dataAs<int>() : -1;
        ++dataChanges;
    }
    void selectionChanged() override { background_->setColor(isSelected() ? 0x3D527C : 0xFFFFFF); }

private:
    std::shared_ptr<Quad> background_;
};

// Makes consecutive ints from `from` on: numbers(10, 5) holds 10 to 14, so index and item value
// differ and cannot be mixed up.
std::vector<std::any> numbers(int from, int count) {
    std::vector<std::any> items;
    for (int i = 0; i < count; ++i) {
        items.emplace_back(from + i);
    }
    return items;
}

// A 200 × 100 list (a 25-point bar with a 30-point thumb, so rows lie in the left 175 points) at
// the stage's origin.
struct ListFixture : ::testing::Test {
    ListFixture() {
        list->setScrollBarSize(25, 30);
        list->setItemRendererFactory([this] {
            // Counts the rows built, which is how the tests see whether old ones were reused.
            ++made;
            return std::make_shared<NumberRow>();
        });
        stage->addChild(list);
        changeSubscription = list->addEventListener(Event::CHANGE, [this](Event&) { ++changes; });
        tapSubscription = list->addEventListener(
            List::ITEM_TAPPED, [this](Event& event) { taps.push_back(*event.dataAs<int>()); });
    }
    void tap(float x, float y) {
        stage->injectTouch(1, TouchPhase::Began, x, y);
        stage->injectTouch(1, TouchPhase::Ended, x, y);
    }
    // The centre of the row showing the item, with the list scrolled to the top.
    static float rowCentre(int index) { return 30.0f * index + 15.0f; }
    // The cast holds because the factory makes nothing but NumberRow. The item must have a row at
    // the moment: rendererAt gives null otherwise, and this dereferences it.
    NumberRow& row(int index) { return static_cast<NumberRow&>(*list->rendererAt(index)); }

    std::shared_ptr<Stage> stage = Stage::create(480, 320);
    std::shared_ptr<List> list = List::create(200, 100);
    int made = 0;
    int changes = 0;
    std::vector<int> taps;
    // The subscriptions come after the list and the counters, so they are destroyed before them.
    Subscription changeSubscription;
    Subscription tapSubscription;
};

TEST_F(ListFixture, SingleSelectionFollowsTheLastTap) {
    list->setItems(numbers(10, 5));
    tap(50, rowCentre(1));
    EXPECT_EQ(list->selectedIndex(), 1);
    // selectedItem gives a pointer to the std::any, so any_cast yields a pointer too. Index 1 of
    // 10, 11, 12 and so on is 11.
    EXPECT_EQ(*std::any_cast<int>(list->selectedItem()), 11);
    tap(50, rowCentre(2));
    tap(50, rowCentre(2));
    EXPECT_EQ(list->selectedIndices(), std::vector<int>{2});
    EXPECT_FALSE(row(1).isSelected());
    EXPECT_TRUE(row(2).isSelected());
    // One change for each of the first two taps. Setting items while nothing was selected reported
    // none.
    EXPECT_EQ(changes, 2) << "tapping the selected row again changes nothing";
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 2}));

    list->setItems(numbers(0, 2));
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(changes, 3) << "new items drop the selection";
}

TEST_F(ListFixture, MultipleSelectionFlipsRowsAndRowsCanSelectThemselves) {
    list->setAllowMultipleSelection(true);
    list->setItems(numbers(0, 3));
    tap(50, rowCentre(2));
    tap(50, rowCentre(0));
    // Indices come back in ascending order, although row 2 was tapped first.
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{0, 2}));
    tap(50, rowCentre(2));
    EXPECT_EQ(list->selectedIndices(), std::vector<int>{0});

    // Selecting through the row must reach the list as well, not just recolour the row.
    row(1).setSelected(true);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(row(1).isSelected());
    list->selectAll();
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{0, 1, 2}));
    // Three taps, the row selecting itself and selectAll make five changes.
    EXPECT_EQ(changes, 5);

    list->setSelectedIndices({2, 7, -1, 2});
    EXPECT_EQ(list->selectedIndices(), std::vector<int>{2}) << "out of range and repeated indices dropped";
    list->setSelectedIndices({0, 1});
    list->setAllowMultipleSelection(false);
    // Going back to single selection keeps the first of the selected indices and deselects the
    // other row.
    EXPECT_EQ(list->selectedIndices(), std::vector<int>{0});
    EXPECT_FALSE(row(1).isSelected());
}

TEST_F(ListFixture, ScrollsAndStrayFingersSelectNothing) {
    list->setItems(numbers(0, 10));
    // A drag that scrolls the list.
    stage->injectTouch(1, TouchPhase::Began, 50, 80);
    stage->injectTouch(1, TouchPhase::Moved, 50, 60);
    stage->injectTouch(1, TouchPhase::Moved, 50, 40);
    stage->injectTouch(1, TouchPhase::Ended, 50, 40);
    EXPECT_GT(list->scroller()->verticalScrollPosition(), 0);
    // A finger that slides within tolerance onto another row.
    list->scroller()->setVerticalScrollPosition(0);
    stage->injectTouch(1, TouchPhase::Began, 50, 28);
    stage->injectTouch(1, TouchPhase::Moved, 50, 32);
    stage->injectTouch(1, TouchPhase::Ended, 50, 32);
    // A finger on the scroll bar.
    tap(190, 15);

    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_TRUE(taps.empty());

    list->setSelectable(false);
    tap(50, rowCentre(0));
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(taps, std::vector<int>{0}) << "an unselectable list still reports taps";
}

TEST_F(ListFixture, NewItemsReuseTheRowsItHas) {
    list->setItems(numbers(0, 5));
    // All five rows are built although the view shows only the first four: without virtualising,
    // each item gets a row.
    ASSERT_EQ(made, 5);
    const auto firstRow = list->rendererAt(0);
    EXPECT_EQ(row(4).y(), 120);

    list->setItems(numbers(100, 3));
    EXPECT_EQ(made, 5);
    EXPECT_EQ(list->rendererAt(0), firstRow);
    EXPECT_EQ(row(2).shown, 102);
    // Index 3 has no item any more, so it has no renderer, even though two spare rows are still
    // kept.
    EXPECT_EQ(list->rendererAt(3), nullptr);
    EXPECT_EQ(list->rendererCount(), 5) << "the spare rows wait for the next items";

    list->setItems(numbers(0, 7));
    // Five rows are reused and only two are new. Row 4 starts at 120, below the 100-point view.
    EXPECT_EQ(made, 7);
    EXPECT_FALSE(list->rendererAt(4)->visible()) << "rows below the view are hidden";
}

TEST_F(ListFixture, VirtualisedListBuildsOnlyRowsInViewAndMovesThemWhileScrolling) {
    list->setVirtualized(true);
    list->setGap(2);
    list->setItems(numbers(0, 100));
    const int madeAtFirst = made;
    // Rows are 32 apart with the gap, so at the top the view touches rows 0 to 3; the bound leaves
    // room for one more.
    EXPECT_LE(madeAtFirst, 5);
    // The gap lies only between rows: 100 * 32 - 2 = 3198 high, less the view of 100, gives 3098.
    EXPECT_FLOAT_EQ(list->scroller()->maxVerticalScrollPosition(), 100 * 32 - 2 - 100);

    list->setItemSelected(0, true);
    list->scroller()->setVerticalScrollPosition(50 * 32);
    ASSERT_NE(list->rendererAt(50), nullptr);
    EXPECT_EQ(row(50).shown, 50);
    EXPECT_FLOAT_EQ(row(50).y(), 50 * 32);
    // Item 0 is selected, but the row that now shows item 50 must not carry that look along.
    EXPECT_FALSE(row(50).isSelected());
    EXPECT_EQ(list->rendererAt(0), nullptr);
    // No row was built for the jump: those that left the view serve the new items.
    EXPECT_EQ(made, madeAtFirst);

    // Row 50 is at the top of the view now, so the first row's centre hits it.
    tap(50, 15);
    EXPECT_EQ(list->selectedIndex(), 50);
    list->scroller()->setVerticalScrollPosition(0);
    EXPECT_FALSE(row(0).isSelected());
    list->setAllowMultipleSelection(true);
    // Item 50 stays selected while it has no row, so the selection must be kept by the list and
    // not by the rows.
    list->setItemSelected(0, true);
    list->scroller()->setVerticalScrollPosition(50 * 32);
    EXPECT_TRUE(row(50).isSelected()) << "a reused row takes its new item's selection";
    EXPECT_EQ(made, madeAtFirst);

    list->setItems({});
    EXPECT_EQ(list->scroller()->maxVerticalScrollPosition(), 0);
    EXPECT_EQ(list->rendererAt(0), nullptr);
}

TEST_F(ListFixture, ScrollBarFollowsTheListAndScrollsItWhenDragged) {
    list->setItems(numbers(0, 10));  // 300 high in a 100-point view: 0 to 200
    const auto& bar = list->scrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->x(), 175);
    EXPECT_FLOAT_EQ(bar->width(), 25);
    EXPECT_FLOAT_EQ(bar->trackHeight(), 100);
    EXPECT_FLOAT_EQ(bar->thumb()->height(), 30);

    list->scroller()->setVerticalScrollPosition(100);
    // The 30-point thumb can travel 70 on the 100-point track, so half of the 0 to 200 range puts
    // it at 35.
    EXPECT_FLOAT_EQ(bar->thumbPosition(), 35);
    list->scroller()->setVerticalScrollPosition(200);
    EXPECT_FLOAT_EQ(bar->thumbPosition(), 70);

    // Grabbing the thumb in its middle and pulling it up half its travel.
    stage->injectTouch(2, TouchPhase::Began, 187, 85);
    stage->injectTouch(2, TouchPhase::Moved, 187, 50);
    EXPECT_FLOAT_EQ(bar->thumbPosition(), 35);
    EXPECT_FLOAT_EQ(list->scroller()->verticalScrollPosition(), 100);
    stage->injectTouch(2, TouchPhase::Moved, 187, -400);
    stage->injectTouch(2, TouchPhase::Ended, 187, -400);
    EXPECT_FLOAT_EQ(bar->thumbPosition(), 0) << "held on its track";
    EXPECT_FLOAT_EQ(list->scroller()->verticalScrollPosition(), 0);

    // Two rows are 60 high and fit the view, so the range is empty and the thumb has to stay at 0.
    list->setItems(numbers(0, 2));
    EXPECT_FLOAT_EQ(bar->thumbPosition(), 0) << "nothing to scroll";
    list->setScrollBarSize(0, 0);
    EXPECT_EQ(list->scrollBar(), nullptr);
    // Without a bar, the view takes back its 25 points.
    EXPECT_FLOAT_EQ(list->scroller()->viewWidth(), 200);
}

TEST(ScrollBarTest, ThumbStaysOnItsTrackWithoutAContainer) {
    auto stage = Stage::create(100, 100);
    auto bar = ScrollBar::create(20, 20);
    stage->addChild(bar);
    auto scroller = ScrollContainer::create(50, 80);
    bar->setScrollContainer(scroller);
    EXPECT_FLOAT_EQ(bar->trackHeight(), 80);
    // The track keeps the 80 points it took from the container, so a 20-point thumb can go no
    // further than 60.
    bar->setScrollContainer(nullptr);

    stage->injectTouch(1, TouchPhase::Began, 10, 10);
    stage->injectTouch(1, TouchPhase::Moved, 10, 500);
    EXPECT_FLOAT_EQ(bar->thumbPosition(), 60);
}

TEST(ListLifetime, AListenerMayDropTheListAndRowsOutliveIt) {
    auto stage = Stage::create(200, 200);
    auto list = List::create(200, 100);
    list->setItemRendererFactory([] { return std::make_shared<NumberRow>(); });
    list->setItems(numbers(0, 3));
    stage->addChild(list);
    const auto kept = list->rendererAt(1);
    // The listener runs inside the list's own dispatch, started by the tap below, and drops both
    // the stage's reference and the local one.
    Subscription subscription = list->addEventListener(Event::CHANGE, [&](Event&) {
        list->removeFromParent(true);
        list.reset();
    });
    // Row 1 covers 30 to 60, so y = 45 selects the very row that `kept` holds on to.
    stage->injectTouch(1, TouchPhase::Began, 10, 45);
    stage->injectTouch(1, TouchPhase::Ended, 10, 45);
    EXPECT_EQ(list, nullptr);
    // The row must not point back to a list that is gone; selecting it afterwards then works on
    // the row alone.
    EXPECT_EQ(kept->owner(), nullptr);
    kept->setSelected(true);
    EXPECT_TRUE(kept->isSelected());
}

}  // namespace
}  // namespace engine
