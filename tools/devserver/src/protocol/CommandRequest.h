#pragma once

#include "engine/net/Url.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// The fields of one game-server command as they arrived in the form, with typed readings.
class CommandRequest {
public:
    // Throws ApiError (General) when a field name appears twice: a signature covers one value per name.
    static CommandRequest fromForm(const engine::FormFields& fields);
    // A form body as it was posted for `command`, checked before anything runs: fields sent once,
    // signed with the request salt, naming the command of the address, from a client new enough.
    // Throws ApiError with the refusal's code otherwise.
    static CommandRequest fromSignedForm(const std::string& command, std::string_view formBody,
                                         std::string_view requestSalt);

    const std::string& command() const { return text("command"); }
    bool has(const std::string& name) const { return fields_.count(name) != 0; }

    // The field's text, empty when absent.
    const std::string& text(const std::string& name) const;
    // The field read as a whole number (a fraction is cut); nothing when absent or not a number.
    std::optional<std::int64_t> integer(const std::string& name) const;
    // As `integer`, refusing the command with a clear message when the field has no number.
    std::int64_t requireInteger(const std::string& name) const;

    // Set by the router once `uid` and `s` have been checked.
    std::int64_t playerId = 0;

private:
    std::map<std::string, std::string> fields_;
};

}  // namespace devserver
