#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

// The worker thread that runs every transfer on one libcurl multi handle. It knows nothing of
// handlers or owners: it reports progress and outcomes by request id through `Sink`, from its own
// thread, and the sink decides where they go. Stopping (the destructor) abandons every transfer
// still running, reports nothing more and joins the thread.
class CurlTransferQueue {
public:
    enum class Method { Get, Post, Delete };

    struct Job {
        HttpRequestId id = 0;
        Method method = Method::Get;
        std::string url;
        std::string body;  // the encoded form of a post
        bool reportProgress = false;
    };

    struct Outcome {
        bool ok = false;
        std::string body;
        HttpError error;
    };

    struct Sink {
        std::function<void(HttpRequestId, HttpProgress)> progress;
        std::function<void(HttpRequestId, Outcome)> finished;
    };

    struct Timeouts {
        std::chrono::seconds connect{15};
        // A transfer that moves no byte for this long fails.
        std::chrono::seconds stall{60};
        // Whatever it moves, a transfer not done this long after it started fails: a server
        // dripping a byte a second would pass the stall limit for ever.
        std::chrono::seconds whole{30};
    };

    // Every request names itself with `userAgent` (none when empty).
    CurlTransferQueue(Sink sink, Timeouts timeouts, std::string userAgent);
    ~CurlTransferQueue();
    CurlTransferQueue(const CurlTransferQueue&) = delete;
    CurlTransferQueue& operator=(const CurlTransferQueue&) = delete;

    void start(Job job);
    void cancel(HttpRequestId id);

private:
    struct Transfer;
    struct Multi;

    void run();
    void begin(Job job);
    void drop(HttpRequestId id);
    void collectFinished();

    Sink sink_;
    Timeouts timeouts_;
    std::string userAgent_;
    std::unique_ptr<Multi> multi_;

    std::mutex mutex_;
    std::vector<Job> newJobs_;
    std::vector<HttpRequestId> cancels_;
    bool stopping_ = false;

    // Worker thread only.
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;

    std::thread thread_;
};

}  // namespace engine
