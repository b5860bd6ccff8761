/*
 * Checks how boundTo ties a callback to an owner's life: calls pass through while it lives, are
 * dropped once it is gone, and the owner is held while a call runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/BoundCallback.h"

namespace engine {
namespace {

TEST(BoundToTest, PassesTheArgumentsOnWhileTheOwnerLivesAndNothingOnceItIsGone) {
    auto owner = std::make_shared<int>(0);
    std::string heard;
    const std::function<void(int, const std::string&)> callback = boundTo(
        owner, [&heard](int count, const std::string& word) { heard += std::to_string(count) + word; });
    callback(2, "a");
    owner.reset();
    callback(3, "b");
    EXPECT_EQ(heard, "2a");

    const std::function<void(double)> unbound = boundTo({}, [&heard](double) { heard += "!"; });
    unbound(0.5);
    EXPECT_EQ(heard, "2a!") << "an empty token binds to nothing";
}

TEST(BoundToTest, TheOwnerLivesThroughTheCallEvenWhenTheCallLetsGoOfIt) {
    auto owner = std::make_shared<std::string>("dialog");
    const std::weak_ptr<std::string> watched = owner;
    bool aliveInside = false;
    const std::function<void()> callback = boundTo(owner, [&] {
        // Drops the test's last strong reference, so the weak pointer can still be alive on the
        // next line only because the running call holds one.
        owner.reset();
        aliveInside = !watched.expired();
    });
    callback();
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace engine
