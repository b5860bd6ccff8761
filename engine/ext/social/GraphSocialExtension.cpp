/*
 * Answers the social calls with HTTP requests under the graph's root, or with events made up on
 * the spot from the configured outcomes. Answers that need no request go through deliverLater, so
 * the caller returns before its listeners hear; replies to a request are checked and delivered
 * from its callbacks. session_ ties the calls together: a good log-in reply opens it, and the
 * permission, app-request and graph calls then take their grants or token from it. Pending
 * callbacks are bound to lifetime_, which the destructor invalidates.
 */
#include "engine/ext/social/GraphSocialExtension.h"

#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"

namespace engine {

namespace {

constexpr std::string_view kLogPrefix = "SocialExtension";
// The network answers a refused token with this status (and an OAuth error in the body).
constexpr int kTokenRefusedStatus = 400;

// The size is fixed at three, one row for each value of either outcome enum. A fourth row would
// not compile, but a missing one would: it leaves a blank name that matches an empty text.
template <class Outcome>
using OutcomeNames = std::array<std::pair<std::string_view, Outcome>, 3>;

template <class Outcome>
std::optional<Outcome> outcomeNamed(std::string_view text, const OutcomeNames<Outcome>& names) {
    for (const auto& [name, outcome] : names) {
        if (name == text) {
            return outcome;
        }
    }
    return std::nullopt;
}

// The setting's outcome, or SettingsError naming the ones it may be.
template <class Outcome>
Outcome outcomeSetting(const Settings& settings, const std::string& key, const std::string& fallback,
                       std::optional<Outcome> (*fromText)(std::string_view), const char* known) {
    const std::string text = settings.text(key, fallback);
    const auto outcome = fromText(text);
    if (!outcome) {
        // `known` serves only this message, so it must be kept in step by hand with the names that
        // `fromText` accepts.
        throw SettingsError(key + " \"" + text + "\" is none of " + known);
    }
    return *outcome;
}

// An id as the network writes it, a text or a whole number; empty for anything else.
std::string idText(const nlohmann::json& id) {
    if (id.is_string()) {
        return id.get<std::string>();
    }
    // The number 123 becomes "123"; 12.5, null or an object becomes an empty text rather than an
    // error.
    return id.is_number_integer() ? id.dump() : std::string();
}

// The finished dialog's report: the request, then its recipients as the network numbers them.
SocialEvent finishedRequest(const nlohmann::json& reply) {
    // at() throws when the key is absent, so the caller checks for "request" first.
    SocialEvent event{.kind = SocialEventKind::DialogFinished,
                      .fields = {{"request", idText(reply.at("request"))}}};
    const auto to = reply.find("to");
    if (to != reply.end() && to->is_array()) {
        for (std::size_t index = 0; index < to->size(); ++index) {
            // The number is the position in the array, even when an id comes out empty. With
            // request 77 and to ["5", 6] the fields are request=77, to[0]=5, to[1]=6.
            event.fields.emplace_back("to[" + std::to_string(index) + "]", idText((*to)[index]));
        }
    }
    return event;
}

}  // namespace

std::optional<SocialLogInOutcome> socialLogInOutcomeFromText(std::string_view text) {
    return outcomeNamed<SocialLogInOutcome>(text, {{{"logged_in", SocialLogInOutcome::LoggedIn},
                                                    {"cancelled", SocialLogInOutcome::Cancelled},
                                                    {"failed", SocialLogInOutcome::Failed}}});
}

std::optional<SocialDialogOutcome> socialDialogOutcomeFromText(std::string_view text) {
    return outcomeNamed<SocialDialogOutcome>(text, {{{"finished", SocialDialogOutcome::Finished},
                                                     {"cancelled", SocialDialogOutcome::Cancelled},
                                                     {"failed", SocialDialogOutcome::Failed}}});
}

std::shared_ptr<GraphSocialExtension> GraphSocialExtension::fromSettings(
    const Settings& settings, std::shared_ptr<Juggler> juggler, HttpClient& http,
    std::shared_ptr<CredentialStore> credentials) {
    // Checked before the outcomes are read, so a misspelt outcome throws only when this service is
    // chosen.
    if (settings.text("SOCIAL_SERVICE") != "graph") {
        return nullptr;
    }
    const auto outcome =
        outcomeSetting<SocialLogInOutcome>(settings, "SOCIAL_LOGIN_OUTCOME", "logged_in",
                                           &socialLogInOutcomeFromText, "logged_in, cancelled, failed");
    const auto requestOutcome =
        outcomeSetting<SocialDialogOutcome>(settings, "SOCIAL_REQUEST_OUTCOME", "finished",
                                            &socialDialogOutcomeFromText, "finished, cancelled, failed");
    // The client is kept as a bare pointer and not owned, so it must outlive the extension.
    return std::make_shared<GraphSocialExtension>(Options{.juggler = std::move(juggler),
                                                          .http = &http,
                                                          .credentials = std::move(credentials),
                                                          .graphRoot = settings.text("GRAPH_ROOT"),
                                                          .testUser = settings.text("SOCIAL_TEST_USER"),
                                                          .outcome = outcome,
                                                          .requestOutcome = requestOutcome});
}

// The session is built from options_, not from the parameter, which has been moved from by then.
// This relies on options_ being declared before session_ in the class.
GraphSocialExtension::GraphSocialExtension(Options options)
    : options_(std::move(options)), session_(options_.credentials) {}

GraphSocialExtension::~GraphSocialExtension() {
    // The callbacks handed to the HTTP client and the juggler hold a bare `this`; the token given
    // along with them is what ties them to this object's life.
    lifetime_.invalidate();
}

void GraphSocialExtension::initialiseFacebook(const std::string& appId) {
    // Nothing is set up here: an earlier log-in was already read from the store when the session
    // was constructed.
    Log::debug(kLogPrefix, "initialised for the application " + appId +
                               (session_.isOpen() ? " with an earlier log-in" : ""));
}

void GraphSocialExtension::authenticate(const std::string& readPermissions) {
    // The configured endings come first, so neither of them sends a request or touches a session
    // that is already open.
    if (options_.outcome == SocialLogInOutcome::Cancelled) {
        deliverLater({.kind = SocialEventKind::LogInCancelled});
        return;
    }
    if (options_.outcome == SocialLogInOutcome::Failed || !options_.http) {
        deliverLater({.kind = SocialEventKind::LogInFailed, .data = "the log-in failed"});
        return;
    }
    // The permissions are captured by value because the reply comes after the caller's string may
    // be gone.
    options_.http->post(
        joinUrl(options_.graphRoot, "dev/login"), {{"user", options_.testUser}}, lifetime_.token(),
        [this, readPermissions](const std::string& body) { onLogInReply(body, readPermissions); },
        [this](const HttpError& error) {
            Log::debug(kLogPrefix, "the log-in failed: " + error.message);
            deliver({.kind = SocialEventKind::LogInFailed, .data = error.message});
        });
}

void GraphSocialExtension::onLogInReply(const std::string& body, const std::string& readPermissions) {
    // With exceptions switched off, broken JSON parses to a discarded value, which is no object.
    // It therefore ends in the same failure as a reply without a token.
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    const auto token = reply.is_object() ? reply.find("access_token") : reply.end();
    if (token == reply.end() || !token->is_string() || token->get<std::string>().empty()) {
        Log::debug(kLogPrefix, "the log-in's reply holds no token");
        deliver({.kind = SocialEventKind::LogInFailed, .data = "the log-in's reply holds no token"});
        return;
    }
    // Opened before the event goes out, so a listener that reacts to LoggedIn already finds the
    // token. The permissions asked for count as granted in full.
    session_.open(token->get<std::string>(), readPermissions);
    Log::debug(kLogPrefix, "logged in as the test user " + options_.testUser);
    deliver({.kind = SocialEventKind::LoggedIn});
}

bool GraphSocialExtension::isPermissionGranted(const std::string& permission) const {
    // Token and permissions are read from the store separately, so leftover permissions without a
    // token must not count.
    return session_.isOpen() && session_.grants(permission);
}

void GraphSocialExtension::requestReadPermissions(const std::string& permission) {
    if (!session_.isOpen()) {
        deliverLater({.kind = SocialEventKind::ReadPermissionRequestFailed, .data = "not logged in"});
        return;
    }
    // Granted without asking anyone. isPermissionGranted is true as soon as this call returns,
    // before the event arrives.
    session_.grant(permission);
    deliverLater({.kind = SocialEventKind::ReadPermissionsUpdated});
}

void GraphSocialExtension::refreshPermissions() {
    // Nothing is fetched. The answer is chosen by the session's state at the call, not at the
    // delivery.
    deliverLater({.kind = session_.isOpen() ? SocialEventKind::PermissionsRefreshed
                                            : SocialEventKind::PermissionRefreshFailed});
}

void GraphSocialExtension::showFeedDialog(const FeedDialogTexts& texts) {
    Log::debug(kLogPrefix, "feed story \"" + texts.name + "\": " + texts.caption);
    // Carries no fields, unlike a finished app request, so a listener asking for "request" gets an
    // empty text.
    deliverLater({.kind = SocialEventKind::DialogFinished});
}

void GraphSocialExtension::showAppRequestDialog(const AppRequestDialogTexts& texts) {
    // Decided before the session is looked at, so a configured cancel works without a log-in too.
    if (options_.requestOutcome == SocialDialogOutcome::Cancelled) {
        deliverLater({.kind = SocialEventKind::DialogCancelled});
        return;
    }
    if (options_.requestOutcome == SocialDialogOutcome::Failed || !options_.http || !session_.isOpen()) {
        deliverLater({.kind = SocialEventKind::DialogFailed, .data = "the request could not be sent"});
        return;
    }
    options_.http->post(
        joinUrl(options_.graphRoot, "dev/apprequests"),
        {{"access_token", session_.token()},
         {"to", texts.to},
         {"data", texts.data},
         {"title", texts.title},
         {"message", texts.message}},
        lifetime_.token(), [this](const std::string& body) { onAppRequestReply(body); },
        [this](const HttpError& error) {
            Log::debug(kLogPrefix, "the app request failed: " + error.message);
            deliver({.kind = SocialEventKind::DialogFailed, .data = error.message});
        });
}

void GraphSocialExtension::onAppRequestReply(const std::string& body) {
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    // Guards finishedRequest, which needs an object with this key. A missing "to" is accepted and
    // gives a report without recipients.
    if (!reply.is_object() || !reply.contains("request")) {
        Log::debug(kLogPrefix, "the app request's reply names no request");
        deliver({.kind = SocialEventKind::DialogFailed, .data = "the reply names no request"});
        return;
    }
    deliver(finishedRequest(reply));
}

void GraphSocialExtension::graphRequest(const std::string& path) {
    if (!options_.http) {
        deliverLater({.kind = SocialEventKind::GraphRequestFailed, .data = "no network"});
        return;
    }
    // The path must come without a query of its own, since one is started here. The token is
    // encoded because a character such as "&" would cut it short. The finished address contains
    // the token, so keep it out of the log.
    const std::string url =
        joinUrl(options_.graphRoot, path) + "?access_token=" + percentEncode(session_.token());
    options_.http->get(
        url, lifetime_.token(),
        [this](std::string body) {
            deliver({.kind = SocialEventKind::RawGraphResponse, .data = std::move(body)});
        },
        [this](const HttpError& error) {
            // A status of 400 reports the log-in as invalidated, 500 as a plain failure. The
            // session is not closed here; that is left to whoever hears the event.
            deliver({.kind = error.status == kTokenRefusedStatus ? SocialEventKind::LogInInvalidated
                                                                 : SocialEventKind::GraphRequestFailed,
                     .data = error.message});
        });
}

void GraphSocialExtension::logOut() {
    // Takes effect before the call returns and delivers no event.
    session_.close();
    Log::debug(kLogPrefix, "logged out");
}

void GraphSocialExtension::deliverLater(SocialEvent event) {
    // Without a juggler there is nothing to wait on, and the event is dropped.
    if (!options_.juggler) {
        return;
    }
    // The zero delay still goes through the juggler, which keeps the promise that no event arrives
    // inside the call that caused it. The closure owns the event, as the caller's is a temporary.
    options_.juggler->delayedCall(lifetime_.token(), 0.0,
                                  [this, event = std::move(event)] { deliver(event); });
}

}  // namespace engine
