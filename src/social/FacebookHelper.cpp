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

void FacebookHelper::notificationClear(const std::string& /*requestId*/) {}

void FacebookHelper::initSocialExtension() {
    engine::Log::debug("FacebookHelper",
                       "the social network's extension is not supported on this platform yet");
}
