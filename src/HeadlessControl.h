#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/net/Url.h"

namespace engine {
class HttpClient;
class Settings;
}  // namespace engine

// The headless script's `control` step: a form posted to the development server's control
// routes (`/control/` followed by the step's path), which arm faults and force the next spin while
// a scripted run plays. The root comes from the DEVSERVER_CONTROL_ROOT setting and must be on this
// machine; only a script ever posts, and it waits for the answer before its next step.
class HeadlessControl {
public:
    static constexpr const char* ROOT_SETTING = "DEVSERVER_CONTROL_ROOT";
    // Wall-clock seconds the answer may take; the script fails after that.
    static constexpr double kAnswerSeconds = 10.0;

    // The address for a control path; none, with the reason, when the root is missing or not on
    // this machine.
    static std::optional<std::string> controlUrl(const engine::Settings& settings, const std::string& path,
                                                 std::string& refusal);

    // Posts and runs `frame` until the answer is in. False, with the reason logged, for a refused
    // root, a failed request or a reply other than success.
    static bool post(engine::HttpClient& http, const engine::Settings& settings, const std::string& path,
                     const engine::FormFields& fields, const std::function<void()>& frame);
};
