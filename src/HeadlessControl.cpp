/*
 * Posts a script's control order to a development server on this machine and blocks until the
 * outcome is known. controlUrl checks the configured root before anything is sent; post then runs
 * frames until a callback fills in the shared answer or the time is up.
 */
#include "HeadlessControl.h"

#include <chrono>
#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Settings.h"

std::optional<std::string> HeadlessControl::controlUrl(const engine::Settings& settings,
                                                       const std::string& path, std::string& refusal) {
    const std::string root = settings.text(ROOT_SETTING);
    if (root.empty()) {
        refusal = std::string("control: the setting ") + ROOT_SETTING + " names no development server";
        return std::nullopt;
    }
    // Only the loopback stand-in takes orders from a script; never a real server.
    if (!engine::isLoopbackUrl(root) || !root.starts_with("http://")) {
        refusal = std::string("control: ") + ROOT_SETTING + " must be a plain http address on this machine";
        return std::nullopt;
    }
    return engine::joinUrl(root, path);
}

bool HeadlessControl::post(engine::HttpClient& http, const engine::Settings& settings,
                           const std::string& path, const engine::FormFields& fields,
                           const std::function<void()>& frame) {
    std::string refusal;
    const auto url = controlUrl(settings, path, refusal);
    if (!url) {
        engine::Log::error("HeadlessControl", refusal);
        return false;
    }
    struct Answer {
        bool done = false;
        bool ok = false;
        std::string detail;
    };
    // Shared with both callbacks, because one may still run after the deadline, when this function
    // has returned.
    const auto answer = std::make_shared<Answer>();
    http.post(
        *url, fields, answer,
        [answer](std::string body) {
            answer->done = true;
            answer->ok = true;
            answer->detail = std::move(body);
        },
        [answer](const engine::HttpError& error) {
            answer->done = true;
            answer->detail = "status " + std::to_string(error.status) + ": " + error.message;
        });
    // The steady clock keeps a change of the system time from stretching or cutting the wait. The
    // deadline is checked between frames, so a slow frame can overrun it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAnswerSeconds);
    while (!answer->done && std::chrono::steady_clock::now() < deadline) {
        frame();
    }
    // ok stays false both for a failed request and for a timeout; done tells them apart, and
    // detail is filled only once done is set.
    if (!answer->ok) {
        engine::Log::error("HeadlessControl", "control " + path + " failed: " +
                                                  (answer->done ? answer->detail : std::string("no answer")));
        return false;
    }
    engine::Log::debug("HeadlessControl", "control " + path + ": " + answer->detail);
    return true;
}
