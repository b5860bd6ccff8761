/*
 * Lets tests steer the running server through POST forms: faults, held requests, the clock, the
 * next spin, minigame offers and the daily prize. Handlers that take values merge the request's
 * fields into one map, check them, and answer 400 without changing anything when they are
 * unusable. Changes to play and lobby go through withGame, while faults and the clock are reached
 * directly.
 */
#include "http/ControlRoutes.h"

#include "engine/net/Url.h"
#include "http/HttpReplies.h"

#include <map>

namespace devserver {

namespace {

std::map<std::string, std::string> formOf(const httplib::Request& request) {
    std::map<std::string, std::string> values;
    // Body fields go in first, so a parameter that httplib has parsed itself, such as one in the
    // query, overrides a body field of the same name. For a repeated key the last value stays.
    for (const auto& [key, value] : engine::decodeForm(request.body)) {
        values[key] = value;
    }
    for (const auto& [key, value] : request.params) {
        values[key] = value;
    }
    return values;
}

void replyOk(httplib::Response& response) {
    replyJson(response, R"({"ok":true})");
}

void replyBad(httplib::Response& response, const std::string& message) {
    replyJson(response, nlohmann::json{{"ok", false}, {"message", message}}.dump(), 400);
}

// A missing field and an empty one both take the fallback, so "times=" is the same as leaving it
// out. Text that does not start with a number, or a number too large for int, makes std::stoi
// throw, and callers must catch that.
int intOr(const std::map<std::string, std::string>& form, const std::string& key, int fallback) {
    const auto found = form.find(key);
    if (found == form.end() || found->second.empty()) {
        return fallback;
    }
    return std::stoi(found->second);
}

}  // namespace

void ControlRoutes::install(httplib::Server& server) {
    server.Post("/control/fault",
                [this](const auto& request, auto& response) { armFault(request, response); });
    server.Post("/control/reset", [this](const httplib::Request&, httplib::Response& response) {
        // Faults are cleared before held requests are let go, so a client that retries as soon as
        // its request ends does not meet the old fault. A plain release leaves the armed faults
        // alone.
        faults_.clear();
        faults_.releaseAll();
        replyOk(response);
    });
    server.Post("/control/release", [this](const httplib::Request&, httplib::Response& response) {
        faults_.releaseAll();
        replyOk(response);
    });
    server.Post("/control/advance-time",
                [this](const auto& request, auto& response) { advanceTime(request, response); });
    server.Post("/control/next-spin",
                [this](const auto& request, auto& response) { nextSpin(request, response); });
    server.Post("/control/minigames",
                [this](const auto& request, auto& response) { offerMinigames(request, response); });
    server.Post("/control/daily-prize",
                [this](const auto& request, auto& response) { dailyPrize(request, response); });
}

void ControlRoutes::offerMinigames(const httplib::Request& request, httplib::Response& response) {
    const auto form = formOf(request);
    const auto offered = form.find("offered");
    // Only the exact texts "0" and "1" count; "true" or an empty value is refused and the setting
    // stays as it was.
    if (offered == form.end() || (offered->second != "0" && offered->second != "1")) {
        replyBad(response, "offered must be 0 or 1");
        return;
    }
    game_.withGame([&](GameContext&) { game_.play().offerMinigames(offered->second == "1"); });
    replyOk(response);
}

void ControlRoutes::armFault(const httplib::Request& request, httplib::Response& response) {
    try {
        const auto form = formOf(request);
        const auto target = form.find("target");
        const auto mode = FaultInjector::modeFromName(form.count("mode") != 0 ? form.at("mode") : "");
        if (target == form.end() || target->second.empty() || !mode) {
            replyBad(
                response,
                "a fault needs a target and a mode (hang, drop, garbage, bad_hash, error, delay, interrupt)");
            return;
        }
        Fault fault;
        fault.mode = *mode;
        // Only the target and mode are required. The command route reads the code for an error
        // fault, and the delay is read for a delay fault, so other modes can leave both out.
        fault.code = intOr(form, "code", 1000);
        fault.delayMs = intOr(form, "delay_ms", 0);
        fault.remaining = intOr(form, "times", 0);
        // Arming comes after all three numbers are read, so a malformed one throws past this line
        // and nothing is armed.
        faults_.arm(target->second, fault);
        replyOk(response);
    } catch (const std::exception&) {
        replyBad(response, "code, delay_ms and times must be whole numbers");
    }
}

void ControlRoutes::advanceTime(const httplib::Request& request, httplib::Response& response) {
    try {
        // Without a seconds field the clock is advanced by 0, which makes the call a way to read
        // the server's time.
        game_.clock().advance(intOr(formOf(request), "seconds", 0));
        replyJson(response, nlohmann::json{{"ok", true}, {"now", game_.clock().now()}}.dump());
    } catch (const std::exception&) {
        replyBad(response, "seconds must be a whole number");
    }
}

// Collects the forced spin in a local value and hands it over only once every field has passed, so
// a refused request leaves the play state untouched.
void ControlRoutes::nextSpin(const httplib::Request& request, httplib::Response& response) {
    const auto form = formOf(request);
    PlayCommands::NextSpin next;
    if (form.count("wheels") != 0) {
        // The last argument makes the parser return a discarded value instead of throwing;
        // is_array() then rejects it together with valid JSON of another kind.
        const auto cells = nlohmann::json::parse(form.at("wheels"), nullptr, false);
        if (!cells.is_array() || cells.size() != 9) {
            replyBad(response,
                     "wheels must be a JSON list of the nine symbol ids, reel by reel from the top");
            return;
        }
        SpinGrid grid{};
        for (std::size_t i = 0; i < 9; ++i) {
            if (!cells[i].is_number_integer()) {
                replyBad(response, "wheels must hold symbol ids");
                return;
            }
            // List position i goes straight to grid[i], so the first entry is the top cell of the
            // first reel. Ids are checked only for being integers.
            grid[i] = cells[i].get<int>();
        }
        next.grid = grid;
    }
    try {
        next.extraExperience = intOr(form, "experience", 0);
        next.extraCreditsWon = intOr(form, "credits_won", 0);
        // Presence is kept apart from value: "minigame_type=0" sets the optional to 0 and counts
        // as a choice in the test below, while leaving the field out keeps it empty.
        if (const auto type = form.find("minigame_type"); type != form.end()) {
            next.minigameType = intOr(form, "minigame_type", 0);
        }
    } catch (const std::exception&) {
        replyBad(response, "experience, credits_won and minigame_type must be whole numbers");
        return;
    }
    // Zero counts as not given for experience and credits, so "experience=0" on its own is refused
    // here.
    if (!next.grid && next.extraExperience == 0 && next.extraCreditsWon == 0 && !next.minigameType) {
        replyBad(response, "name the next spin's wheels, experience, credits_won or minigame_type");
        return;
    }
    if (next.extraExperience < 0 || next.extraCreditsWon < 0) {
        replyBad(response, "experience and credits_won cannot be negative");
        return;
    }
    game_.withGame([&](GameContext&) { game_.play().forceNextSpin(next); });
    replyOk(response);
}

void ControlRoutes::dailyPrize(const httplib::Request& request, httplib::Response& response) {
    const auto form = formOf(request);
    const std::string type = form.count("type") != 0 ? form.at("type") : "CREDITS";
    std::int64_t amount = 0;
    try {
        // Missing, malformed and negative amounts all end in the one refusal below, because -1 is
        // both the fallback and the value set by the catch. An amount of 0 is accepted. A missing
        // type becomes CREDITS, but an empty one is refused.
        amount = intOr(form, "amount", -1);
    } catch (const std::exception&) {
        amount = -1;
    }
    if (amount < 0 || type.empty()) {
        replyBad(response, "a daily prize needs a type and a whole, non-negative amount");
        return;
    }
    game_.withGame([&](GameContext&) {
        game_.lobby().forceDailyPrize({{"type", type}, {"amount", amount}});
    });
    replyOk(response);
}

}  // namespace devserver
