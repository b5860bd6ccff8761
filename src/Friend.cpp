/*
 * Builds a friend's picture address, percent-encoding the id before joining.
 */
#include "Friend.h"

#include "GameConstants.h"
#include "engine/net/Url.h"

std::string Friend::imageURL() const {
    return engine::joinUrl(GameConstants::GRAPH_ROOT(), engine::percentEncode(facebookUserId) + "/picture");
}
