/*
 * Answers the build constants by looking up each name in the installed settings, which must
 * therefore be in place before the first call. missingSettings differs: it examines the settings
 * object passed to it, so a set can be checked before it is installed.
 */
#include "GameConstants.h"

#include "common/GameServices.h"

namespace {

std::string setting(std::string_view name) {
    return GameServices::settings().text(name);
}

}  // namespace

std::string GameConstants::API_PRODUCTION_ENDPOINT() {
    return setting("API_PRODUCTION_ENDPOINT");
}

std::string GameConstants::API_DEV_ENDPOINT() {
    return setting("API_DEV_ENDPOINT");
}

std::string GameConstants::SERVER_ENDPOINT() {
    // Chosen at each call, so flipping the flag affects the next address asked for.
    return USE_PRODUCTION_ENDPOINT ? API_PRODUCTION_ENDPOINT() : API_DEV_ENDPOINT();
}

std::string GameConstants::STATIC_ROOT() {
    return setting("STATIC_ROOT");
}

std::string GameConstants::GRAPH_ROOT() {
    return setting("GRAPH_ROOT");
}

std::string GameConstants::GAME_PAGE_LINK() {
    return setting("GAME_PAGE_LINK");
}

std::string GameConstants::SENDING_SALT() {
    return setting("SENDING_SALT");
}

std::string GameConstants::RECEIVING_SALT() {
    return setting("RECEIVING_SALT");
}

std::string GameConstants::APP_ID_PRODUCTION() {
    return setting("APP_ID_PRODUCTION");
}

std::string GameConstants::APP_IDENTIFIER() {
    return setting("APP_IDENTIFIER");
}

std::string GameConstants::APP_VERSION() {
    // Falls back to "1.0.0" when the settings declare no version.
    return GameServices::settings().text("APP_VERSION", "1.0.0");
}

std::vector<std::string> GameConstants::DEVELOPERS() {
    return GameServices::settings().textList("DEVELOPERS");
}

bool GameConstants::DEVELOPER_TOOLS() {
    return GameServices::settings().flag("DEVELOPER_TOOLS", false);
}

bool GameConstants::isIOS() {
    // The first call fixes the answer, so the device maker must be known by then. The match is
    // case-sensitive: "ios" does not count.
    static const bool onIOS = GameServices::deviceManufacturer().find("iOS") != std::string::npos;
    return onIOS;
}

std::vector<std::string> GameConstants::missingSettings(const engine::Settings& settings) {
    std::vector<std::string> missing;
    for (const auto name : REQUIRED_SETTINGS) {
        if (settings.text(name).empty()) {
            missing.emplace_back(name);
        }
    }
    return missing;
}
