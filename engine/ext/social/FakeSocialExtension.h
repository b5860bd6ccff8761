#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ext/social/SocialExtension.h"

namespace engine {

// The extension for tests: it records what the game asked and answers only when the test says
// so (`emit`, `finishLogIn`), which is always after the call, as the real one answers.
class FakeSocialExtension : public SocialExtension {
public:
    void initialiseFacebook(const std::string& appId) override { initialisedWith.push_back(appId); }
    bool isAuthenticated() const override { return authenticated; }
    std::string currentAccessToken() const override { return accessToken; }
    void authenticate(const std::string& readPermissions) override {
        authenticateCalls.push_back(readPermissions);
    }
    bool isPermissionGranted(const std::string& permission) const override {
        return granted.contains(permission);
    }
    void requestReadPermissions(const std::string& permission) override {
        permissionRequests.push_back(permission);
    }
    void refreshPermissions() override { ++permissionRefreshes; }
    void showFeedDialog(const FeedDialogTexts& texts) override { feedDialogs.push_back(texts); }
    void showAppRequestDialog(const AppRequestDialogTexts& texts) override {
        appRequestDialogs.push_back(texts);
    }
    void graphRequest(const std::string& path) override { graphRequests.push_back(path); }
    void logOut() override {
        ++logOuts;
        authenticated = false;
        accessToken.clear();
    }

    void emit(SocialEventKind kind, std::string data = {}) const {
        deliver({.kind = kind, .data = std::move(data)});
    }
    void emit(const SocialEvent& event) const { deliver(event); }
    // The player sends the last app-request dialog: it finishes naming the request and, as the
    // network does, each recipient under "to[0]", "to[1]", ….
    void finishAppRequest(const std::string& requestId) const {
        SocialEvent event{.kind = SocialEventKind::DialogFinished, .fields = {{"request", requestId}}};
        std::size_t index = 0;
        std::string_view to = appRequestDialogs.empty() ? std::string_view() : appRequestDialogs.back().to;
        while (!to.empty()) {
            const auto comma = to.find(',');
            event.fields.emplace_back("to[" + std::to_string(index++) + "]",
                                      std::string(to.substr(0, comma)));
            to = comma == std::string_view::npos ? std::string_view() : to.substr(comma + 1);
        }
        emit(event);
    }
    // The player completes the network's log-in: a session with that token, then the event.
    void finishLogIn(const std::string& token) {
        authenticated = true;
        accessToken = token;
        emit(SocialEventKind::LoggedIn);
    }

    bool authenticated = false;
    std::string accessToken;
    std::set<std::string, std::less<>> granted;

    std::vector<std::string> initialisedWith;
    std::vector<std::string> authenticateCalls;
    std::vector<std::string> permissionRequests;
    int permissionRefreshes = 0;
    std::vector<FeedDialogTexts> feedDialogs;
    std::vector<AppRequestDialogTexts> appRequestDialogs;
    std::vector<std::string> graphRequests;
    int logOuts = 0;
};

}  // namespace engine
