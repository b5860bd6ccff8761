// Any bytes as a settings file: either a SettingsError or settings whose every getter answers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/runtime/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto settings = engine::Settings::fromJsonText(text, "fuzz.json");
        for (const auto& [name, value] : settings.values()) {
            (void)settings.text(name);
            (void)settings.integer(name);
            (void)settings.real(name);
            (void)settings.flag(name);
            (void)settings.textList(name);
        }
        (void)settings.unknownNames({"SENDING_SALT"});
    } catch (const engine::SettingsError&) {
    }
    return 0;
}
