#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

class MainQueue;

// An HttpClient for tests: it records every request and lets the test answer them in any order.
//
// Delivery: built with a MainQueue, an answer is posted to the queue and its callback runs on the
// next drain (as with the real client); built without one, the callback runs inside respond(),
// fail() or progress(). Either way a request that was cancelled, or whose owner is gone by the time
// the callback would run, calls nothing — the check is made at delivery, so a cancel between
// respond() and drain() still suppresses it. Nothing is ever called inside post(), get() or del().
//
// Ids are handed out from 1 in the order of the requests: requests()[i].id == i + 1.
class FakeHttpClient final : public HttpClient {
public:
    enum class Method { Get, Post, Delete };

    struct Request {
        HttpRequestId id = 0;
        Method method = Method::Get;
        std::string url = {};
        FormFields fields = {};  // post only
        std::string body = {};   // postFormBody only, as the caller wrote it
        OwnerToken owner = {};
        bool cancelled = false;
        bool answered = false;  // respond() or fail() was called for it

        bool isPending() const { return !cancelled && !answered; }
        // The value of the first form field of that name, if any.
        std::optional<std::string> field(std::string_view name) const;
    };

    FakeHttpClient();
    explicit FakeHttpClient(MainQueue& queue);
    ~FakeHttpClient() override;
    FakeHttpClient(const FakeHttpClient&) = delete;
    FakeHttpClient& operator=(const FakeHttpClient&) = delete;

    HttpRequestId post(const std::string& url, const FormFields& fields, OwnerToken owner,
                       BodyHandler onReply, ErrorHandler onError) override;
    HttpRequestId postFormBody(const std::string& url, std::string body, OwnerToken owner,
                               BodyHandler onReply, ErrorHandler onError) override;
    HttpRequestId get(const std::string& url, OwnerToken owner, BodyHandler onReply, ErrorHandler onError,
                      ProgressHandler onProgress = {}) override;
    HttpRequestId del(const std::string& url, OwnerToken owner, BodyHandler onReply,
                      ErrorHandler onError) override;
    void cancel(HttpRequestId id) override;

    // Every request ever made, in order, answered and cancelled ones included.
    const std::vector<Request>& requests() const { return requests_; }
    // The ids of the requests neither answered nor cancelled, oldest first.
    std::vector<HttpRequestId> pending() const;
    const Request* find(HttpRequestId id) const;
    // The most recent request; the test must have made sure there is one.
    const Request& last() const;

    // Each returns false, and calls nothing, when the request is unknown, cancelled or already
    // answered. True means the answer was accepted (its callback still checks the owner).
    bool respond(HttpRequestId id, std::string body);
    bool fail(HttpRequestId id, HttpError error);
    bool progress(HttpRequestId id, HttpProgress progress);

    // Answers the oldest pending request; false when none is pending.
    bool respondNext(std::string body);
    bool failNext(HttpError error);

    // Answers the oldest pending request whose URL contains `urlPart`.
    bool respondTo(std::string_view urlPart, std::string body);
    bool failTo(std::string_view urlPart, HttpError error);

private:
    struct Handlers {
        BodyHandler onReply;
        ErrorHandler onError;
        ProgressHandler onProgress;
    };
    struct Shared;

    HttpRequestId record(Request request, Handlers handlers);
    Request* findPending(HttpRequestId id);
    std::optional<HttpRequestId> firstPendingMatching(std::string_view urlPart) const;
    // The final answer of a pending request; false when none is pending under the id.
    bool answer(HttpRequestId id, std::function<void(const Handlers&)> call);
    void deliver(HttpRequestId id, std::function<void(const Handlers&)> call, bool final);

    std::vector<Request> requests_;
    std::shared_ptr<Shared> shared_;
    MainQueue* queue_ = nullptr;
};

}  // namespace engine
