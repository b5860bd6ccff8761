#pragma once

#include "faults/FaultInjector.h"

#include <httplib.h>

#include <optional>
#include <string>

namespace devserver {

// "/content/<path>": the files of the content folder, read-only, with plain-name paths only.
class ContentRoutes {
public:
    ContentRoutes(std::string contentDir, FaultInjector& faults)
        : contentDir_(std::move(contentDir)), faults_(faults) {}
    void install(httplib::Server& server);

    // The file for a path under the content folder, or nothing when a segment is not a plain name
    // (empty, ".", "..", hidden, or with characters outside letters, digits, '-', '_' and '.').
    static std::optional<std::string> resolve(const std::string& root, const std::string& relativePath);
    static std::string contentType(const std::string& path);

private:
    void serve(const httplib::Request& request, httplib::Response& response);

    std::string contentDir_;
    FaultInjector& faults_;
};

}  // namespace devserver
