/*
 * Exercises the display tree without drawing anything: child lists, ownership, bounds, size
 * setters and coordinate conversion. Parents share ownership of their children, and lifetimes are
 * watched through weak pointers. Geometry has y growing downwards and is compared within a small
 * tolerance, because rotation goes through rounded sines and cosines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void expectNear(const Rectangle& actual, const Rectangle& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

std::vector<std::string> childNames(const DisplayObjectContainer& container) {
    std::vector<std::string> names;
    for (const auto& child : container.children()) {
        names.push_back(child->name());
    }
    return names;
}

std::shared_ptr<Quad> namedQuad(const std::string& name, float w = 10, float h = 10) {
    auto quad = Quad::create(w, h);
    quad->setName(name);
    return quad;
}

TEST(DisplayTreeTest, ChildListKeepsOrderAndMovesChildrenBetweenParents) {
    auto parent = Sprite::create();
    auto a = namedQuad("a"), b = namedQuad("b"), c = namedQuad("c");
    parent->addChild(a);
    parent->addChild(c);
    parent->addChildAt(b, 1);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(parent->getChildIndex(c.get()), 2);
    EXPECT_EQ(parent->getChildByName("b"), b);
    EXPECT_EQ(parent->getChildByName("zz"), nullptr);
    EXPECT_EQ(parent->childAt(3), nullptr);

    // The index counts positions after the child has been taken out: without a, the list is b, c,
    // and inserting at 2 puts a last.
    parent->setChildIndex(a.get(), 2);
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"b", "c", "a"}));
    parent->addChild(b);  // re-adding a child brings it to the front
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"c", "a", "b"}));

    auto other = Sprite::create();
    // No removal comes first: adding a child to another container takes it out of the old one, so
    // it has one parent at a time.
    other->addChild(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(childNames(*parent), (std::vector<std::string>{"c", "b"}));

    EXPECT_EQ(parent->removeChildAt(0), c);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(parent->removeChild(a), nullptr);  // not a child here
    b->removeFromParent();
    EXPECT_EQ(parent->numChildren(), 0);
}

TEST(DisplayTreeTest, RefusesCyclesNullAndBadIndexesWithALogLine) {
    LogCapture log;
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    outer->addChild(inner);

    // Six refused calls give one log line each: an ancestor under its descendant, a container
    // under itself, a null child, index 5 in a list of one, index -1, and index 3. The counts
    // below show that a refusal leaves the tree as it was.
    inner->addChild(outer);
    inner->addChild(inner);
    outer->addChild(nullptr);
    outer->addChildAt(Quad::create(1, 1), 5);
    EXPECT_EQ(outer->removeChildAt(-1), nullptr);
    outer->setChildIndex(inner.get(), 3);

    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->numChildren(), 0);
    EXPECT_EQ(outer->numChildren(), 1);
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(log.contains("out of range"));
}

TEST(DisplayTreeTest, ParentOwnsChildrenAndDestroyDisposesTheSubtree) {
    auto parent = Sprite::create();
    std::weak_ptr<Quad> weakChild;
    std::shared_ptr<Sprite> middle = Sprite::create();
    int heard = 0;
    {
        auto child = Quad::create(5, 5);
        weakChild = child;
        middle->addChild(child);
        parent->addChild(middle);
    }
    // The subscription stays in scope until the end of the test, yet it does not own the child:
    // the weak pointer expires below while it still exists.
    auto subscription = weakChild.lock()->addEventListener("ping", [&](Event&) { ++heard; });
    EXPECT_FALSE(weakChild.expired());  // held by its parent

    // Passing true disposes the subtree: middle drops its child, whose last owner it was, although
    // middle itself lives on through the local pointer.
    parent->removeChild(middle, true);
    EXPECT_TRUE(weakChild.expired());
    EXPECT_EQ(middle->numChildren(), 0);
    EXPECT_EQ(heard, 0);

    // A child still held elsewhere forgets a parent that is gone.
    auto survivor = Quad::create(1, 1);
    {
        auto temporary = Sprite::create();
        temporary->addChild(survivor);
    }
    EXPECT_EQ(survivor->parent(), nullptr);
}

TEST(DisplayTreeTest, BoundsFollowPivotScaleAndRotation) {
    struct Case {
        const char* name;
        float pivotX, pivotY, scaleX, scaleY, rotation;
        Rectangle expected;  // of a 20 × 10 quad at (100, 50) in its parent
    };
    // Corners are taken relative to the pivot, scaled, rotated and then moved to (100, 50). Scaled
    // about (10, 5) by 2 and 3, x runs from -20 to 20 and y from -15 to 15, giving {80, 35, 40,
    // 30}. An eighth turn spans x from -10 × 0.7071 to 20 × 0.7071, so the box starts at 92.9289
    // and is 21.2132 wide.
    const Case cases[] = {
        {"plain", 0, 0, 1, 1, 0, {100, 50, 20, 10}},
        {"centred pivot", 10, 5, 1, 1, 0, {90, 45, 20, 10}},
        {"scaled about the pivot", 10, 5, 2, 3, 0, {80, 35, 40, 30}},
        {"mirrored", 0, 0, -1, 1, 0, {80, 50, 20, 10}},
        {"quarter turn clockwise about the origin", 0, 0, 1, 1, 90, {90, 50, 10, 20}},
        {"quarter turn about the centre", 10, 5, 1, 1, 90, {95, 40, 10, 20}},
        {"eighth turn", 0, 0, 1, 1, 45, {92.9289f, 50, 21.2132f, 21.2132f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Sprite::create();
        auto quad = Quad::create(20, 10);
        parent->addChild(quad);
        quad->setPosition(100, 50);
        quad->setPivot(c.pivotX, c.pivotY);
        quad->setScaleX(c.scaleX);
        quad->setScaleY(c.scaleY);
        quad->setRotation(c.rotation);
        expectNear(quad->bounds(), c.expected);
        // In its own space the quad keeps its plain rectangle, whatever its position, pivot, scale
        // or rotation.
        expectNear(quad->getBounds(quad.get()), {0, 0, 20, 10});
    }
}

TEST(DisplayTreeTest, ContainerSizeCoversHiddenChildrenAndIsCutByItsClip) {
    auto container = Sprite::create();
    auto shown = Quad::create(10, 10);
    auto hidden = Quad::create(10, 10);
    hidden->setPosition(40, 30);
    hidden->setVisible(false);
    container->addChild(shown);
    container->addChild(hidden);
    container->setPosition(5, 5);
    // The hidden quad ends at (50, 40) and so sets the container's size; the container's position
    // then shifts the box by (5, 5), as it does for the clip below.
    expectNear(container->bounds(), {5, 5, 50, 40});
    EXPECT_FLOAT_EQ(container->width(), 50);
    EXPECT_FLOAT_EQ(container->height(), 40);

    container->setClipRect(Rectangle{0, 0, 20, 20});
    expectNear(container->bounds(), {5, 5, 20, 20});

    auto empty = Sprite::create();
    empty->setPosition(7, 8);
    expectNear(empty->bounds(), {7, 8, 0, 0});
}

TEST(DisplayTreeTest, SizeSettersScaleAndKeepAMirrorMirrored) {
    auto quad = Quad::create(20, 10);
    quad->setWidth(50);
    quad->setHeight(5);
    EXPECT_FLOAT_EQ(quad->scaleX(), 2.5f);
    EXPECT_FLOAT_EQ(quad->scaleY(), 0.5f);

    quad->setScaleX(-1);
    // The width is 20 at a scale of -1; the setter doubles the magnitude and keeps the sign, and
    // the width reads back positive.
    quad->setWidth(40);
    EXPECT_FLOAT_EQ(quad->scaleX(), -2.0f);
    EXPECT_FLOAT_EQ(quad->width(), 40);

    auto empty = Sprite::create();
    empty->setWidth(100);  // nothing to stretch
    EXPECT_FLOAT_EQ(empty->scaleX(), 1.0f);
}

TEST(DisplayTreeTest, LocalAndGlobalPointsRoundTripThroughNestedTransforms) {
    auto stage = Stage::create(480, 320);
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    auto leaf = Quad::create(10, 10);
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
    outer->setPosition(100, 50);
    outer->setRotation(90);
    inner->setScaleX(-2);
    inner->setPivot(5, 0);
    leaf->setPosition(3, 4);
    leaf->setRotation(-30);
    leaf->setScaleY(0.5f);

    // outer: (x, y) → (100 - y, 50 + x); inner: (x, y) → (-2(x - 5), y)
    expectNear(inner->localToGlobal({0, 0}), {100, 60});
    // By the formulas above, (1, 2) becomes (8, 2) in outer and then (100 - 2, 50 + 8).
    expectNear(inner->localToGlobal({1, 2}), {98, 58});
    for (Point p : {Point{0, 0}, Point{7.5f, -3}, Point{-20, 12}}) {
        expectNear(leaf->globalToLocal(leaf->localToGlobal(p)), p);
        expectNear(stage->globalToLocal(p), p);
    }
    // Between siblings' spaces, through the common ancestor.
    auto sibling = Quad::create(1, 1);
    sibling->setPosition(200, 200);
    stage->addChild(sibling);
    const Matrix leafToSibling = leaf->getTransformationMatrix(sibling.get());
    // The sibling is only moved, so its space differs from the stage's by (200, 200), and
    // subtracting that from the global point gives the expected result.
    expectNear(leafToSibling.transformPoint({0, 0}), leaf->localToGlobal({0, 0}) - Point{200, 200});
}

}  // namespace
}  // namespace engine
