/*
 * Pins down the behaviour of FakeHttpClient, which stands in for a network client: it records the
 * requests it is given, and the test decides when and how each one is answered. Built without a
 * queue, it runs the callbacks inside the answering call; built with a MainQueue, it delays them
 * until the drain. Cancelled requests and dead owners must stay silent in the same way as with the
 * real client.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/net/FakeHttpClient.h"
#include "engine/runtime/MainQueue.h"

namespace engine {
namespace {

// Collects what a request's callbacks were called with.
struct Outcome {
    std::vector<std::string> replies;
    std::vector<HttpError> errors;
    std::vector<HttpProgress> progress;

    // The handlers point back to this object, so it must stay in place until the requests are
    // settled.
    HttpClient::BodyHandler onReply() {
        return [this](std::string body) { replies.push_back(std::move(body)); };
    }
    HttpClient::ErrorHandler onError() {
        return [this](const HttpError& error) { errors.push_back(error); };
    }
    HttpClient::ProgressHandler onProgress() {
        return [this](const HttpProgress& value) { progress.push_back(value); };
    }
    std::size_t calls() const { return replies.size() + errors.size() + progress.size(); }
};

TEST(FakeHttpClientTest, RecordsRequestsAndAnswersThemInAnyOrder) {
    FakeHttpClient http;
    const auto owner = std::make_shared<int>(0);
    Outcome first, second, third;
    const auto postId =
        http.post("http://h/api/", {{"uid", "7"}, {"cmd", "SPIN"}}, owner, first.onReply(), first.onError());
    const auto getId =
        http.get("http://h/a.png", owner, second.onReply(), second.onError(), second.onProgress());
    const auto delId = http.del("http://h/r/1", owner, third.onReply(), third.onError());

    ASSERT_EQ(http.requests().size(), 3u);
    EXPECT_EQ(http.requests()[0].method, FakeHttpClient::Method::Post);
    EXPECT_EQ(http.requests()[0].field("cmd"), "SPIN");
    EXPECT_EQ(http.requests()[1].method, FakeHttpClient::Method::Get);
    EXPECT_EQ(http.last().method, FakeHttpClient::Method::Delete);
    EXPECT_EQ(http.pending(), (std::vector<HttpRequestId>{postId, getId, delId}));
    EXPECT_EQ(first.calls() + second.calls() + third.calls(), 0u) << "nothing runs inside the starting call";

    // Progress leaves the request open: getId can still be answered two lines further down.
    EXPECT_TRUE(http.progress(getId, {5, std::nullopt}));
    EXPECT_TRUE(http.fail(delId, {404, "not found"}));
    EXPECT_TRUE(http.respondTo("a.png", "PNG"));
    // The delete has failed and the get is answered, so the post is the one request left to take
    // this reply.
    EXPECT_TRUE(http.respondNext("{}"));
    EXPECT_FALSE(http.respond(postId, "again")) << "an answered request takes no second answer";

    EXPECT_EQ(first.replies, std::vector<std::string>{"{}"});
    ASSERT_EQ(second.progress.size(), 1u);
    EXPECT_EQ(second.progress[0].bytesLoaded, 5u);
    EXPECT_EQ(second.replies, std::vector<std::string>{"PNG"});
    ASSERT_EQ(third.errors.size(), 1u);
    EXPECT_EQ(third.errors[0].status, 404);
    EXPECT_TRUE(http.pending().empty());
}

TEST(FakeHttpClientTest, CancelledAndOwnerlessRequestsCallNothing) {
    FakeHttpClient http;
    Outcome cancelled, orphaned;
    auto owner = std::make_shared<int>(0);
    const auto a =
        http.get("http://h/a", owner, cancelled.onReply(), cancelled.onError(), cancelled.onProgress());
    const auto b = http.post("http://h/b", {}, owner, orphaned.onReply(), orphaned.onError());
    http.cancel(a);
    owner.reset();

    // A cancelled request is closed, so answers and progress are turned down with false. A dead
    // owner does not close its request, so b still returns true below although no handler runs.
    EXPECT_FALSE(http.respond(a, "x"));
    EXPECT_FALSE(http.progress(a, {1, 2}));
    EXPECT_TRUE(http.respond(b, "y")) << "accepted, but the dead owner hears nothing";
    EXPECT_EQ(cancelled.calls() + orphaned.calls(), 0u);
    // Cancelling marks the record and keeps it in requests(), so indexes into that list stay
    // valid.
    EXPECT_TRUE(http.requests()[0].cancelled);
    http.cancel(999);  // unknown ids are ignored
}

TEST(FakeHttpClientTest, QueuedDeliveryWaitsForDrainAndStillHonoursLateCancel) {
    MainQueue queue;
    FakeHttpClient http(queue);
    const auto owner = std::make_shared<int>(0);
    Outcome kept, dropped;
    const auto a = http.get("http://h/a", owner, kept.onReply(), kept.onError());
    const auto b = http.get("http://h/b", owner, dropped.onReply(), dropped.onError());
    // Both answers are now in the queue. Whether b was cancelled has to be checked again when the
    // queue runs, not just when respond() is called.
    http.respond(a, "A");
    http.respond(b, "B");
    EXPECT_EQ(kept.calls(), 0u);
    http.cancel(b);  // after the answer, before the drain
    queue.drain();
    EXPECT_EQ(kept.replies, std::vector<std::string>{"A"});
    EXPECT_EQ(dropped.calls(), 0u);
}

TEST(FakeHttpClientTest, QueuedAnswersOutliveTheClientHarmlessly) {
    MainQueue queue;
    Outcome outcome;
    const auto owner = std::make_shared<int>(0);
    {
        FakeHttpClient http(queue);
        // The inner get() runs first and hands its id to respond(). The client is then destroyed
        // while the answer is still queued.
        http.respond(http.get("http://h/a", owner, outcome.onReply(), outcome.onError()), "A");
    }
    queue.drain();
    EXPECT_EQ(outcome.calls(), 0u);
}

TEST(FakeHttpClientTest, CallbackMayStartAnotherRequest) {
    FakeHttpClient http;
    const auto owner = std::make_shared<int>(0);
    std::string chained;
    http.get("http://h/first", owner,
             [&](std::string) {
                 // Runs while respondNext() is still delivering the first reply, so the client
                 // must cope with its list of requests growing during a callback.
                 http.get("http://h/second", owner, [&](std::string body) { chained = body; }, {});
             },
             {});
    http.respondNext("1");
    // The first request is closed by now; the one pending is the request its callback started, and
    // the next reply goes there.
    ASSERT_EQ(http.pending().size(), 1u);
    http.respondNext("2");
    EXPECT_EQ(chained, "2");
}

}  // namespace
}  // namespace engine
