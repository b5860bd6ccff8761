/*
 * Writes one debug line per start, with the app id in full and the signature only as present or
 * absent.
 */
#include "engine/ext/AdNetwork.h"

#include "engine/runtime/Log.h"

namespace engine {

void LoggingAdNetwork::start(const std::string& appId, const std::string& appSignature) {
    Log::debug("AdNetwork", "started with app id \"" + appId + "\"" +
                                (appSignature.empty() ? " and no signature" : " and its signature"));
}

}  // namespace engine
