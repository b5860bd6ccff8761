#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/Juggler.h"
#include "engine/ext/social/SocialExtension.h"
#include "engine/ext/social/SocialSession.h"
#include "engine/runtime/Lifetime.h"

namespace engine {

class CredentialStore;
class HttpClient;
class Settings;

// How the stand-in's log-in ends: as the player completing it, backing out, or the network failing.
enum class SocialLogInOutcome { LoggedIn, Cancelled, Failed };

// How the stand-in's app-request dialog ends: sent, backed out of, or failing.
enum class SocialDialogOutcome { Finished, Cancelled, Failed };

// "logged_in", "cancelled", "failed"; none for any other text.
std::optional<SocialLogInOutcome> socialLogInOutcomeFromText(std::string_view text);
// "finished", "cancelled", "failed"; none for any other text.
std::optional<SocialDialogOutcome> socialDialogOutcomeFromText(std::string_view text);

// The social network's extension on this machine: it speaks HTTP to the development server's
// Graph stand-in where the real one speaks to the network. The log-in is "dev/login" as the test
// user a setting names (or ends cancelled or failed, as another setting says), graph requests are
// GETs under the graph's root with the session's token, the feed dialog is only logged, the
// app-request dialog sends at once through "dev/apprequests" as the logged-in player (or ends
// cancelled or failed, as a third setting says), and the session lives in the credential store,
// so a later run starts logged in. No URL with a token in it and no token is ever logged.
class GraphSocialExtension : public SocialExtension {
public:
    struct Options {
        std::shared_ptr<Juggler> juggler;  // answers that need no request wait a frame on it
        HttpClient* http = nullptr;
        std::shared_ptr<CredentialStore> credentials;
        std::string graphRoot;
        std::string testUser;
        SocialLogInOutcome outcome = SocialLogInOutcome::LoggedIn;
        SocialDialogOutcome requestOutcome = SocialDialogOutcome::Finished;
    };

    // The extension when SOCIAL_SERVICE is "graph", else null (no social network on this
    // device). Reads GRAPH_ROOT, SOCIAL_TEST_USER, SOCIAL_LOGIN_OUTCOME (default "logged_in")
    // and SOCIAL_REQUEST_OUTCOME (default "finished"); throws SettingsError for an outcome it
    // does not know.
    static std::shared_ptr<GraphSocialExtension> fromSettings(const Settings& settings,
                                                              std::shared_ptr<Juggler> juggler,
                                                              HttpClient& http,
                                                              std::shared_ptr<CredentialStore> credentials);

    explicit GraphSocialExtension(Options options);
    ~GraphSocialExtension() override;
    GraphSocialExtension(const GraphSocialExtension&) = delete;
    GraphSocialExtension& operator=(const GraphSocialExtension&) = delete;

    void initialiseFacebook(const std::string& appId) override;
    bool isAuthenticated() const override { return session_.isOpen(); }
    std::string currentAccessToken() const override { return session_.token(); }
    void authenticate(const std::string& readPermissions) override;
    bool isPermissionGranted(const std::string& permission) const override;
    void requestReadPermissions(const std::string& permission) override;
    void refreshPermissions() override;
    void showFeedDialog(const FeedDialogTexts& texts) override;
    void showAppRequestDialog(const AppRequestDialogTexts& texts) override;
    void graphRequest(const std::string& path) override;
    void logOut() override;

    // Later runs of the log-in end this way.
    void setOutcome(SocialLogInOutcome outcome) { options_.outcome = outcome; }

private:
    void onAppRequestReply(const std::string& body);
    void onLogInReply(const std::string& body, const std::string& readPermissions);
    void deliverLater(SocialEvent event);

    Options options_;
    SocialSession session_;
    Lifetime lifetime_;
};

}  // namespace engine
