#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why a URL must not be fetched, or nullopt when it may be: https to anywhere, plain http only to
// this machine (127.0.0.1, localhost, ::1). The reason names the host, never the path or query,
// which may carry tokens.
std::optional<std::string> refusedUrlReason(std::string_view url);

// True when the URL's host is this machine.
bool isLoopbackUrl(std::string_view url);

}  // namespace engine
