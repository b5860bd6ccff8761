/*
 * Runs CurlHttpClient against a real HTTP server on the loopback address. Requests are started on
 * the test's thread, their reports land in a MainQueue, and the handlers run when that queue is
 * drained, which drainUntil does until a condition holds. Outcome records what the handlers
 * received, so the tests can check for exactly one result, or for silence after a cancel, a dead
 * owner or a destroyed client. The server's slow routes hold a response open until it is released,
 * which gives the timeout and shutdown tests something unfinished to work on.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/CurlHttpClient.h"
#include "engine/runtime/MainQueue.h"
#include "support/DrainUntil.h"

namespace engine {
namespace {

using testing::drainUntil;

// A small HTTP server on 127.0.0.1 for the duration of a test.
class LoopbackServer {
public:
    LoopbackServer() {
        // Puts the content type on the first line and the untouched body after it, so one string
        // comparison checks both.
        server_.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "\n" + request.body,
                                 "text/plain");
        });
        server_.Get("/agent", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("User-Agent"), "text/plain");
        });
        server_.Get("/sized", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(200 * 1024, 'x'), "application/octet-stream");
        });
        server_.Get("/unsized", [](const httplib::Request&, httplib::Response& response) {
            // A chunked response carries no Content-Length, so the client cannot know the size in
            // advance. The provider sends 1000 bytes in one go and then ends the body.
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](std::size_t, httplib::DataSink& sink) {
                                                      const std::string chunk(1000, 'y');
                                                      sink.write(chunk.data(), chunk.size());
                                                      sink.done();
                                                      return true;
                                                  });
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("oops", "text/plain");
        });
        // A byte every tenth of a second for half a minute: never stalled, never done.
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                    std::unique_lock lock(mutex_);
                    // The offset is the number of bytes sent so far, so 300 of them at 100 ms each
                    // make the 30 seconds. The wait gives up the mutex while it sleeps, and a
                    // release ends the body early.
                    if (offset >= 300 || released_.wait_for(lock, std::chrono::milliseconds(100),
                                                            [this] { return release_; })) {
                        sink.done();
                        return true;
                    }
                    sink.write("x", 1);
                    return true;
                });
        });
        server_.Delete("/item", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("deleted", "text/plain");
        });
        server_.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            // Blocks a server worker until releaseHeld() is called. The flag stays set, so later
            // requests to this route are answered at once.
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return release_; });
            response.set_content("late", "text/plain");
        });
        // One request per connection: idle keep-alive connections would hold the server's few
        // worker threads and queue the overlapping requests behind them.
        server_.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so the port is known and url() works as soon
        // as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Must come before the join: a handler still waiting in /held has no time limit of its own
        // and would keep the server's thread from finishing.
        releaseHeld();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void releaseHeld() {
        // The flag changes under the mutex, so a handler that has just tested it and is about to
        // sleep cannot miss the notification.
        const std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

// A port bound on 127.0.0.1 that never listens: a connection there is refused at once, and no
// other program can take the port while the test runs.
class ClosedPort {
public:
    ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port stays zero, which asks the system to pick a free one; getsockname then reads
        // back which one it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(socket_); }
    // A copy would close the same descriptor a second time.
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }

private:
    int socket_;
    int port_ = 0;
};

// Collects what one request's handlers were called with. The handlers keep a pointer to this
// object, so it must neither move nor be destroyed while a request may still report to it.
struct Outcome {
    std::vector<std::string> replies;
    std::vector<HttpError> errors;
    std::vector<HttpProgress> progress;
    std::thread::id thread;

    HttpClient::BodyHandler onReply() {
        return [this](std::string body) {
            // Kept so that a test can prove the handler ran on the draining thread and not on one
            // of the client's own.
            thread = std::this_thread::get_id();
            replies.push_back(std::move(body));
        };
    }
    HttpClient::ErrorHandler onError() {
        return [this](const HttpError& error) { errors.push_back(error); };
    }
    HttpClient::ProgressHandler onProgress() {
        return [this](const HttpProgress& value) { progress.push_back(value); };
    }
    // Progress does not count as an end: a request is done once it has a reply or an error.
    bool done() const { return !replies.empty() || !errors.empty(); }
    std::size_t calls() const { return replies.size() + errors.size() + progress.size(); }
};

// Waits for a report to arrive without delivering it. The form test expects zero calls right
// afterwards, so the report that ends the wait has to be still in the queue.
bool waitForQueued(MainQueue& queue) {
    return drainUntil(queue, [&queue] { return queue.pending() > 0; });
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the client goes before the queue it reports to, and
    // the server goes last.
    LoopbackServer server;
    MainQueue queue;
    CurlHttpClient http{queue, "EngineTest"};
    // The number means nothing; what matters is the lifetime, since a request whose owner has died
    // must call no handler.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

TEST_F(CurlHttpClientTest, PostSendsAnEncodedFormAndRepliesOnlyOnDrain) {
    Outcome outcome;
    http.post(server.url("/echo"), {{"cmd", "SPIN"}, {"name", "Ann & Bo=\xC3\xA9"}}, owner, outcome.onReply(),
              outcome.onError());
    EXPECT_EQ(outcome.calls(), 0u);
    ASSERT_TRUE(waitForQueued(queue));
    EXPECT_EQ(outcome.calls(), 0u) << "nothing runs before the game thread drains";
    ASSERT_TRUE(drainUntil(queue, [&] { return outcome.done(); }));
    ASSERT_EQ(outcome.replies.size(), 1u);
    // The echoed first line is the content type. In the value, a space becomes %20, & becomes %26,
    // = becomes %3D, and the two UTF-8 bytes of the accented letter are escaped one by one.
    EXPECT_EQ(outcome.replies[0],
              "application/x-www-form-urlencoded; charset=utf-8\ncmd=SPIN&name=Ann%20%26%20Bo%3D%C3%A9");
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(CurlHttpClientTest, AWrittenFormBodyGoesOutByteForByte) {
    Outcome outcome;
    // Brackets, quotes and a plus sign stand here unescaped: a second encoding pass would turn a+b
    // into a%2Bb and the comparison would fail.
    const std::string body = R"(batch=[{"method":"GET"}]&access_token=a+b)";
    http.postFormBody(server.url("/echo"), body, owner, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(drainUntil(queue, [&] { return outcome.done(); }));
    EXPECT_EQ(outcome.replies,
              std::vector<std::string>{"application/x-www-form-urlencoded; charset=utf-8\n" + body});
}

TEST_F(CurlHttpClientTest, EveryRequestNamesTheProgramItWasGiven) {
    Outcome outcome;
    http.get(server.url("/agent"), owner, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(drainUntil(queue, [&] { return outcome.done(); }));
    ASSERT_EQ(outcome.replies.size(), 1u);
    EXPECT_EQ(outcome.replies[0], "EngineTest");
}

TEST_F(CurlHttpClientTest, GetReportsProgressWithAndWithoutAKnownSize) {
    Outcome sized, unsized;
    http.get(server.url("/sized"), owner, sized.onReply(), sized.onError(), sized.onProgress());
    http.get(server.url("/unsized"), owner, unsized.onReply(), unsized.onError(), unsized.onProgress());
    ASSERT_TRUE(drainUntil(queue, [&] { return sized.done() && unsized.done(); }));

    ASSERT_EQ(sized.replies.size(), 1u);
    EXPECT_EQ(sized.replies[0].size(), 200u * 1024);
    ASSERT_FALSE(sized.progress.empty());
    for (std::size_t i = 1; i < sized.progress.size(); ++i) {
        // Strictly greater: a report that repeats the previous byte count fails the test.
        EXPECT_GT(sized.progress[i].bytesLoaded, sized.progress[i - 1].bytesLoaded);
    }
    EXPECT_EQ(sized.progress.back().bytesLoaded, 200u * 1024);
    EXPECT_EQ(sized.progress.back().bytesExpected, 200u * 1024);

    ASSERT_EQ(unsized.replies.size(), 1u);
    ASSERT_FALSE(unsized.progress.empty());
    EXPECT_EQ(unsized.progress.back().bytesLoaded, 1000u);
    // Without a Content-Length the expected size stays empty instead of being reported as zero.
    EXPECT_FALSE(unsized.progress.back().bytesExpected);
}

TEST_F(CurlHttpClientTest, DeleteRepliesWithText) {
    Outcome outcome;
    http.del(server.url("/item"), owner, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(drainUntil(queue, [&] { return outcome.done(); }));
    EXPECT_EQ(outcome.replies, std::vector<std::string>{"deleted"});
}

TEST_F(CurlHttpClientTest, TransportFailuresReachTheErrorHandler) {
    // Has to live until the requests are finished, because its destructor gives the port back to
    // the system.
    const ClosedPort closed;
    const int closedPort = closed.port();
    struct Case {
        std::string url;
        int status;
    };
    // The first two get an HTTP answer, so the error carries its status; no route is registered
    // for /missing, hence 404. The others never get an answer and report 0.
    const Case cases[] = {
        {server.url("/broken"), 500},
        {server.url("/missing"), 404},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", 0},
        {"http://example.invalid/api/", 0},  // plain http leaves this machine: refused before sending
        {"ftp://127.0.0.1/file", 0},
        {"not a url", 0},
    };
    // Sized before the first request starts, because growing the vector later would move the
    // outcomes away from under their handlers.
    std::vector<Outcome> outcomes(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        http.get(cases[i].url, owner, outcomes[i].onReply(), outcomes[i].onError());
    }
    // Even a URL that is refused before sending must not call its handler from inside get(); the
    // error waits for the drain like the others.
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.calls(), 0u);
    }
    ASSERT_TRUE(drainUntil(queue, [&] {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done(); });
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(outcomes[i].errors.size(), 1u) << cases[i].url;
        EXPECT_TRUE(outcomes[i].replies.empty()) << cases[i].url;
        EXPECT_EQ(outcomes[i].errors[0].status, cases[i].status) << cases[i].url;
        EXPECT_FALSE(outcomes[i].errors[0].message.empty()) << cases[i].url;
    }
    EXPECT_EQ(outcomes[0].errors[0].body, "oops") << "a refusal keeps what the server said with it";
}

TEST_F(CurlHttpClientTest, CancelledAndOwnerlessRequestsCallNothing) {
    Outcome cancelled, orphaned, queuedThenCancelled, sentinel;
    const auto held = http.get(server.url("/held"), owner, cancelled.onReply(), cancelled.onError(),
                               cancelled.onProgress());
    auto shortLived = std::make_shared<int>(0);
    http.get(server.url("/sized"), shortLived, orphaned.onReply(), orphaned.onError(), orphaned.onProgress());
    // The request has already started when its last owner goes, so the check for a live owner must
    // also hold at delivery time.
    shortLived.reset();
    http.cancel(held);
    http.cancel(held);  // twice is harmless, as is an unknown id
    http.cancel(12345);
    // Lets the server finish the cancelled request, so that an answer which still gets through has
    // its chance to show up as a wrong call.
    server.releaseHeld();

    // /item is registered for DELETE, so this GET ends in a 404 report. calls() counts errors too,
    // so a late delivery would be noticed either way.
    const auto late =
        http.get(server.url("/item"), owner, queuedThenCancelled.onReply(), queuedThenCancelled.onError());
    ASSERT_TRUE(waitForQueued(queue));
    http.cancel(late);  // its reply may already wait in the queue: it still must not run

    http.get(server.url("/item"), owner, sentinel.onReply(), sentinel.onError());
    // The sentinel starts last. Waiting for it and for an empty in-flight count gives the earlier
    // requests time to misbehave before their silence is checked.
    ASSERT_TRUE(drainUntil(queue, [&] { return sentinel.done() && http.inFlight() == 0; }));
    EXPECT_EQ(cancelled.calls(), 0u);
    EXPECT_EQ(orphaned.calls(), 0u);
    EXPECT_EQ(queuedThenCancelled.calls(), 0u);
}

TEST_F(CurlHttpClientTest, ManyOverlappingRequestsAllComplete) {
    // All twenty are started before the first drain, so they overlap. The vector has its full size
    // from the start, since the handlers point into it.
    std::vector<Outcome> outcomes(20);
    for (auto& outcome : outcomes) {
        http.get(server.url("/unsized"), owner, outcome.onReply(), outcome.onError());
    }
    ASSERT_TRUE(drainUntil(queue, [&] {
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done(); });
    }));
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(outcome.replies.size(), 1u);
    }
}

TEST(CurlHttpClientShutdownTest, DestroyedClientCallsNothingEvenForQueuedReports) {
    LoopbackServer server;
    MainQueue queue;
    Outcome finished, running;
    const auto owner = std::make_shared<int>(0);
    {
        // The client dies at the end of this block with one report undelivered in the queue and
        // another request still open. The server releases /held only in its own destructor, which
        // runs later, so the client cannot count on an answer to end that request.
        CurlHttpClient http(queue, "EngineTest");
        http.get(server.url("/item"), owner, finished.onReply(), finished.onError());
        ASSERT_TRUE(waitForQueued(queue));
        http.get(server.url("/held"), owner, running.onReply(), running.onError());
    }
    // The queue outlives the client, so whatever the client left in it must do nothing when run.
    queue.drain();
    EXPECT_EQ(finished.calls() + running.calls(), 0u);
}

TEST(CurlHttpClientTimeoutTest, ServerThatSendsNothingFailsOnceTheStallTimeIsUp) {
    LoopbackServer server;
    MainQueue queue;
    // The game runs with 60 s; one second keeps the test short and shows the same rule.
    CurlHttpClient http(queue, "EngineTest", {std::chrono::seconds(15), std::chrono::seconds(1)});
    const auto owner = std::make_shared<int>(0);
    Outcome outcome;
    http.get(server.url("/held"), owner, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(drainUntil(queue, [&] { return outcome.done(); }));
    ASSERT_EQ(outcome.errors.size(), 1u);
    // No HTTP response arrived, so there is no status to report.
    EXPECT_EQ(outcome.errors[0].status, 0);
}

TEST(CurlHttpClientTimeoutTest, ServerThatDripsFailsOnceTheWholeRequestTimeIsUp) {
    LoopbackServer server;
    MainQueue queue;
    // The game runs with 30 s; one second keeps the test short and shows the same rule.
    CurlHttpClient http(queue, "EngineTest",
                        {std::chrono::seconds(15), std::chrono::seconds(60), std::chrono::seconds(1)});
    const auto owner = std::make_shared<int>(0);
    Outcome outcome;
    // A byte comes about every 100 ms, so the 60 second stall limit is never reached and the one
    // second limit on the whole request has to end it.
    http.get(server.url("/drip"), owner, outcome.onReply(), outcome.onError());
    ASSERT_TRUE(drainUntil(queue, [&] { return outcome.done(); }));
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0].status, 0);
    // The bytes received before the limit must not be passed off as a reply.
    EXPECT_TRUE(outcome.replies.empty());
}

}  // namespace
}  // namespace engine
