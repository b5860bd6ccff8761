#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/events/Subscription.h"
#include "engine/ext/social/SocialEventHub.h"

namespace engine {

// The six texts of the feed dialog, in the order the extension takes them.
struct FeedDialogTexts {
    std::string name = {};
    std::string caption = {};
    std::string extra = {};  // always empty from the game; what it means is the extension's
    std::string description = {};
    std::string link = {};
    std::string picture = {};
};

// What the app-request dialog shows and sends. Its other options (a fourth one left empty, no
// ids to exclude, the last one switched on) are always the same from the game.
struct AppRequestDialogTexts {
    std::string message = {};
    std::string title = {};
    std::string data = {};  // a JSON text the recipient reads back with the request
    std::string to = {};    // the recipients' social ids joined by ","
};

// The social network's native extension as the game's social helper uses it: the log-in that
// yields an access token, the granted permissions, the feed dialog, the app-request dialog,
// graph requests and the log-out. A device without the extension has none of these (its services hand out no
// extension). Every outcome is an event, delivered later on the game thread to the listeners of
// its kind, never inside the call that caused it.
class SocialExtension {
public:
    virtual ~SocialExtension() = default;

    virtual void initialiseFacebook(const std::string& appId) = 0;
    // True while a log-in with a token exists.
    virtual bool isAuthenticated() const = 0;
    // May be empty.
    virtual std::string currentAccessToken() const = 0;
    // Later one of: logged in, log-in cancelled, log-in failed.
    virtual void authenticate(const std::string& readPermissions) = 0;
    virtual bool isPermissionGranted(const std::string& permission) const = 0;
    // Later: read permissions updated, or read permission request failed.
    virtual void requestReadPermissions(const std::string& permission) = 0;
    // Later: permissions refreshed, or permission refresh failed.
    virtual void refreshPermissions() = 0;
    // Later: dialog finished, failed or cancelled.
    virtual void showFeedDialog(const FeedDialogTexts& texts) = 0;
    // Later: dialog finished (naming the request and its recipients, see SocialEvent), failed
    // or cancelled.
    virtual void showAppRequestDialog(const AppRequestDialogTexts& texts) = 0;
    // `path` is relative to the graph's root ("me/"). Later: raw graph response, graph request
    // failed, or log-in invalidated (the network refused the token).
    virtual void graphRequest(const std::string& path) = 0;
    // Forgets the log-in at once.
    virtual void logOut() = 0;

    Subscription subscribe(std::initializer_list<SocialEventKind> kinds, SocialEventHub::Handler handler) {
        return events_.subscribe(kinds, std::move(handler));
    }
    std::size_t listenerCount(SocialEventKind kind) const { return events_.listenerCount(kind); }

protected:
    void deliver(const SocialEvent& event) const { events_.dispatch(event); }

private:
    SocialEventHub events_;
};

}  // namespace engine
