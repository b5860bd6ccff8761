/*
 * Runs HTTP transfers on a worker thread that owns the easy handles and drives them through one
 * multi handle. start() and cancel() only append to lists under the mutex and wake the worker.
 * Each round of run() takes those lists, begins and drops transfers, lets libcurl work, reports
 * what finished and then waits. Apart from the wakeup call, the multi handle is used on the worker
 * alone while it runs, so transfers_ needs no lock. Sink functions are called on the worker with
 * the mutex released.
 */
#include "engine/net/CurlTransferQueue.h"

#include <curl/curl.h>
#include <utility>

#include "engine/net/UrlPolicy.h"

namespace engine {
namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    // libcurl's global setup belongs to the process, so several queues, even on different threads,
    // share this single call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlTransferQueue::Multi {
    // The comma operator runs the global setup before curl_multi_init.
    Multi() : handle((initialiseCurlOnce(), curl_multi_init())) {}
    // Transfers must be gone by now, since their destructors use this handle; run() clears them
    // before the thread is joined.
    ~Multi() { curl_multi_cleanup(handle); }
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;
    CURLM* handle;
};

// Everything libcurl needs for one request while it runs. libcurl holds raw pointers to this
// object, its error buffer and its post body, so it must not move; the map therefore holds it by
// unique_ptr.
struct CurlTransferQueue::Transfer {
    Transfer(CURLM* multi, const Sink& sink, Job job) : multi(multi), sink(sink), job(std::move(job)) {}
    ~Transfer() {
        if (easy != nullptr) {
            // The easy handle must leave the multi handle before it is cleaned up. The header list
            // goes last because libcurl uses it without copying.
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Called by libcurl from within curl_multi_perform for each piece of the body. Returning
    // anything but the number of bytes received would abort the transfer.
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        transfer.body.append(data, bytes);
        if (transfer.job.reportProgress && bytes > 0) {
            // Stays -1 when the server gave no length, and the report then carries no total. A
            // 300-byte body arriving as 100 and 200 bytes reports 100 of 300, then 300 of 300.
            curl_off_t expected = -1;
            curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            HttpProgress progress{transfer.body.size(), std::nullopt};
            if (expected >= 0) {
                progress.bytesExpected = static_cast<std::uint64_t>(expected);
            }
            transfer.sink.progress(transfer.job.id, progress);
        }
        return bytes;
    }

    CURLM* multi;
    const Sink& sink;
    Job job;
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
};

CurlTransferQueue::CurlTransferQueue(Sink sink, Timeouts timeouts, std::string userAgent)
    : sink_(std::move(sink)),
      timeouts_(timeouts),
      userAgent_(std::move(userAgent)),
      multi_(std::make_unique<Multi>()) {
    // Started in the body, after the sink, timeouts and multi handle that run() uses have been
    // built.
    thread_ = std::thread([this] { run(); });
}

CurlTransferQueue::~CurlTransferQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Cuts short the wait in run(), which could otherwise delay the join by up to a second.
    curl_multi_wakeup(multi_->handle);
    thread_.join();
}

void CurlTransferQueue::start(Job job) {
    {
        const std::lock_guard lock(mutex_);
        newJobs_.push_back(std::move(job));
    }
    curl_multi_wakeup(multi_->handle);
}

// Cancelling does not call back an outcome already handed to the sink, so the receiver must itself
// ignore ids it has given up.
void CurlTransferQueue::cancel(HttpRequestId id) {
    {
        const std::lock_guard lock(mutex_);
        cancels_.push_back(id);
    }
    curl_multi_wakeup(multi_->handle);
}

