#include "social/FacebookHelper.h"

#include "engine/runtime/Log.h"

#include "common/ErrorCodes.h"
#include "common/GameServices.h"

void FacebookHelper::loadFbAppRequests(RequestsHandler /*onComplete*/, ErrorHandler onError) {
    GameServices::juggler().delayedCall({}, 0.0, [onError = std::move(onError)] {
        if (onError) {
            onError(DatabaseError{ErrorCodes::OAUTH_ERROR, "not logged in to the social network"});
        }
    });
}

namespace {

FacebookHelper::LoginService& loginService() {
    static FacebookHelper::LoginService service;
    return service;
}

}  // namespace

void FacebookHelper::login(LoginCompletion completion) {
    if (const auto& service = loginService()) {
        service(std::move(completion));
        return;
    }
    engine::Log::debug("FacebookHelper", "no social network to log in to yet; the log-in ends as cancelled");
    GameServices::juggler().delayedCall({}, 0.0, [completion = std::move(completion)] {
        if (completion) {
            completion("");
        }
    });
}

void FacebookHelper::setLoginService(LoginService service) {
    loginService() = std::move(service);
}

namespace {

FacebookHelper::FeedService& feedService() {
    static FacebookHelper::FeedService service;
    return service;
}

}  // namespace

void FacebookHelper::publishFeedStoryWithParams(const FeedStory& story, std::function<void()> /*completion*/,
                                                std::function<void()> /*error*/) {
    if (const auto& service = feedService()) {
        service(story);
        return;
    }
    engine::Log::debug("FacebookHelper",
                       "no social network to post to yet; the story \"" + story.caption + "\" goes nowhere");
}

void FacebookHelper::setFeedService(FeedService service) {
    feedService() = std::move(service);
}

void FacebookHelper::invalidateFacebookToken() {
    engine::Log::debug("FacebookHelper", "no social network session to invalidate yet");
}

void FacebookHelper::notificationClear(const std::string& /*requestId*/) {}

void FacebookHelper::initSocialExtension() {
    engine::Log::debug("FacebookHelper",
                       "the social network's extension is not supported on this platform yet");
}
