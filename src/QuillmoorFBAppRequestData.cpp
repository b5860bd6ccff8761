/*
 * Stores one app request's fields and dates it by the game clock at the moment of construction;
 * the creation time passed in does not affect creationDate.
 */
#include "QuillmoorFBAppRequestData.h"

#include "common/GameServices.h"

QuillmoorFBAppRequestData::QuillmoorFBAppRequestData(std::string requestId, int requestType,
                                                     std::string senderId, std::string senderName,
                                                     const std::string& /*creationTime*/)
    : requestId(std::move(requestId)),
      requestType(requestType),
      senderId(std::move(senderId)),
      senderName(std::move(senderName)),
      creationDate(GameServices::clock()->wallTime()) {}
