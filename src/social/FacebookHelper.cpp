/*
 * Drives the social network's extension for log-in, permissions and dialogs, and talks to the
 * Graph API directly to read and delete received requests. The extension answers through events,
 * so an operation that needs an answer first registers a one-shot listener through listenOnce,
 * then starts the action. One state object shared by the functions holds those listeners, the
 * global listener that stores the token at each log-in, and the lifetime that delayed calls and
 * game server requests are tied to. initSocialExtension has to run before the first log-in, or the
 * token is not stored.
 */
#include "social/FacebookHelper.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>

#include <nlohmann/json.hpp>

#include "Database.h"
#include "GameConstants.h"
#include "UserInfo.h"
#include "common/DataStore.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/net/Url.h"
#include "engine/runtime/Lifetime.h"
#include "engine/runtime/Log.h"
#include "social/AppRequestsReply.h"
#include "social/GraphAccess.h"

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
    // Goes up by one for each listenOnce and is the key into `waiting`. The test reset leaves it
    // alone, so a key is not used twice in a run.
    std::uint64_t lastCall = 0;
    // What the helper schedules itself; it lives for the run (tests end it with their reset).
    engine::Lifetime lifetime;
};

// Built at the first call, so it does not depend on the order in which other static objects are
// set up.
HelperState& state() {
    static HelperState held;
    return held;
}

constexpr std::string_view kLogPrefix = "FacebookHelper";

// The first event of the kinds ends the listening, then `then` runs with it.
void listenOnce(engine::SocialExtension& extension, std::initializer_list<Kind> kinds,
                std::function<void(const SocialEvent&)> then) {
    const std::uint64_t call = ++state().lastCall;
    // The map keeps the subscription alive until its event comes; without an owner it would end
    // with this statement. Two calls waiting for the same kinds have separate entries, so one
    // ending does not take the other with it.
    state().waiting[call] =
        extension.subscribe(kinds, [call, then = std::move(then)](const SocialEvent& event) {
            // Erasing the entry can destroy this very closure and the `then` inside it, so a copy
            // on the stack is what gets run. The erase comes first because `then` may start a new
            // wait for the same kinds, as the next invite dialog does, and the old listener must
            // not hear that one's events.
            const auto keep = then;
            state().waiting.erase(call);
            keep(event);
        });
}

// The closure keeps only a view of the name, so the text behind `type` must outlive the delay; the
// callers pass QuillmoorEvent constants.
void broadcastLater(std::string_view type) {
    GameServices::juggler().delayedCall(state().lifetime.token(), 0.0,
                                        [type] { QuillmoorEventDispatcher::dispatchQuillmoorEvent(type); });
}

// Waits for the answer to a permission request or refresh, whatever it is, then tells the game.
void askForPermissions(std::initializer_list<Kind> answers, std::string_view broadcast,
                       const std::function<void(engine::SocialExtension&)>& ask) {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        // With no extension there will be no answer to wait for; the game is told all the same, so
        // that whoever waits for the event is not left hanging.
        broadcastLater(broadcast);
        return;
    }
    listenOnce(*extension, answers, [broadcast](const SocialEvent&) {
        QuillmoorEventDispatcher::dispatchQuillmoorEvent(broadcast);
    });
    // Asked only after the listener is in place, so an answer raised inside this call is heard
    // too.
    ask(*extension);
}

void storeToken(const engine::SocialExtension& extension) {
    DataStore::write(extension.currentAccessToken(), DataStore::FB_ACCESS_TOKEN_KEY);
}

// Comma-separated without blanks: "12" and "34" give "12,34", and an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) {
        text += (text.empty() ? "" : ",") + id;
    }
    return text;
}

// The recipients a finished dialog names, up to its first missing (or empty) index.
std::vector<std::string> recipientsOf(const SocialEvent& event) {
    // Reads the fields "to[0]", "to[1]" and so on. With "to[0]" and "to[2]" filled but "to[1]"
    // missing, only the first recipient is returned.
    std::vector<std::string> recipients;
    for (std::size_t index = 0;; ++index) {
        std::string id = event.field("to[" + std::to_string(index) + "]");
        if (id.empty()) {
            return recipients;
        }
        recipients.push_back(std::move(id));
    }
}

// One request dialog; a finished one is reported to the game server, then `afterFinished` runs.
void showRequestDialog(engine::SocialExtension& extension, const std::string& message,
                       const std::vector<std::string>& to, int requestType,
                       std::function<void()> afterFinished) {
    listenOnce(extension, {Kind::DialogFinished, Kind::DialogFailed, Kind::DialogCancelled},
               [requestType, afterFinished = std::move(afterFinished)](const SocialEvent& event) {
                   // A cancelled or failed dialog is neither reported nor followed by
                   // `afterFinished`; this is what ends a run of invites early.
                   if (event.kind != Kind::DialogFinished) {
                       return;
                   }
                   // Reported before `afterFinished`, which may open the next dialog, so each
                   // batch is with the server call before another one starts.
                   FacebookHelper::logRequest(event.field("request"), recipientsOf(event), requestType);
                   if (afterFinished) {
                       afterFinished();
                   }
               });
    // The type travels as a small JSON text, for example {"type":3} for type 3. It is the same
    // `type` key that AppRequestsReply looks for in a received request, so the two must change
    // together.
    extension.showAppRequestDialog({.message = message,
                                    .title = FacebookHelper::REQUEST_TITLE,
                                    .data = nlohmann::json{{"type", requestType}}.dump(),
                                    .to = joined(to)});
}

