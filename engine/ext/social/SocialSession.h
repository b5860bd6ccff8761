#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace engine {

class CredentialStore;

// The log-in the extension holds: its access token and the permissions granted with it, kept in
// the credential store so that the next run finds it. Nothing of it goes anywhere else.
class SocialSession {
public:
    static constexpr const char* TOKEN_KEY = "SOCIAL_SESSION_TOKEN";
    static constexpr const char* PERMISSIONS_KEY = "SOCIAL_SESSION_PERMISSIONS";

    // Reads an earlier run's log-in; without a store nothing outlives the run.
    explicit SocialSession(std::shared_ptr<CredentialStore> credentials);

    bool isOpen() const { return !token_.empty(); }
    const std::string& token() const { return token_; }
    bool grants(const std::string& permission) const { return permissions_.contains(permission); }

    // `permissions` comma-separated, as the log-in asks for them.
    void open(std::string token, const std::string& permissions);
    void grant(const std::string& permission);
    void close();

private:
    void save() const;
    std::string permissionText() const;

    std::shared_ptr<CredentialStore> credentials_;
    std::string token_;
    std::set<std::string, std::less<>> permissions_;
};

}  // namespace engine
