/*
 * Keeps a token and a set of permissions in memory and mirrors each change to the credential
 * store, if there is one. The constructor loads both, open and grant change them and save, and
 * close clears both places. The permissions are stored as one comma-separated text, written by
 * permissionText and read back by permissionsIn.
 */
#include "engine/ext/social/SocialSession.h"

#include <sstream>

#include "engine/runtime/Log.h"
#include "engine/storage/CredentialStore.h"

namespace engine {

namespace {

constexpr std::string_view kLogPrefix = "SocialSession";

// Empty pieces and duplicates are dropped, but spaces are kept: "a,,b,a" gives a and b.
std::set<std::string, std::less<>> permissionsIn(const std::string& text) {
    std::set<std::string, std::less<>> permissions;
    std::istringstream list(text);
    for (std::string permission; std::getline(list, permission, ',');) {
        if (!permission.empty()) {
            permissions.insert(permission);
        }
    }
    return permissions;
}

}  // namespace

SocialSession::SocialSession(std::shared_ptr<CredentialStore> credentials)
    : credentials_(std::move(credentials)) {
    if (!credentials_) {
        return;
    }
    // A missing token reads as empty, which leaves the session closed.
    token_ = credentials_->read(TOKEN_KEY).value_or("");
    permissions_ = permissionsIn(credentials_->read(PERMISSIONS_KEY).value_or(""));
}

void SocialSession::open(std::string token, const std::string& permissions) {
    token_ = std::move(token);
    // Replaces the earlier grants, where grant adds to them.
    permissions_ = permissionsIn(permissions);
    save();
}

void SocialSession::grant(const std::string& permission) {
    permissions_.insert(permission);
    save();
}

void SocialSession::close() {
    token_.clear();
    permissions_.clear();
    if (credentials_) {
        credentials_->remove(TOKEN_KEY);
        credentials_->remove(PERMISSIONS_KEY);
    }
}

void SocialSession::save() const {
    if (!credentials_) {
        return;
    }
    // The session still holds for this run when the store refuses it; only the next run loses it.
    if (!credentials_->write(TOKEN_KEY, token_).ok() ||
        !credentials_->write(PERMISSIONS_KEY, permissionText()).ok()) {
        Log::error(kLogPrefix, "the social log-in could not be kept for the next run");
    }
}

std::string SocialSession::permissionText() const {
    std::string text;
    for (const auto& permission : permissions_) {
        // No comma goes before the first, so a and b give "a,b".
        text += (text.empty() ? "" : ",") + permission;
    }
    return text;
}

}  // namespace engine
