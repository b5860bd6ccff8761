/*
 * Builds Graph addresses from the root, a path and the stored token, and sorts failed calls into
 * two error codes. Both address builders end in withToken(), which reads the token afresh, so a
 * token stored later shows in the next address built. Callers of owner() share one Lifetime, which
 * lasts until resetForTests() invalidates it.
 */
#include "social/GraphAccess.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "GameConstants.h"
#include "common/DataStore.h"
#include "common/ErrorCodes.h"
#include "common/GameServices.h"
#include "engine/runtime/Lifetime.h"

namespace {

constexpr int kTokenRefusedStatus = 400;

engine::Lifetime& requests() {
    static engine::Lifetime lifetime;
    return lifetime;
}

std::string withToken(std::string address) {
    // The address must not have a query of its own yet, because the "?" is added without looking.
    return address + "?access_token=" + engine::percentEncode(GraphAccess::accessToken());
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isOAuthRefusal(const std::string& body) {
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) {
        return false;
    }
    const auto error = reply.find("error");
    if (error == reply.end() || !error->is_object()) {
        return false;
    }
    const auto type = error->find("type");
    return type != error->end() && type->is_string() &&
           type->get_ref<const std::string&>() == "OAuthException";
}

}  // namespace

std::string GraphAccess::accessToken() {
    return DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY).value_or("");
}

std::string GraphAccess::unversionedAddress(std::string_view path) {
    return withToken(engine::joinUrl(GameConstants::GRAPH_ROOT(), path));
}

std::string GraphAccess::versionedAddress(std::string_view path) {
    return withToken(engine::joinUrl(graphPath(), path));
}

std::string GraphAccess::graphPath() {
    return engine::joinUrl(GameConstants::GRAPH_ROOT(), VERSIONED_PATH);
}

engine::HttpClient* GraphAccess::http() {
    return GameServices::assets().http;
}

engine::OwnerToken GraphAccess::owner() {
    return requests().token();
}

bool GraphAccess::isRequestId(std::string_view id) {
    // all_of is true for an empty range, so emptiness needs its own test. "12_34" passes and
    // "12/34" does not, so an id cannot add a path segment.
    return !id.empty() && std::ranges::all_of(id, [](char c) { return isDigit(c) || c == '_'; });
}

bool GraphAccess::isUserId(std::string_view id) {
    return !id.empty() && std::ranges::all_of(id, isDigit);
}

int GraphAccess::failureCode(const engine::HttpError& error) {
    // Both halves must hold: a 400 whose body is not JSON or names another error type counts as a
    // connection failure.
    return error.status == kTokenRefusedStatus && isOAuthRefusal(error.body) ? ErrorCodes::OAUTH_ERROR
                                                                             : ErrorCodes::CONNECTION;
}

std::string GraphAccess::failureText(const engine::HttpError& error) {
    // With status 0 there is no HTTP status to name, so the error's own message is used.
    return error.status != 0 ? "HTTP " + std::to_string(error.status) : error.message;
}

void GraphAccess::resetForTests() {
    requests().invalidate();
}