void CurlTransferQueue::run() {
    while (true) {
        std::vector<Job> jobs;
        std::vector<HttpRequestId> cancels;
        {
            const std::lock_guard lock(mutex_);
            // Checked before the lists are taken, so jobs still waiting at a stop are never begun
            // and get no outcome.
            if (stopping_) {
                break;
            }
            // Swapping empties the shared lists in one short step, so the sink and libcurl are
            // called without the mutex held.
            jobs.swap(newJobs_);
            cancels.swap(cancels_);
        }
        for (auto& job : jobs) {
            begin(std::move(job));
        }
        // Cancels come after begins: a job started and cancelled within one round is added and
        // removed again before libcurl performs it. The other way round, the cancel would find
        // nothing and the job would run on.
        for (const auto id : cancels) {
            drop(id);
        }
        int running = 0;
        curl_multi_perform(multi_->handle, &running);
        collectFinished();
        // Waits for network activity, a libcurl timeout or a wakeup, for at most 1000 ms. A wakeup
        // sent before the wait begins still ends it, so new work is not left lying.
        curl_multi_poll(multi_->handle, nullptr, 0, 1000, nullptr);
    }
    // Abandons what still runs, on the thread that used it and while the multi handle exists,
    // without telling the sink.
    transfers_.clear();
}

void CurlTransferQueue::begin(Job job) {
    // Copied because the job is moved away on the next line, while the failure paths still need
    // the id.
    const HttpRequestId id = job.id;
    auto transfer = std::make_unique<Transfer>(multi_->handle, sink_, std::move(job));
    CURL* easy = transfer->easy;
    if (easy == nullptr) {
        sink_.finished(id, {false, {}, {0, "cannot start a transfer"}});
        return;
    }
    const Job& started = transfer->job;
    curl_easy_setopt(easy, CURLOPT_URL, started.url.c_str());
    // Lets collectFinished() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // Keeps libcurl from using signals for timeouts, which do not mix with threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    if (!userAgent_.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    }
    // Security is not negotiable: the peer and its host name are always verified, only http(s)
    // is spoken, and a redirect may only lead to https.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts_.connect.count()));
    // Together with the next option: an average below 1 byte per second throughout the stall time
    // fails the transfer.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts_.stall.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeouts_.whole.count()));
    if (isLoopbackUrl(started.url)) {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");  // this machine is never reached through a proxy
    }
    switch (started.method) {
        case Method::Get:
            // An easy handle does a GET unless told otherwise.
            break;
        case Method::Post:
            transfer->headers = curl_slist_append(
                transfer->headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
            // A header name without a value removes the header, so libcurl does not hold back a
            // larger body while waiting for the server's go-ahead.
            transfer->headers = curl_slist_append(transfer->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
            // The explicit size means the body is not measured by a terminating zero. libcurl does
            // not copy POSTFIELDS, so the bytes have to stay in the Transfer's own job.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(started.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, started.body.data());
            break;
        case Method::Delete:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
    // On refusal the local unique_ptr frees the transfer on return; the outcome is still reported,
    // so the request does not stay open.
    if (curl_multi_add_handle(multi_->handle, easy) != CURLM_OK) {
        sink_.finished(id, {false, {}, {0, "cannot start a transfer"}});
        return;
    }
    transfers_[id] = std::move(transfer);
}

void CurlTransferQueue::drop(HttpRequestId id) {
    transfers_.erase(id);
}

void CurlTransferQueue::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied out now, as the message is no longer valid once the easy handle is removed below.
        const CURLcode result = message->data.result;
        Outcome outcome;
        if (result != CURLE_OK) {
            // The buffer may stay blank; then the general text for the result code stands alone.
            const std::string detail = transfer->errorText[0] != '\0' ? transfer->errorText : "";
            outcome.error = {0, curl_easy_strerror(result) + (detail.empty() ? "" : ": " + detail)};
        } else {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            // libcurl counts any complete answer as success, so the status decides here: 204 is a
            // reply, while 404 becomes an error that keeps the status and the server's body.
            if (status >= 200 && status < 300) {
                outcome.ok = true;
                outcome.body = std::move(transfer->body);
            } else {
                outcome.error = {static_cast<int>(status),
                                 "the server answered HTTP " + std::to_string(status),
                                 std::move(transfer->body)};
            }
        }
        const HttpRequestId id = transfer->job.id;
        // The erase destroys the Transfer and its easy handle, so the id and the outcome were
        // taken out beforehand.
        transfers_.erase(id);
        sink_.finished(id, std::move(outcome));
    }
}

}  // namespace engine
