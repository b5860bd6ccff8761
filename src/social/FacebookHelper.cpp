#include "social/FacebookHelper.h"

#include <cstdint>
#include <initializer_list>
#include <map>

#include "GameConstants.h"
#include "common/DataStore.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/runtime/Lifetime.h"
#include "engine/runtime/Log.h"

namespace {

using engine::SocialEvent;
using Kind = engine::SocialEventKind;

struct HelperState {
    bool initialised = false;
    // The global listener, and the extension it listens to.
    engine::Subscription globalListener;
    const engine::SocialExtension* globalListenerOn = nullptr;
    // The one-shot listeners of calls still waiting, by call.
    std::map<std::uint64_t, engine::Subscription> waiting;
    std::uint64_t lastCall = 0;
    // What the helper schedules itself; it lives for the run (tests end it with their reset).
    engine::Lifetime lifetime;
};

HelperState& state() {
    static HelperState held;
    return held;
}

// The first event of the kinds ends the listening, then `then` runs with it.
void listenOnce(engine::SocialExtension& extension, std::initializer_list<Kind> kinds,
                std::function<void(const SocialEvent&)> then) {
    const std::uint64_t call = ++state().lastCall;
    state().waiting[call] =
        extension.subscribe(kinds, [call, then = std::move(then)](const SocialEvent& event) {
            const auto keep = then;
            state().waiting.erase(call);
            keep(event);
        });
}

void broadcastLater(std::string_view type) {
    GameServices::juggler().delayedCall(state().lifetime.token(), 0.0,
                                        [type] { QuillmoorEventDispatcher::dispatchQuillmoorEvent(type); });
}

// Waits for the answer to a permission request or refresh, whatever it is, then tells the game.
void askForPermissions(std::initializer_list<Kind> answers, std::string_view broadcast,
                       const std::function<void(engine::SocialExtension&)>& ask) {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        broadcastLater(broadcast);
        return;
    }
    listenOnce(*extension, answers, [broadcast](const SocialEvent&) {
        QuillmoorEventDispatcher::dispatchQuillmoorEvent(broadcast);
    });
    ask(*extension);
}

void storeToken(const engine::SocialExtension& extension) {
    DataStore::write(extension.currentAccessToken(), DataStore::FB_ACCESS_TOKEN_KEY);
}

}  // namespace

void FacebookHelper::initSocialExtension() {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        engine::Log::debug("FacebookHelper",
                           "the social network's extension is not supported on this device");
        return;
    }
    HelperState& held = state();
    if (!held.initialised) {
        extension->initialiseFacebook(GameConstants::APP_ID_PRODUCTION());
        held.initialised = true;
    }
    if (extension->isAuthenticated()) {
        storeToken(*extension);
    }
    // Subscribed once: a second set-up must neither double it nor move it behind a log-in that
    // waits, since the token has to be stored before the log-in's caller hears of it.
    if (held.globalListenerOn != extension || !held.globalListener.active()) {
        held.globalListener = extension->subscribe(
            {Kind::DialogCancelled, Kind::DialogFailed, Kind::DialogFinished, Kind::LoggedIn, Kind::LoggedOut,
             Kind::LogInCancelled, Kind::LogInFailed, Kind::GraphRequestFailed, Kind::RawGraphResponse},
            [extension](const SocialEvent& event) {
                if (event.kind == Kind::LoggedIn) {
                    storeToken(*extension);
                }
            });
        held.globalListenerOn = extension;
    }
}

void FacebookHelper::login(LoginCompletion completion) {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        GameServices::juggler().delayedCall(state().lifetime.token(), 0.0,
                                            [completion = std::move(completion)] {
                                                if (completion) {
                                                    completion("");
                                                }
                                            });
        return;
    }
    if (extension->isAuthenticated()) {
        if (completion) {
            completion(extension->currentAccessToken());
        }
        return;
    }
    listenOnce(*extension, {Kind::LoggedIn, Kind::LoggedOut, Kind::LogInCancelled, Kind::LogInFailed},
               [extension, completion = std::move(completion)](const SocialEvent& event) {
                   // After a cancel the extension may still hold an earlier player's token: it is
                   // not this log-in's and must not reach the server.
                   const std::string token =
                       event.kind == Kind::LoggedIn ? extension->currentAccessToken() : std::string();
                   if (completion) {
                       completion(token);
                   }
               });
    extension->authenticate(READ_PERMISSIONS);
}

bool FacebookHelper::hasPermissionUserFriends() {
    const engine::SocialExtension* extension = GameServices::social();
    return extension && extension->isPermissionGranted(USER_FRIENDS);
}

void FacebookHelper::requestPermissionUserFriends() {
    askForPermissions(
        {Kind::ReadPermissionsUpdated, Kind::ReadPermissionRequestFailed},
        QuillmoorEvent::FACEBOOK_USER_FRIENDS_PERMISSION_ADDED,
        [](engine::SocialExtension& extension) { extension.requestReadPermissions(USER_FRIENDS); });
}

void FacebookHelper::refreshPermissions() {
    askForPermissions({Kind::PermissionsRefreshed, Kind::PermissionRefreshFailed},
                      QuillmoorEvent::FACEBOOK_PERMISSIONS_REFRESHED,
                      [](engine::SocialExtension& extension) { extension.refreshPermissions(); });
}

void FacebookHelper::publishFeedStoryWithParams(const FeedStory& params, std::function<void()> /*onComplete*/,
                                                std::function<void()> /*onError*/) {
    if (engine::SocialExtension* extension = GameServices::social()) {
        extension->showFeedDialog({.name = params.name,
                                   .caption = params.caption,
                                   .extra = "",
                                   .description = params.description,
                                   .link = params.link,
                                   .picture = params.picture});
    }
}

void FacebookHelper::invalidateFacebookToken() {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        return;
    }
    listenOnce(*extension, {Kind::GraphRequestFailed, Kind::RawGraphResponse, Kind::LogInInvalidated},
               [extension](const SocialEvent&) { extension->logOut(); });
    extension->graphRequest("me/");
}

void FacebookHelper::loadFbAppRequests(RequestsHandler /*onComplete*/, ErrorHandler onError) {
    GameServices::juggler().delayedCall({}, 0.0, [onError = std::move(onError)] {
        if (onError) {
            onError(DatabaseError{ErrorCodes::OAUTH_ERROR, "not logged in to the social network"});
        }
    });
}

void FacebookHelper::notificationClear(const std::string& /*requestId*/) {}

void FacebookHelper::sendRequest(const std::string& /*to*/, int /*requestType*/) {}

void FacebookHelper::resetForTests() {
    HelperState& held = state();
    held.lifetime.invalidate();
    held.waiting.clear();
    held.globalListener.cancel();
    held.globalListenerOn = nullptr;
    held.initialised = false;
}
