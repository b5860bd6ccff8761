/*
 * Answers typed questions about one JSON object without throwing on absent or oddly typed values.
 * The typed getters look their key up as a pointer, null when absent, and pass it to a static rule
 * that turns it into a number, id, flag or text. The integer and id rules share one number parser
 * for texts and fractions. The reader keeps only a pointer, so the JSON it wraps must outlive it.
 */
#include "ReplyReader.h"

#include <cmath>
#include <limits>

#include "ProtocolText.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/NumberText.h"

namespace {

// 2^63, one past the largest signed 64-bit value, which a double cannot hold exactly.
constexpr double kTwoToThe63 = 9.2233720368547758e18;

// Static, so the pointers and references handed out for a missing object stay valid after the
// call.
const nlohmann::json& emptyObject() {
    static const nlohmann::json instance = nlohmann::json::object();
    return instance;
}

const nlohmann::json& emptyList() {
    static const nlohmann::json instance = nlohmann::json::array();
    return instance;
}

}  // namespace

ReplyReader::ReplyReader(const nlohmann::json& object)
    : object_(object.is_object() ? &object : &emptyObject()) {}

const nlohmann::json* ReplyReader::find(std::string_view key) const {
    const auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

bool ReplyReader::has(std::string_view key) const {
    return find(key) != nullptr;
}

nlohmann::json ReplyReader::asIs(std::string_view key) const {
    const auto* value = find(key);
    return value ? *value : nlohmann::json();
}

const nlohmann::json* ReplyReader::record(std::string_view key) const {
    const auto* value = find(key);
    return value && !value->is_null() ? value : nullptr;
}

// A value that is not an object also ends as an empty reader, through the constructor.
ReplyReader ReplyReader::object(std::string_view key) const {
    const auto* value = find(key);
    return ReplyReader(value ? *value : emptyObject());
}

const nlohmann::json& ReplyReader::list(std::string_view key) const {
    const auto* value = find(key);
    return value && value->is_array() ? *value : emptyList();
}

std::optional<double> ReplyReader::numberOf(const nlohmann::json* value) {
    if (!value) {
        return std::nullopt;
    }
    if (value->is_number()) {
        const double number = value->get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (value->is_string()) {
        return engine::parseNumberText(value->get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::int64_t ReplyReader::integerOf(const nlohmann::json* value) {
    // Unsigned values go first because the library counts them as integers too, and reading 2^64 -
    // 1 as signed would give -1. Whole numbers skip the double, which would round 9007199254740993
    // to 9007199254740992.
    if (value && value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return unsignedValue > largest ? std::numeric_limits<std::int64_t>::max()
                                       : static_cast<std::int64_t>(unsignedValue);
    }
    if (value && value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    const auto number = numberOf(value);
    if (!number || std::isnan(*number)) {
        return 0;
    }
    // Out-of-range values saturate instead of wrapping into nonsense.
    if (*number >= kTwoToThe63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (*number <= -kTwoToThe63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // The fraction is cut towards zero, so -12.7 gives -12; the range tests above keep the cast
    // defined.
    return static_cast<std::int64_t>(std::trunc(*number));
}

std::optional<std::int64_t> ReplyReader::idOf(const nlohmann::json* value) {
    // Stays true when the value holds no number, so an absent key or the text "abc" gives id 0,
    // not none. Only a number out of range, such as -5 or 2^63, is refused.
    bool inRange = true;
    if (value && value->is_number_unsigned()) {
        inRange = value->get<std::uint64_t>() <=
                  static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    } else if (value && value->is_number_integer()) {
        inRange = value->get<std::int64_t>() >= 0;
    } else if (const auto number = numberOf(value)) {
        inRange = *number >= 0.0 && *number < kTwoToThe63;
    }
    return inRange ? std::optional<std::int64_t>(integerOf(value)) : std::nullopt;
}

std::optional<std::int64_t> ReplyReader::idOrSkip(std::string_view key, std::string_view record) const {
    const auto* value = find(key);
    auto result = idOf(value);
    if (!result) {
        // A refused id means a value was found, since idOf lets a null pointer through as 0, so
        // the dump below has something to read.
        engine::Log::debug("Database", std::string(record) + " skipped: its " + std::string(key) + " " +
                                           value->dump() + " is outside the id range");
    }
    return result;
}

std::optional<double> ReplyReader::realOf(const nlohmann::json* value) {
    return numberOf(value);
}

bool ReplyReader::flagOf(const nlohmann::json* value) {
    if (!value || value->is_null()) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        const double number = value->get<double>();
        return number != 0.0 && !std::isnan(number);
    }
    if (value->is_string()) {
        return !value->get_ref<const std::string&>().empty();
    }
    // Lists and objects count as true, even empty ones.
    return true;
}

std::string ReplyReader::textOf(const nlohmann::json* value) {
    return value ? ProtocolText::of(*value) : std::string("undefined");
}

std::optional<std::string> ReplyReader::textOrNoneOf(const nlohmann::json* value) {
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return ProtocolText::of(*value);
}
