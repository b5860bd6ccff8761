#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/net/Url.h"
#include "engine/runtime/Lifetime.h"

namespace engine {

// Why a request produced no usable reply: the connection failed, timed out, or the server
// answered with a non-2xx status (`status` holds it then, 0 otherwise, and `body` what the
// server said with it, which some services use to tell one refusal from another).
struct HttpError {
    int status = 0;
    std::string message;
    std::string body = {};
};

struct HttpProgress {
    std::uint64_t bytesLoaded = 0;
    std::optional<std::uint64_t> bytesExpected;  // unknown without a Content-Length
};

using HttpRequestId = std::uint64_t;

// Every request is bound to an owner: once the owner is gone, or the request was cancelled,
// nothing is called. Callbacks run on the game thread, never inside the call that started them.
// The body of a reply is raw bytes in a std::string (text for post and del).
class HttpClient {
public:
    using BodyHandler = std::function<void(std::string body)>;
    using ErrorHandler = std::function<void(const HttpError& error)>;
    using ProgressHandler = std::function<void(const HttpProgress& progress)>;

    virtual ~HttpClient() = default;

    // POSTs the fields as a URL-encoded UTF-8 form.
    virtual HttpRequestId post(const std::string& url, const FormFields& fields, OwnerToken owner,
                               BodyHandler onReply, ErrorHandler onError) = 0;
    // POSTs a body the caller has already written in the form's shape, byte for byte, with the
    // form's content type (for services that read their fields unencoded).
    virtual HttpRequestId postFormBody(const std::string& url, std::string body, OwnerToken owner,
                                       BodyHandler onReply, ErrorHandler onError) = 0;
    virtual HttpRequestId get(const std::string& url, OwnerToken owner, BodyHandler onReply,
                              ErrorHandler onError, ProgressHandler onProgress = {}) = 0;
    virtual HttpRequestId del(const std::string& url, OwnerToken owner, BodyHandler onReply,
                              ErrorHandler onError) = 0;

    // Cancelling an unknown or finished request does nothing.
    virtual void cancel(HttpRequestId id) = 0;
};

}  // namespace engine
