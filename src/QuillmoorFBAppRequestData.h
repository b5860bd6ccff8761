#pragma once

#include <string>

#include "engine/runtime/Clock.h"

// One gift request received on the social network. The mailbox holds these by identity (the gift
// center removes the very record it answered), so they travel as shared pointers.
struct QuillmoorFBAppRequestData {
    // The request's own creation time is not kept: `creationDate` is the moment of building.
    QuillmoorFBAppRequestData(std::string requestId, int requestType, std::string senderId,
                              std::string senderName, const std::string& creationTime);

    std::string requestId;
    int requestType;  // 301: the sender asks for credits; 302: the sender sent credits; 0: untyped
    std::string senderId;
    std::string senderName;
    engine::Clock::WallTime creationDate;
};
