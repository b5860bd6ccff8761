#pragma once

#include <memory>

#include "engine/net/CurlTransferQueue.h"
#include "engine/net/HttpClient.h"

namespace engine {

class MainQueue;

// The HttpClient of the game: libcurl transfers on one worker thread, any number at once, with
// every completion, error and progress report posted to the MainQueue, so callbacks run on the
// game thread when it drains. TLS peer and host verification are always on; plain http is
// allowed only to this machine and anything else fails as a transport failure. A non-2xx status
// is a transport failure carrying the status. A connection that takes over 15 s to open, a
// transfer that moves no byte for 60 s, or one not done 30 s after it started (the times are
// `Timeouts`), fails the same way.
//
// Destroying the client abandons what is in flight, joins the thread and calls nothing more,
// even for reports already queued.
class CurlHttpClient final : public HttpClient {
public:
    using Timeouts = CurlTransferQueue::Timeouts;

    // Every request names itself with `userAgent`, the program's name (none when empty).
    CurlHttpClient(MainQueue& queue, std::string userAgent, Timeouts timeouts = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId post(const std::string& url, const FormFields& fields, OwnerToken owner,
                       BodyHandler onReply, ErrorHandler onError) override;
    HttpRequestId postFormBody(const std::string& url, std::string body, OwnerToken owner,
                               BodyHandler onReply, ErrorHandler onError) override;
    HttpRequestId get(const std::string& url, OwnerToken owner, BodyHandler onReply, ErrorHandler onError,
                      ProgressHandler onProgress = {}) override;
    HttpRequestId del(const std::string& url, OwnerToken owner, BodyHandler onReply,
                      ErrorHandler onError) override;
    void cancel(HttpRequestId id) override;

    // Requests started and not yet delivered, failed or cancelled.
    std::size_t inFlight() const;

private:
    struct Pending;

    HttpRequestId start(CurlTransferQueue::Method method, const std::string& url, std::string body,
                        OwnerToken owner, BodyHandler onReply, ErrorHandler onError,
                        ProgressHandler onProgress);

    MainQueue& queue_;
    std::shared_ptr<Pending> pending_;
    HttpRequestId nextId_ = 1;
    // Last, so that it stops (and stops reporting) before the rest goes.
    std::unique_ptr<CurlTransferQueue> transfers_;
};

}  // namespace engine
