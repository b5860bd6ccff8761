#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What the social network's extension reports, each kind on its own.
enum class SocialEventKind {
    DialogCancelled,
    DialogFailed,
    DialogFinished,
    LoggedIn,
    LoggedOut,
    LogInCancelled,
    LogInFailed,
    LogInInvalidated,
    GraphRequestFailed,
    RawGraphResponse,
    PermissionsRefreshed,
    PermissionRefreshFailed,
    ReadPermissionRequestFailed,
    ReadPermissionsUpdated,
    PublishPermissionRequestFailed,
    PublishPermissionsUpdated,
};

// One report of the extension. A raw graph response carries the reply's body in `data`, a
// failure a reason there (never a token); a finished request dialog names the request and its
// recipients in `fields` ("request", "to[0]", "to[1]", …).
struct SocialEvent {
    SocialEventKind kind = SocialEventKind::DialogFinished;
    std::string data = {};
    std::vector<std::pair<std::string, std::string>> fields = {};

    // The first field of that name, or empty.
    std::string field(std::string_view name) const {
        for (const auto& [key, value] : fields) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }
};

}  // namespace engine
