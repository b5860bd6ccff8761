/*
 * Records posts and leaves each open until the test answers or fails it by index, which runs the
 * handler stored with it. Posting only appends to the list, so a request's id stays its position
 * plus one and index and id can be converted into each other.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

// Stand-in HTTP client for the database tests: keeps every POST and lets the test answer them
// in any order, honouring owners and cancellation like the real client.
class RecordingHttpClient final : public engine::HttpClient {
public:
    struct Request {
        std::string url;
        engine::FormFields fields;
        engine::OwnerToken owner;
        BodyHandler onReply;
        ErrorHandler onError;
        bool done = false;
    };

    engine::HttpRequestId post(const std::string& url, const engine::FormFields& fields,
                               engine::OwnerToken owner, BodyHandler onReply, ErrorHandler onError) override {
        requests.push_back({url, fields, std::move(owner), std::move(onReply), std::move(onError)});
        // The size after the append is the new position plus one, so ids start at 1 and 0 stays
        // free to mean that nothing was sent.
        return requests.size();
    }
    engine::HttpRequestId get(const std::string&, engine::OwnerToken, BodyHandler, ErrorHandler,
                              ProgressHandler) override {
        // Gets and deletes are not recorded and their handlers are not run; cancelling the 0 they
        // return does nothing.
        return 0;
    }
    engine::HttpRequestId del(const std::string&, engine::OwnerToken, BodyHandler, ErrorHandler) override {
        return 0;
    }
    void cancel(engine::HttpRequestId id) override {
        // Id 3 belongs to index 2. The lower bound keeps id 0 from wrapping round in the
        // subtraction.
        if (id >= 1 && id <= requests.size()) {
            requests[id - 1].done = true;
        }
    }

    void reply(std::size_t index, const std::string& body) {
        auto& request = requests.at(index);
        // An expired owner means that the object that asked is gone, so its handler must not be
        // called.
        if (!request.done && !request.owner.expired()) {
            // Set before the handler runs, so a second answer to the same request from inside it
            // is ignored.
            request.done = true;
            request.onReply(body);
        }
    }
    void fail(std::size_t index, const engine::HttpError& error) {
        auto& request = requests.at(index);
        if (!request.done && !request.owner.expired()) {
            request.done = true;
            request.onError(error);
        }
    }

    std::string field(std::size_t index, const std::string& name) const {
        for (const auto& [key, value] : requests.at(index).fields) {
            if (key == name) {
                return value;
            }
        }
        return "<absent>";
    }
    bool hasField(std::size_t index, const std::string& name) const {
        // Compares with the marker returned by field, so a field sent with an empty value still
        // counts as present.
        return field(index, name) != "<absent>";
    }

    std::vector<Request> requests;
};
