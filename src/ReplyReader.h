#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

// Reads the values of a game-server reply by the client's fixed rules, so that a missing or
// oddly typed key never throws and always gives the same answer:
// - integer: a number with its fraction cut, or a text holding a number ("12.7" gives 12);
//   anything else (absent, null, other text) gives 0;
// - real: a number, or a text holding one; none otherwise;
// - flag: true unless false, 0, an empty text, null or absent (the text "0" is true);
// - text: the value's protocol text; "undefined" when absent, "null" for null;
// - text or none: a text unchanged, any other value in its protocol text; none for null/absent;
// - object / list: the value when it is one, else an empty one;
// - record: a JSON null counts as absent, so a null `minigame` is no minigame.
// Every number lands in its field through one clamping step: `integer<int>` saturates at the
// field's range instead of wrapping, and `id` refuses a number no id can be.
// A reader wraps an object; a reader of anything else reads every key as absent.
class ReplyReader {
public:
    explicit ReplyReader(const nlohmann::json& object);

    bool has(std::string_view key) const;
    // The raw value, nullptr when absent.
    const nlohmann::json* find(std::string_view key) const;

    // The value of a record or object the reply may carry; nullptr when absent or null.
    const nlohmann::json* record(std::string_view key) const;

    template <std::integral Field = std::int64_t>
    Field integer(std::string_view key) const {
        return integerOf<Field>(find(key));
    }
    // An id: the integer reading, or none when the value is a number outside 0 to 2^63 - 1
    // (a saturated or wrapped id would name some other machine, floor or tournament).
    std::optional<std::int64_t> id(std::string_view key) const { return idOf(find(key)); }
    // `id`, logging that the `record` it belongs to is skipped when the id is refused.
    std::optional<std::int64_t> idOrSkip(std::string_view key, std::string_view record) const;
    std::optional<double> real(std::string_view key) const { return realOf(find(key)); }
    bool flag(std::string_view key) const { return flagOf(find(key)); }
    std::string text(std::string_view key) const { return textOf(find(key)); }
    std::optional<std::string> textOrNone(std::string_view key) const { return textOrNoneOf(find(key)); }
    // "As is": the value handed on unchanged, null when absent.
    nlohmann::json asIs(std::string_view key) const;
    ReplyReader object(std::string_view key) const;
    const nlohmann::json& list(std::string_view key) const;

    // The same rules for a value already in hand (an element of a list); nullptr is absent.
    static std::int64_t integerOf(const nlohmann::json* value);
    template <std::integral Field>
    static Field integerOf(const nlohmann::json* value) {
        return clampedTo<Field>(integerOf(value));
    }
    static std::optional<std::int64_t> idOf(const nlohmann::json* value);
    static std::optional<double> realOf(const nlohmann::json* value);
    static bool flagOf(const nlohmann::json* value);
    static std::string textOf(const nlohmann::json* value);
    static std::optional<std::string> textOrNoneOf(const nlohmann::json* value);

    // The leading rule of both number readings: a finite number, or a text that is one whole
    // decimal number (blanks around it allowed); none for anything else.
    static std::optional<double> numberOf(const nlohmann::json* value);

    // A 64-bit reading put into a narrower field: the nearest value the field holds.
    template <std::integral Field>
    static Field clampedTo(std::int64_t value) {
        if constexpr (sizeof(Field) == sizeof(std::int64_t) && std::is_signed_v<Field>) {
            return value;
        } else {
            return static_cast<Field>(std::clamp<std::int64_t>(
                value, static_cast<std::int64_t>(std::numeric_limits<Field>::min()),
                static_cast<std::int64_t>(std::min<std::uint64_t>(
                    std::numeric_limits<Field>::max(), std::numeric_limits<std::int64_t>::max()))));
        }
    }

private:
    const nlohmann::json* object_;
};
