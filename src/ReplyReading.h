#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The rules by which every reply value of the game server is read. A missing value never fails:
// it reads as 0, false, no text, or an empty object or list, so a reply short of a key takes the
// same road as one that carries its zero value.
class ReplyReading {
public:
    // The member of an object, or null when the object lacks it (or is no object at all).
    static const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

    // A number with its fraction cut, or a text holding a number read the same way ("12.7" gives
    // 12); anything without a number gives 0. Values beyond the 64-bit range are clamped.
    static std::int64_t integer(const nlohmann::json* value);
    // A number, or a text holding one; anything else is not a number.
    static double real(const nlohmann::json* value);
    // True unless false, 0, an empty text, null or absent (the text "0" is true).
    static bool flag(const nlohmann::json* value);
    // The text form; absent gives "undefined" and null gives "null".
    static std::string text(const nlohmann::json* value);
    // A text unchanged, anything else in its text form; null or absent give none.
    static std::optional<std::string> textOrNone(const nlohmann::json* value);

    static std::int64_t integer(const nlohmann::json& object, std::string_view key) {
        return integer(member(object, key));
    }
    static double real(const nlohmann::json& object, std::string_view key) {
        return real(member(object, key));
    }
    static bool flag(const nlohmann::json& object, std::string_view key) { return flag(member(object, key)); }
    static std::string text(const nlohmann::json& object, std::string_view key) {
        return text(member(object, key));
    }
    static std::optional<std::string> textOrNone(const nlohmann::json& object, std::string_view key) {
        return textOrNone(member(object, key));
    }

    // The object or list under the key; a missing one (or one of another kind) reads as empty.
    static const nlohmann::json& object(const nlohmann::json& object, std::string_view key);
    static const nlohmann::json& list(const nlohmann::json& object, std::string_view key);

    // The text form of a value: texts unchanged; numbers as the shortest decimal that reads back
    // as the same 64-bit real, without a fraction when whole; true/false; null as "null"; a list
    // as its elements' forms joined by "," (a null element empty); an object as "[object Object]".
    static std::string textForm(const nlohmann::json& value);
    static std::string numberText(double number);
};