// The run's memory between dialogs is what is left of `ids`.
void sendNextBatch(const std::shared_ptr<std::deque<std::string>>& ids, int requestType) {
    // Looked up again for each dialog, since the user may take any time over the one before. An
    // empty list ends the run: the last dialog's finish also comes here, finds nothing left and
    // returns.
    engine::SocialExtension* extension = GameServices::social();
    if (!extension || ids->empty()) {
        return;
    }
    // The smaller of what is left and the limit: 120 ids go out as 50, 50 and 20.
    const auto end = ids->begin() + static_cast<std::ptrdiff_t>(
                                        std::min(ids->size(), FacebookHelper::RECIPIENTS_PER_DIALOG));
    const std::vector<std::string> batch(ids->begin(), end);
    // Taken off before the dialog opens, so the next step starts at the first id not yet offered.
    // The batch was copied above, because erasing makes the iterators into the deque invalid.
    ids->erase(ids->begin(), end);
    // The closure shares ownership of the deque, which keeps the remaining ids alive between
    // dialogs. When the dialog is cancelled or fails, the closure goes unused and the ids are
    // freed with it.
    showRequestDialog(*extension, FacebookHelper::requestMessage(requestType), batch, requestType,
                      [ids, requestType] { sendNextBatch(ids, requestType); });
}

// A failed deletion may be an expired token: a fresh one from the game server, then one more try.
void deleteRequest(const std::string& requestId, int retriesLeft) {
    engine::HttpClient* http = GraphAccess::http();
    if (!http) {
        return;
    }
    // The id becomes the path of the address, so it is percent-encoded first.
    http->del(
        GraphAccess::unversionedAddress(engine::percentEncode(requestId)), GraphAccess::owner(),
        [requestId](const std::string&) {
            engine::Log::debug(kLogPrefix, "request " + requestId + " deleted");
        },
        [requestId, retriesLeft](const engine::HttpError& error) {
            engine::Log::debug(kLogPrefix,
                               "request " + requestId + " not deleted: " + GraphAccess::failureText(error));
            // Starting from 2, the tries run with 2, 1 and 0 left: three deletions and two token
            // refreshes at most, and the third failure stops here.
            if (retriesLeft <= 0) {
                engine::Log::debug(kLogPrefix, "giving up deleting request " + requestId);
                return;
            }
            // The next try is made whatever the refresh callback's flag says, and each one uses up
            // a retry, so a refresh that reports false cannot make this loop forever.
            Database::refreshFacebookAccessToken(
                state().lifetime.token(),
                [requestId, retriesLeft](bool) { deleteRequest(requestId, retriesLeft - 1); }, {});
        });
}

}  // namespace

void FacebookHelper::initSocialExtension() {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        engine::Log::debug(kLogPrefix, "the social network's extension is not supported on this device");
        return;
    }
    HelperState& held = state();
    // Guards only the initialising call; a later set-up still stores the current token and checks
    // the listener below.
    if (!held.initialised) {
        extension->initialiseFacebook(GameConstants::APP_ID_PRODUCTION());
        held.initialised = true;
    }
    // A log-in that the extension already holds may raise no new event for the listener, so its
    // token is stored here.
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
        // Remembered so that the next set-up can tell whether the listener still belongs to the
        // current extension; a different one gets a new subscription in place of the old.
        held.globalListenerOn = extension;
    }
}

void FacebookHelper::login(LoginCompletion completion) {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        // Answered with an empty token after this call returns, as a cancelled log-in would be. An
        // empty completion is allowed and skipped, since calling an empty std::function throws.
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
    // Four outcomes end the wait, and the first to arrive decides. LoggedOut counts as an end
    // without a log-in, so it gives an empty token like a cancel or a failure.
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
    // Opened after the listener is registered; an outcome raised inside this call would otherwise
    // be lost and the completion never run.
    extension->authenticate(READ_PERMISSIONS);
}

// False as well when the device has no extension.
bool FacebookHelper::hasPermissionUserFriends() {
    const engine::SocialExtension* extension = GameServices::social();
    return extension && extension->isPermissionGranted(USER_FRIENDS);
}

