#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace engine {
namespace {

// Records which object heard which event, in order.
class EventLog {
public:
    void listen(DisplayObject& object, const std::string& type) {
        subscriptions_.push_back(object.addEventListener(type, [this, &object, type](Event& e) {
            entries.push_back(object.name() + " " + type +
                              (e.target() != &object ? " from " + e.targetAs<DisplayObject>()->name() : ""));
        }));
    }
    std::vector<std::string> entries;

private:
    std::vector<Subscription> subscriptions_;
};

std::shared_ptr<Sprite> namedSprite(const std::string& name) {
    auto sprite = Sprite::create();
    sprite->setName(name);
    return sprite;
}

TEST(DisplayEventsTest, BubblingEventsClimbTheParentChainUntilStopped) {
    auto root = namedSprite("root");
    auto middle = namedSprite("middle");
    auto leaf = namedSprite("leaf");
    root->addChild(middle);
    middle->addChild(leaf);
    EventLog log;
    for (auto* object : {root.get(), middle.get(), leaf.get()}) {
        log.listen(*object, "tap");
    }

    leaf->dispatchEventWith("tap", true);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"leaf tap", "middle tap from leaf", "root tap from leaf"}));

    log.entries.clear();
    leaf->dispatchEventWith("tap", false);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"leaf tap"}));

    // Every listener of the stopping object still hears it; the ancestors above do not.
    log.entries.clear();
    auto stopper = middle->addEventListener("tap", [](Event& e) { e.stopPropagation(); });
    leaf->dispatchEventWith("tap", true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"leaf tap", "middle tap from leaf"}));
}

TEST(DisplayEventsTest, BubblingSurvivesAListenerThatDetachesAndReleasesItsObject) {
    auto root = namedSprite("root");
    auto leaf = namedSprite("leaf");
    root->addChild(leaf);
    std::weak_ptr<Sprite> weakLeaf = leaf;
    EventLog log;
    log.listen(*root, "close");
    // A dialog closed from its own button: the listener releases the last owner mid-dispatch.
    auto closer = leaf->addEventListener("close", [&](Event&) { root->removeChildren(true); });
    leaf.reset();
    weakLeaf.lock()->dispatchEventWith("close", true);
    EXPECT_TRUE(weakLeaf.expired());
    // The path was fixed when the event started, so the former parent still hears it.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"root close from leaf"}));
}

TEST(DisplayEventsTest, AddedAndRemovedFromStageReachTheWholeSubtree) {
    auto stage = Stage::create(480, 320);
    stage->setName("stage");
    auto branch = namedSprite("branch");
    auto child = namedSprite("child");
    auto grandchild = namedSprite("grandchild");
    branch->addChild(child);
    child->addChild(grandchild);

    EventLog log;
    for (auto* object : {branch.get(), child.get(), grandchild.get()}) {
        log.listen(*object, Event::ADDED_TO_STAGE);
        log.listen(*object, Event::REMOVED_FROM_STAGE);
    }
    log.listen(*stage, Event::ADDED);

    auto offStage = namedSprite("offStage");
    offStage->addChild(namedSprite("x"));  // not on a stage: no stage events
    EXPECT_TRUE(log.entries.empty());

    stage->addChild(branch);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"stage added from branch", "branch addedToStage",
                                                     "child addedToStage", "grandchild addedToStage"}));

    log.entries.clear();
    child->removeFromParent();
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"child removedFromStage", "grandchild removedFromStage"}));

    // Listeners of the removal still find the object on the stage.
    bool stageSeen = false;
    auto check =
        branch->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { stageSeen = branch->stage(); });
    branch->removeFromParent();
    EXPECT_TRUE(stageSeen);
    EXPECT_EQ(branch->stage(), nullptr);
}

TEST(DisplayEventsTest, StageEventsStayInStepWhenListenersRearrangeTheSubtree) {
    auto stage = Stage::create(480, 320);
    auto branch = namedSprite("branch");
    auto child = namedSprite("child");
    branch->addChild(child);
    EventLog log;
    log.listen(*child, Event::ADDED_TO_STAGE);
    log.listen(*child, Event::REMOVED_FROM_STAGE);
    // The branch hears first and takes its child away before the child's turn comes.
    auto evict = branch->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { child->removeFromParent(); });

    // The child left before its turn: it must not be told it joined a stage it is no longer on.
    stage->addChild(branch);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"child removedFromStage"}));
    EXPECT_EQ(child->stage(), nullptr);
}

TEST(DisplayEventsTest, EnterFrameReachesListeningObjectsOnTheStageWithThePassedTime) {
    auto stage = Stage::create(480, 320);
    auto onStage = namedSprite("onStage");
    auto offStage = namedSprite("offStage");
    auto later = namedSprite("later");
    stage->addChild(onStage);
    stage->addChild(later);

    std::vector<std::string> heard;
    auto listen = [&](DisplayObject& object) {
        return object.addEventListener<EnterFrameEvent>(Event::ENTER_FRAME, [&heard,
                                                                             &object](EnterFrameEvent& e) {
            heard.push_back(object.name() + " " + std::to_string(static_cast<int>(e.passedTime() * 1000)));
        });
    };
    auto a = listen(*onStage);
    auto b = listen(*offStage);
    auto c = listen(*later);
    // The first listener takes a later one off the stage: that one is skipped this frame.
    auto remover = onStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { later->removeFromParent(); });

    stage->advanceTime(0.016);
    EXPECT_EQ(heard, (std::vector<std::string>{"onStage 16"}));
    stage->advanceTime(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"onStage 16", "onStage 500"}));
}

}  // namespace
}  // namespace engine
