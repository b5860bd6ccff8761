// Any bytes as a headless script: either a HeadlessScriptError or steps with sound values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "HeadlessScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const HeadlessScript script = HeadlessScript::parse(text, "fuzz");
        for (const auto& step : script.steps()) {
            if (!std::isfinite(step.seconds) || step.seconds < 0) {
                std::abort();
            }
        }
    } catch (const HeadlessScriptError&) {
    }
    return 0;
}
