/*
 * Loads the player's friends with one batch post and can revoke the game's permissions on the
 * account. LoadFriends joins two GET requests into a form body and hands the reply to
 * FriendsBatchReply; a readable one goes on to UserInfo, and each way of failing ends in
 * announceLoadError, which logs the reason and raises one event. The callbacks capture nothing of
 * the object, so the caller may drop it while the request runs.
 */
#include "social/FacebookApi.h"

#include <nlohmann/json.hpp>

#include "UserInfo.h"
#include "common/GameServices.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/runtime/Log.h"
#include "social/FriendsBatchReply.h"
#include "social/GraphAccess.h"

namespace {

constexpr std::string_view kLogPrefix = "FacebookApi";

nlohmann::ordered_json batchRequest(const char* relativeUrl) {
    return {{"method", "GET"}, {"relative_url", relativeUrl}};
}

void announceLoadError(const std::string& why) {
    engine::Log::debug(kLogPrefix, "the friends could not be loaded: " + why);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::FACEBOOK_FRIENDS_LOAD_ERROR);
}

}  // namespace

std::string FacebookApi::batchBody(const std::string& accessToken) {
    return "batch=[" + batchRequest(FRIENDS_URL).dump() + "," + batchRequest(INVITABLE_FRIENDS_URL).dump() +
           "]&access_token=" + accessToken;
}

void FacebookApi::LoadFriends() {
    engine::HttpClient* http = GraphAccess::http();
    if (!http) {
        // Put off even though the failure is known already, so that the error event comes after
        // this call has returned, as it does when a request fails.
        GameServices::juggler().delayedCall(GraphAccess::owner(), 0.0,
                                            [] { announceLoadError("the network cannot be reached"); });
        return;
    }
    http->postFormBody(
        GraphAccess::graphPath(), batchBody(GraphAccess::accessToken()), GraphAccess::owner(),
        [](const std::string& body) {
            auto friends = FriendsBatchReply::read(body);
            // Only an unreadable reply stops here; a readable one with no friends goes on to
            // UserInfo as an empty list.
            if (!friends) {
                announceLoadError("the reply could not be read");
                return;
            }
            // The count is taken before the move below, which gives the list away.
            engine::Log::debug(kLogPrefix, std::to_string(friends->size()) + " friends loaded");
            UserInfo::getInstance().setFacebookFriends(std::move(*friends));
        },
        [](const engine::HttpError& error) { announceLoadError(GraphAccess::failureText(error)); });
}

void FacebookApi::removeFacebookApp() {
    engine::HttpClient* http = GraphAccess::http();
    if (!http) {
        engine::Log::debug(kLogPrefix, "removeFacebookApp: the network cannot be reached");
        return;
    }
    http->del(
        GraphAccess::versionedAddress("me/permissions"), GraphAccess::owner(),
        [](const std::string& body) { engine::Log::debug(kLogPrefix, "removeFacebookApp: " + body); },
        [](const engine::HttpError& error) {
            engine::Log::debug(kLogPrefix, "removeFacebookApp failed: " + GraphAccess::failureText(error));
        });
}
