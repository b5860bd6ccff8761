/*
 * Decides from a URL's scheme and host alone whether it may be fetched. Both public functions go
 * through parse, which has libcurl take the URL apart, and both compare the host with the same
 * short list. A URL that libcurl rejects is refused and does not count as loopback.
 */
#include "engine/net/UrlPolicy.h"

#include <curl/curl.h>
#include <memory>

namespace engine {
namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
};

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) {
        return {};
    }
    // libcurl allocated the text, so it is copied here and the original released with curl_free.
    std::string result(text);
    curl_free(text);
    return result;
}

std::optional<UrlParts> parse(std::string_view text) {
    const std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    return UrlParts{part(url.get(), CURLUPART_SCHEME), part(url.get(), CURLUPART_HOST)};
}

bool isLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace

bool isLoopbackUrl(std::string_view url) {
    const auto parts = parse(url);
    return parts && isLoopbackHost(parts->host);
}

std::optional<std::string> refusedUrlReason(std::string_view url) {
    const auto parts = parse(url);
    if (!parts) {
        return "not a valid URL";
    }
    if (parts->scheme == "https") {
        return std::nullopt;
    }
    if (parts->scheme == "http") {
        if (isLoopbackHost(parts->host)) {
            return std::nullopt;
        }
        return "plain http to " + parts->host + " is refused; only https leaves this machine";
    }
    return "the scheme " + parts->scheme + " is not supported";
}

}  // namespace engine
