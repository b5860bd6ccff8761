/*
 * Checks that the review prompt's count and its done mark are kept on disk under keys that end in
 * the app version, and that the prompt falls due at a count of 80. The tests work through
 * QMReview's own calls, and two of them also open the "VantorraReview" object directly to see or
 * plant what is stored. Where a value must outlive the running game, reinstall() comes between the
 * write and the read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/DataStore.h"
#include "engine/storage/LocalObject.h"
#include "social/QMReview.h"
#include "support/GameTest.h"

namespace {

using QMReviewTest = GameTest;

TEST_F(QMReviewTest, TheCountAndTheMarkBelongToTheAppVersionAndOutliveARestartAndAClearedStore) {
    settings->set("APP_VERSION", "2.3");
    EXPECT_EQ(QMReview::getReviewCounterKeyName(), "REVIEW_COUNTER2.3");
    EXPECT_EQ(QMReview::getReviewCompletedKeyName(), "REVIEW_COMPLETED2.3");
    EXPECT_EQ(QMReview::getCounterValue(), 0);
    EXPECT_EQ(QMReview::incrementCounter(1), 1);
    EXPECT_EQ(QMReview::incrementCounter(4), 5);
    QMReview::setReviewDone();

    // Both steps come before the reads, so the 5 built up as 1 + 4 has to survive the emptied
    // store and the restart together.
    ASSERT_TRUE(DataStore::clearAll().ok());
    reinstall();
    EXPECT_EQ(QMReview::getCounterValue(), 5) << "on disk, and not the game store's to clear";
    EXPECT_TRUE(QMReview::getReviewAlreadyDone());
    const engine::LocalObject object(storage.path(), "VantorraReview");
    EXPECT_EQ(object.read("REVIEW_COUNTER2.3"), engine::LocalValue(std::int64_t{5}));

    settings->set("APP_VERSION", "2.4");
    EXPECT_EQ(QMReview::getCounterValue(), 0) << "a new version counts afresh";
    EXPECT_FALSE(QMReview::getReviewAlreadyDone());
    settings->set("APP_VERSION", "2.3");
    EXPECT_EQ(QMReview::getCounterValue(), 5) << "the old version's keys stay";
}

TEST_F(QMReviewTest, ThePromptIsDueFromTheEightiethSpinUntilItIsDealtWith) {
    const struct {
        int count;
        bool done;
        bool due;
    } cases[] = {{79, false, false}, {80, false, true}, {81, false, true}, {80, true, false}};
    // The cases share one stored state, and the done case comes last so that its mark is still set
    // when the loop ends.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        QMReview::adminSetViewCount(c.count);
        if (c.done) {
            QMReview::setReviewDone();
        }
        EXPECT_EQ(QMReview::shouldShowPopup(), c.due);
    }
    QMReview::adminSetViewCount(78);
    EXPECT_FALSE(QMReview::getReviewAlreadyDone()) << "the developer's reset asks again";
    EXPECT_EQ(QMReview::incrementCounter(1), 79);
    EXPECT_FALSE(QMReview::shouldShowPopup());
    EXPECT_EQ(QMReview::incrementCounter(1), 80);
    EXPECT_TRUE(QMReview::shouldShowPopup());
}

TEST_F(QMReviewTest, AStoredValueThatIsNotACountReadsAsNoneAndAMarkOtherThanOneAsNotDone) {
    {
        engine::LocalObject object(storage.path(), "VantorraReview");
        // Text in place of a number and a mark of 2 are both storable values, so the reads have to
        // turn them down by type and by value.
        ASSERT_TRUE(object.write(QMReview::getReviewCounterKeyName(), std::string("many")).ok());
        ASSERT_TRUE(object.write(QMReview::getReviewCompletedKeyName(), std::int64_t{2}).ok());
    }
    reinstall();
    EXPECT_EQ(QMReview::getCounterValue(), 0);
    EXPECT_FALSE(QMReview::getReviewAlreadyDone());
    EXPECT_EQ(QMReview::incrementCounter(1), 1);
}

}  // namespace
