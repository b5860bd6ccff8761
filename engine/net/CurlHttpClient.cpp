/*
 * Splits each request into handlers kept on the game thread and a job for the transfer worker,
 * tied together only by the request id. start() records the handlers, then either posts a refusal
 * or passes the job on. The worker's reports come back as MainQueue tasks that look the id up in
 * Pending. finish() and cancel() remove the entry, and a report whose id has no entry is dropped,
 * which is how a late report after a cancel goes unheard.
 */
#include "engine/net/CurlHttpClient.h"

#include <map>
#include <utility>

#include "engine/net/UrlPolicy.h"
#include "engine/runtime/MainQueue.h"

namespace engine {

// The handlers of the requests in flight. Game thread only: the worker's reports reach it through
// tasks on the MainQueue that hold it weakly, so a report that arrives after the client is gone
// finds nothing.
struct CurlHttpClient::Pending {
    struct Entry {
        OwnerToken owner;
        BodyHandler onReply;
        ErrorHandler onError;
        ProgressHandler onProgress;
    };
    std::map<HttpRequestId, Entry> entries;

    void progress(HttpRequestId id, const HttpProgress& progress) {
        const auto found = entries.find(id);
        // An expired owner only silences the report here; the entry stays until finish() or
        // cancel() removes it.
        if (found == entries.end() || found->second.owner.expired() || !found->second.onProgress) {
            return;
        }
        // A copy: the handler may cancel its own request.
        const ProgressHandler handler = found->second.onProgress;
        handler(progress);
    }

    void finish(HttpRequestId id, CurlTransferQueue::Outcome outcome) {
        const auto found = entries.find(id);
        if (found == entries.end()) {
            return;
        }
        // The entry is moved out and erased before a handler runs, so the handler may start or
        // cancel requests without disturbing this one, and inFlight() no longer counts it.
        const Entry entry = std::move(found->second);
        entries.erase(found);
        // The request is over either way, but with its owner gone neither handler is called.
        if (entry.owner.expired()) {
            return;
        }
        if (outcome.ok) {
            if (entry.onReply) {
                entry.onReply(std::move(outcome.body));
            }
        } else if (entry.onError) {
            entry.onError(outcome.error);
        }
    }
};

CurlHttpClient::CurlHttpClient(MainQueue& queue, std::string userAgent, Timeouts timeouts)
    : queue_(queue), pending_(std::make_shared<Pending>()) {
    // The tasks hold this weak pointer and not the client, so a queued report does not keep the
    // handlers alive. The queue itself is captured by reference and must outlive the worker, which
    // posts to it.
    const std::weak_ptr<Pending> pending = pending_;
    CurlTransferQueue::Sink sink;
    sink.progress = [&queue, pending](HttpRequestId id, HttpProgress progress) {
        queue.post([pending, id, progress] {
            if (const auto live = pending.lock()) {
                live->progress(id, progress);
            }
        });
    };
    sink.finished = [&queue, pending](HttpRequestId id, CurlTransferQueue::Outcome outcome) {
        // Mutable so that the captured outcome, with its possibly large body, can be moved on into
        // finish() instead of copied.
        queue.post([pending, id, outcome = std::move(outcome)]() mutable {
            if (const auto live = pending.lock()) {
                live->finish(id, std::move(outcome));
            }
        });
    };
    transfers_ = std::make_unique<CurlTransferQueue>(std::move(sink), timeouts, std::move(userAgent));
}

// Members go in reverse order: transfers_ joins the worker first, then pending_ lets go of the
// handlers, and tasks still queued find their weak pointer expired.
CurlHttpClient::~CurlHttpClient() = default;

HttpRequestId CurlHttpClient::post(const std::string& url, const FormFields& fields, OwnerToken owner,
                                   BodyHandler onReply, ErrorHandler onError) {
    return start(CurlTransferQueue::Method::Post, url, encodeForm(fields), std::move(owner),
                 std::move(onReply), std::move(onError), {});
}

HttpRequestId CurlHttpClient::postFormBody(const std::string& url, std::string body, OwnerToken owner,
                                           BodyHandler onReply, ErrorHandler onError) {
    // The body goes out as given, so the caller must already have form-encoded it; post() does
    // that through encodeForm.
    return start(CurlTransferQueue::Method::Post, url, std::move(body), std::move(owner), std::move(onReply),
                 std::move(onError), {});
}

HttpRequestId CurlHttpClient::get(const std::string& url, OwnerToken owner, BodyHandler onReply,
                                  ErrorHandler onError, ProgressHandler onProgress) {
    return start(CurlTransferQueue::Method::Get, url, {}, std::move(owner), std::move(onReply),
                 std::move(onError), std::move(onProgress));
}

HttpRequestId CurlHttpClient::del(const std::string& url, OwnerToken owner, BodyHandler onReply,
                                  ErrorHandler onError) {
    return start(CurlTransferQueue::Method::Delete, url, {}, std::move(owner), std::move(onReply),
                 std::move(onError), {});
}

HttpRequestId CurlHttpClient::start(CurlTransferQueue::Method method, const std::string& url,
                                    std::string body, OwnerToken owner, BodyHandler onReply,
                                    ErrorHandler onError, ProgressHandler onProgress) {
    const HttpRequestId id = nextId_++;
    // Read before onProgress is moved into the entry. It spares the worker from posting progress
    // nobody listens to.
    const bool reportProgress = static_cast<bool>(onProgress);
    pending_->entries[id] = {std::move(owner), std::move(onReply), std::move(onError), std::move(onProgress)};
    if (const auto refused = refusedUrlReason(url)) {
        // Refused before anything is sent, but still reported on a later drain like any failure.
        queue_.post([pending = std::weak_ptr<Pending>(pending_), id, reason = *refused] {
            if (const auto live = pending.lock()) {
                live->finish(id, {false, {}, {0, reason}});
            }
        });
        return id;
    }
    transfers_->start({id, method, url, std::move(body), reportProgress});
    return id;
}

void CurlHttpClient::cancel(HttpRequestId id) {
    // Erasing the entry is what silences the handlers, even for reports already queued; telling
    // the worker only stops the transfer. An unknown or finished id erases nothing, and the worker
    // is not woken.
    if (pending_->entries.erase(id) > 0) {
        transfers_->cancel(id);
    }
}

std::size_t CurlHttpClient::inFlight() const {
    // A transfer the worker has completed still counts until its queued report is run.
    return pending_->entries.size();
}

}  // namespace engine