// The event also goes out after a refusal or when there is no extension, despite its name. Whoever
// hears it has to ask hasPermissionUserFriends for the real state.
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
    // A good and a bad answer to the probe both lead to the log-out. The listener has ended before
    // logOut runs, so events that the log-out raises cannot bring it back in here.
    listenOnce(*extension, {Kind::GraphRequestFailed, Kind::RawGraphResponse, Kind::LogInInvalidated},
               [extension](const SocialEvent&) { extension->logOut(); });
    extension->graphRequest("me/");
}

void FacebookHelper::sendInvitesToSelectedFriends(std::vector<std::string> ids, int requestType) {
    // The ids move from a vector into a deque because they are taken off the front batch by batch,
    // and into shared ownership because this call returns long before the last dialog. An empty
    // list opens no dialog.
    sendNextBatch(std::make_shared<std::deque<std::string>>(ids.begin(), ids.end()), requestType);
}

void FacebookHelper::sendRequest(const std::string& to, int requestType) {
    engine::SocialExtension* extension = GameServices::social();
    if (!extension) {
        return;
    }
    // Checked before anything is shown, because the id is passed to the dialog as it stands, in a
    // field where a comma separates recipients.
    if (!GraphAccess::isUserId(to)) {
        engine::Log::error(kLogPrefix, "no request dialog for a recipient id that is not a user id");
        return;
    }
    // The empty last argument means that nothing follows a finished dialog; the report to the game
    // server is still made.
    showRequestDialog(*extension, SEND_BACK_MESSAGE, {to}, requestType, {});
}

void FacebookHelper::logRequest(const std::string& requestId, const std::vector<std::string>& recipients,
                                int requestType) {
    Database::fbAppRequestSent(state().lifetime.token(), requestId, recipients, requestType, {}, {});
}

// Only the sent-credits type gets the text that answers an earlier request; every other value,
// known or not, gets the plain plea for credits.
std::string FacebookHelper::requestMessage(int requestType) {
    return requestType == GameConstants::REQUEST_TYPE_SENT_CREDITS
               ? "Heres the credits you asked for! Can you send me some back?"
               : "Could you help me out by sending me some credits in Vantorra?";
}

void FacebookHelper::loadFbAppRequests(RequestsHandler onComplete, ErrorHandler onError) {
    // Either handler may be left empty, so each failure path goes through this check. It holds its
    // own copy of `onError`, which keeps the handler usable after this call has returned.
    const auto fail = [onError](DatabaseError error) {
        if (onError) {
            onError(error);
        }
    };
    engine::HttpClient* http = GraphAccess::http();
    if (!http) {
        // Delayed so that the caller does not get its error while still inside this call.
        GameServices::juggler().delayedCall(state().lifetime.token(), 0.0, [fail] {
            fail({ErrorCodes::CONNECTION, "the network cannot be reached"});
        });
        return;
    }
    http->get(
        GraphAccess::unversionedAddress("me/apprequests"), GraphAccess::owner(),
        [onComplete, fail](const std::string& body) {
            // Two kinds of nothing are kept apart: no value means the body was not JSON and is an
            // error, while an empty list is a success and reaches `onComplete`.
            auto requests = AppRequestsReply::read(body);
            if (!requests) {
                engine::Log::debug(kLogPrefix, "the mailbox's reply is not JSON");
                fail({ErrorCodes::JSON_PARSE_ERROR, "the mailbox's reply is not JSON"});
            } else if (onComplete) {
                onComplete(std::move(*requests));
            }
        },
        [fail](const engine::HttpError& error) {
            engine::Log::debug(kLogPrefix,
                               "the mailbox could not be read: " + GraphAccess::failureText(error));
            // The code tells a refused token from other failures, so the caller can react to it;
            // the text is the same as in the log line above.
            fail({GraphAccess::failureCode(error), GraphAccess::failureText(error)});
        });
}

void FacebookHelper::notificationClear(const std::string& requestId) {
    // Stops a bad id before it can become part of an address, and before it could cost any token
    // refreshes.
    if (!GraphAccess::isRequestId(requestId)) {
        engine::Log::error(kLogPrefix, "not deleting a request whose id is not a request id");
        return;
    }
    deleteRequest(requestId, DELETION_RETRIES);
}

void FacebookHelper::installMailbox() {
    // Both are static functions, so the mailbox holds plain pointers and no helper object has to
    // stay alive for it.
    UserInfo::setSocialMailbox(
        {.loadFbAppRequests = &loadFbAppRequests, .notificationClear = &notificationClear});
}

void FacebookHelper::resetForTests() {
    HelperState& held = state();
    // Ends the delayed calls and server answers tied to the old token first, so that none of them
    // runs against the cleared state.
    held.lifetime.invalidate();
    held.waiting.clear();
    held.globalListener.cancel();
    // With this and the cancelled listener, the next initSocialExtension subscribes again even if
    // the extension object is the same. The token in DataStore is not touched.
    held.globalListenerOn = nullptr;
    held.initialised = false;
}
