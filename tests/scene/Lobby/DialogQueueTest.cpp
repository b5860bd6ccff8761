#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Lobby/DialogQueue.h"
#include "dialogs/ModalDialog.h"
#include "dialogs/ModalDialogDelegate.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "support/GameTest.h"

namespace {

// A lobby stand-in on the stage that owns a queue and answers the dialogs as the lobby does.
class DialogQueueTest : public GameTest {
protected:
    void SetUp() override {
        stage->addChild(host);
        answers->modalDialogAdded = [this](const std::shared_ptr<ModalDialog>& d) { queue.add(d); };
        answers->modalDialogIsClosing = [this](const std::shared_ptr<ModalDialog>& d) { queue.closing(d); };
    }
    // A dialog with no content closes itself on arrival; these hold a little.
    std::shared_ptr<ModalDialog> dialogWithContent() {
        auto dialog = std::make_shared<ModalDialog>();
        dialog->animateOpen = false;
        dialog->addChild(engine::Sprite::create());
        return dialog;
    }
    std::shared_ptr<ModalDialog> queued(int priority) {
        auto dialog = dialogWithContent();
        dialog->setDialogPriority(priority);
        dialog->setDelegate(answers);
        dialog->addToModalQueue();
        return dialog;
    }
    // The queued dialogs that are on the screen now.
    int dialogsShown() const {
        int shown = 0;
        for (int i = 0; i < host->numChildren(); ++i) {
            shown += std::dynamic_pointer_cast<ModalDialog>(host->childAt(i)) != nullptr;
        }
        return shown;
    }

    std::shared_ptr<engine::Sprite> host = engine::Sprite::create();
    std::shared_ptr<ModalDialogDelegate> answers = std::make_shared<ModalDialogDelegate>();
    DialogQueue queue{host};
};

TEST_F(DialogQueueTest, TheLowestNumberShowsFirstAMomentAfterTheFirstIsQueuedAndEqualNumbersKeepTheirOrder) {
    const auto firstOf99 = queued(99);
    const auto secondOf99 = queued(99);
    const auto tournament = queued(20);
    const auto daily = queued(5);
    EXPECT_EQ(dialogsShown(), 0) << "nothing shows in the step that queues";
    advance(DialogQueue::kFirstShowDelay * 2);

    const std::vector<std::shared_ptr<ModalDialog>> expected{daily, tournament, firstOf99, secondOf99};
    for (const auto& dialog : expected) {
        ASSERT_EQ(queue.onScreen(), dialog);
        EXPECT_EQ(dialog->parent(), host.get());
        EXPECT_EQ(dialogsShown(), 1);
        dialog->dismissDialog(false);
        advance(0.0);
    }
    EXPECT_TRUE(queue.waiting().empty());
    EXPECT_EQ(dialogsShown(), 0);
}

TEST_F(DialogQueueTest, ADialogOnScreenIsNeverPushedAsideByALowerNumberQueuedLater) {
    const auto invitation = queued(99);
    advance(0.1);
    const auto daily = queued(5);
    advance(0.1);
    EXPECT_EQ(queue.onScreen(), invitation);
    EXPECT_EQ(daily->parent(), nullptr);
    invitation->dismissDialog(false);
    EXPECT_EQ(queue.onScreen(), daily);
    EXPECT_EQ(dialogsShown(), 1);
}

// A dialog added directly (a store screen) that reports its close to the lobby: the queue's
// dialog on screen comes to the front and stays alone, even when a lower number waits.
TEST_F(DialogQueueTest, ACloseReportForAnUnqueuedDialogBringsTheShownOneToTheFrontAndShowsNoSecond) {
    const auto shown = queued(99);
    advance(0.1);
    const auto waitingDaily = queued(5);
    auto store = dialogWithContent();
    store->setDelegate(answers);
    host->addChild(store);
    host->addChild(engine::Sprite::create());

    store->dismissDialog(false);

    EXPECT_EQ(queue.onScreen(), shown);
    EXPECT_EQ(host->childAt(host->numChildren() - 1), shown);
    EXPECT_EQ(waitingDaily->parent(), nullptr);
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_EQ(queue.waiting().size(), 2u);
}

TEST_F(DialogQueueTest, AnAnimatedCloseAlsoLetsTheNextOneShow) {
    const auto first = queued(20);
    const auto second = queued(99);
    advance(0.1);
    first->dismissDialog(true);
    advance(1.0);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(queue.onScreen(), second);
    EXPECT_EQ(queue.waiting().size(), 1u);
}

}  // namespace
