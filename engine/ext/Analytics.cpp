/*
 * Turns each call into one debug line, telling an empty key from a set one.
 */
#include "engine/ext/Analytics.h"

#include "engine/runtime/Log.h"

namespace engine {

void LoggingAnalytics::setApiKey(const std::string& apiKey) {
    Log::debug("Analytics", apiKey.empty() ? "no API key" : "API key set");
}

void LoggingAnalytics::startSession() {
    Log::debug("Analytics", "session started");
}

}  // namespace engine
