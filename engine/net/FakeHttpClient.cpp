/*
 * Stands in for a network client: requests are recorded, not sent, and the caller decides when
 * each is answered, failed or given progress. requests_ keeps the full record, while Shared holds
 * the handlers that may still be called. The answering methods find a pending request and pass a
 * small function to deliver(), which runs it at once or through a MainQueue. Whether the handlers
 * are still wanted is checked when that function runs, not when it is posted.
 */
#include "engine/net/FakeHttpClient.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/runtime/MainQueue.h"

namespace engine {

// What a delivery needs, shared with the tasks posted to the queue so that a task that runs after
// the client is gone finds nothing and calls nothing.
struct FakeHttpClient::Shared {
    struct Entry {
        Handlers handlers;
        OwnerToken owner;
    };
    // An id without an entry here has had its final delivery or was cancelled, and nothing more is
    // called for it.
    std::map<HttpRequestId, Entry> live;
};

std::optional<std::string> FakeHttpClient::Request::field(std::string_view name) const {
    // The first field of that name wins if there are several. Requests made with postFormBody keep
    // their text in `body` and have no fields to find.
    for (const auto& [fieldName, value] : fields) {
        if (fieldName == name) {
            return value;
        }
    }
    return std::nullopt;
}

// Without a queue, handlers run inside the call that answers, before it returns.
FakeHttpClient::FakeHttpClient() : shared_(std::make_shared<Shared>()) {}

// Answers are posted to the queue, so handlers run only when it does.
FakeHttpClient::FakeHttpClient(MainQueue& queue) : shared_(std::make_shared<Shared>()), queue_(&queue) {}

FakeHttpClient::~FakeHttpClient() = default;

HttpRequestId FakeHttpClient::post(const std::string& url, const FormFields& fields, OwnerToken owner,
                                   BodyHandler onReply, ErrorHandler onError) {
    return record({.method = Method::Post, .url = url, .fields = fields, .owner = std::move(owner)},
                  {std::move(onReply), std::move(onError), {}});
}

HttpRequestId FakeHttpClient::postFormBody(const std::string& url, std::string body, OwnerToken owner,
                                           BodyHandler onReply, ErrorHandler onError) {
    return record({.method = Method::Post, .url = url, .body = std::move(body), .owner = std::move(owner)},
                  {std::move(onReply), std::move(onError), {}});
}

HttpRequestId FakeHttpClient::get(const std::string& url, OwnerToken owner, BodyHandler onReply,
                                  ErrorHandler onError, ProgressHandler onProgress) {
    return record({.method = Method::Get, .url = url, .owner = std::move(owner)},
                  {std::move(onReply), std::move(onError), std::move(onProgress)});
}

HttpRequestId FakeHttpClient::del(const std::string& url, OwnerToken owner, BodyHandler onReply,
                                  ErrorHandler onError) {
    return record({.method = Method::Delete, .url = url, .owner = std::move(owner)},
                  {std::move(onReply), std::move(onError), {}});
}

HttpRequestId FakeHttpClient::record(Request request, Handlers handlers) {
    // Ids count from 1 and double as positions: the third request gets id 3 and sits at
    // requests_[2]. That holds only as long as requests are not removed, and it leaves 0 to mean
    // no request.
    const HttpRequestId id = requests_.size() + 1;
    request.id = id;
    // The owner is copied here because the request is moved into the record on the next line.
    shared_->live[id] = {std::move(handlers), request.owner};
    requests_.push_back(std::move(request));
    return id;
}

void FakeHttpClient::cancel(HttpRequestId id) {
    if (id == 0 || id > requests_.size()) {
        return;
    }
    Request& request = requests_[id - 1];
    // An answered request keeps that state, but its entry still goes, so an answer waiting in the
    // queue is no longer delivered.
    if (!request.answered) {
        request.cancelled = true;
    }
    shared_->live.erase(id);
}

// Ids come out in the order the requests were made.
std::vector<HttpRequestId> FakeHttpClient::pending() const {
    std::vector<HttpRequestId> ids;
    for (const auto& request : requests_) {
        if (request.isPending()) {
            ids.push_back(request.id);
        }
    }
    return ids;
}

const FakeHttpClient::Request* FakeHttpClient::find(HttpRequestId id) const {
    // Null for 0 and for ids not handed out yet; answered and cancelled requests are still found.
    return id == 0 || id > requests_.size() ? nullptr : &requests_[id - 1];
}

const FakeHttpClient::Request& FakeHttpClient::last() const {
    // At least one request must have been made before this is called.
    return requests_.back();
}

FakeHttpClient::Request* FakeHttpClient::findPending(HttpRequestId id) {
    if (id == 0 || id > requests_.size() || !requests_[id - 1].isPending()) {
        return nullptr;
    }
    return &requests_[id - 1];
}

bool FakeHttpClient::answer(HttpRequestId id, std::function<void(const Handlers&)> call) {
    Request* request = findPending(id);
    if (request == nullptr) {
        return false;
    }
    // Marked before delivery: without a queue the handler runs within deliver() and may start
    // requests, which can move the records and leave this pointer dangling. It also makes a second
    // answer to the same id return false.
    request->answered = true;
    deliver(id, std::move(call), true);
    // True means that the request was pending, not that a handler ran; its owner may be gone.
    return true;
}

bool FakeHttpClient::respond(HttpRequestId id, std::string body) {
    // Mutable so that the body can be moved into the handler, which works because an answer is
    // delivered once at most.
    return answer(id, [body = std::move(body)](const Handlers& handlers) mutable {
        if (handlers.onReply) {
            handlers.onReply(std::move(body));
        }
    });
}

bool FakeHttpClient::fail(HttpRequestId id, HttpError error) {
    return answer(id, [error = std::move(error)](const Handlers& handlers) {
        if (handlers.onError) {
            handlers.onError(error);
        }
    });
}

// Leaves the request pending, so it may be called repeatedly before the answer.
bool FakeHttpClient::progress(HttpRequestId id, HttpProgress progress) {
    if (findPending(id) == nullptr) {
        return false;
    }
    deliver(
        id,
        [progress](const Handlers& handlers) {
            if (handlers.onProgress) {
                handlers.onProgress(progress);
            }
        },
        false);
    return true;
}

std::optional<HttpRequestId> FakeHttpClient::firstPendingMatching(std::string_view urlPart) const {
    // Searches in the order of the requests, so the oldest pending one whose URL contains the text
    // is chosen.
    const auto found = std::find_if(requests_.begin(), requests_.end(), [urlPart](const Request& request) {
        return request.isPending() && request.url.find(urlPart) != std::string::npos;
    });
    if (found == requests_.end()) {
        return std::nullopt;
    }
    return found->id;
}

bool FakeHttpClient::respondNext(std::string body) {
    return respondTo("", std::move(body));
}

bool FakeHttpClient::failNext(HttpError error) {
    return failTo("", std::move(error));
}

bool FakeHttpClient::respondTo(std::string_view urlPart, std::string body) {
    const auto id = firstPendingMatching(urlPart);
    // The id is read only if a request matched; otherwise the result is false and nothing is
    // delivered.
    return id && respond(*id, std::move(body));
}

bool FakeHttpClient::failTo(std::string_view urlPart, HttpError error) {
    const auto id = firstPendingMatching(urlPart);
    return id && fail(*id, std::move(error));
}

void FakeHttpClient::deliver(HttpRequestId id, std::function<void(const Handlers&)> call, bool final) {
    // Captures the shared state weakly and the id by value, never the client, so the task can
    // outlive it in the queue.
    auto run = [weak = std::weak_ptr<Shared>(shared_), id, call = std::move(call), final] {
        const auto shared = weak.lock();
        if (!shared) {
            return;
        }
        const auto entry = shared->live.find(id);
        // A cancel between posting and running has removed the entry, which ends the delivery
        // here.
        if (entry == shared->live.end()) {
            return;
        }
        // Copied out first: the callback may start or cancel requests, or destroy the client.
        const Handlers handlers = entry->second.handlers;
        // Read before the erase below makes the entry invalid.
        const bool ownerAlive = !entry->second.owner.expired();
        if (final) {
            // Only an answer ends the request; progress keeps the entry for later deliveries.
            // Erasing before the call means that a cancel from within the handler finds nothing
            // left to remove.
            shared->live.erase(entry);
        }
        if (ownerAlive) {
            call(handlers);
        }
    };
    if (queue_ != nullptr) {
        queue_->post(std::move(run));
    } else {
        run();
    }
}

}  // namespace engine
