/*
 * Serves the files below one folder over GET, and can delay a reply or cut it short. The URL's
 * path is checked segment by segment and joined to the folder; a refused path and one that is no
 * regular file get the same 404. The file is then read whole, and only after that is a content
 * fault taken, so a 404 or 500 does not use one up.
 */
#include "http/ContentRoutes.h"

#include "http/HttpReplies.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace devserver {

namespace {

bool isPlainName(const std::string& segment) {
    // The leading-dot test is what rejects "..", since dots are allowed further on: "a..b.png"
    // passes.
    if (segment.empty() || segment.front() == '.') {
        return false;
    }
    for (const char c : segment) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '_' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test must come first, as the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<std::string> ContentRoutes::resolve(const std::string& root, const std::string& relativePath) {
    if (root.empty()) {
        return std::nullopt;
    }
    std::string path = root;
    std::stringstream segments(relativePath);
    std::string segment;
    bool any = false;
    while (std::getline(segments, segment, '/')) {
        if (!isPlainName(segment)) {
            return std::nullopt;
        }
        path += "/" + segment;
        any = true;
    }
    // std::getline yields no empty segment after a final slash, so "a/b/" would pass the loop as
    // "a/b". `any` is tested first because back() must not be called on an empty string.
    if (!any || relativePath.back() == '/') {
        return std::nullopt;
    }
    return path;
}

std::string ContentRoutes::contentType(const std::string& path) {
    if (endsWith(path, ".png")) {
        return "image/png";
    }
    if (endsWith(path, ".xml")) {
        return "application/xml";
    }
    if (endsWith(path, ".mp3")) {
        return "audio/mpeg";
    }
    if (endsWith(path, ".json")) {
        return "application/json";
    }
    if (endsWith(path, ".jpg")) {
        return "image/jpeg";
    }
    return "application/octet-stream";
}

void ContentRoutes::install(httplib::Server& server) {
    server.Get(R"(/content/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response);
    });
}

void ContentRoutes::serve(const httplib::Request& request, httplib::Response& response) {
    const auto path = resolve(contentDir_, request.matches[1]);
    std::error_code error;
    // With the error_code overload a failed lookup counts as "not a file" instead of throwing.
    if (!path || !std::filesystem::is_regular_file(*path, error)) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    std::ifstream file(*path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, which is
    // what this catches.
    if (!file.good() && !file.eof()) {
        response.status = 500;
        response.set_content("cannot read the file", "text/plain");
        return;
    }
    const auto fault = faults_.take(FaultInjector::kContent);
    if (fault && fault->mode == FaultMode::Delay) {
        faults_.sleepFor(std::chrono::milliseconds(fault->delayMs));
    }
    if (fault && (fault->mode == FaultMode::Interrupt || fault->mode == FaultMode::Drop)) {
        // Taken before the body is moved away; a 9-byte file gives 4.
        const std::size_t half = body.size() / 2;
        replyCutOff(response, std::move(body), contentType(*path), half);
        return;
    }
    response.set_content(body, contentType(*path));
}

}  // namespace devserver
