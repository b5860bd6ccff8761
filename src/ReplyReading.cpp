/*
 * Reads values out of reply JSON through static functions that hold no state, and turns a value of
 * any kind into text. Keyed reads first find the member as a pointer, null when absent, and then
 * apply the rule for the wanted kind. Integer reading falls back on the real reading, whose
 * not-a-number answer becomes 0. Text reading goes through one recursive conversion, which hands
 * floating-point numbers to its own digit layout.
 */
#include "ReplyReading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/runtime/NumberText.h"

namespace {

std::int64_t truncateToInteger(double number) {
    if (std::isnan(number)) {
        return 0;
    }
    // As a double this literal rounds up to 2^63, which no longer fits, so the test below must
    // include equality. Casting a value out of range would be undefined.
    constexpr double limit = 9223372036854775807.0;
    if (number >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(number);
}

// The shortest round-trip digits of a finite, non-zero magnitude and its decimal exponent:
// 1234.5 gives "12345" and 3.
std::pair<std::string, int> shortestDigits(double magnitude) {
    char buffer[64];
    // Without a precision argument to_chars writes the fewest digits that read back as the same
    // double, so 1234.5 becomes "1.2345e+03".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            digits += text[i];
        }
    }
    return {digits, std::stoi(text.substr(e + 1))};
}

const nlohmann::json& emptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

const nlohmann::json& emptyList() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

}  // namespace

const nlohmann::json* ReplyReading::member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::int64_t ReplyReading::integer(const nlohmann::json* value) {
    if (value == nullptr) {
        return 0;
    }
    // Whole numbers are read directly because a double would lose digits above 2^53. Only an
    // unsigned value can pass the signed maximum, and that one is clamped.
    if (value->is_number_integer()) {
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::numeric_limits<std::int64_t>::max();
        }
        return value->get<std::int64_t>();
    }
    return truncateToInteger(real(value));
}

double ReplyReading::real(const nlohmann::json* value) {
    if (value != nullptr) {
        if (value->is_number()) {
            return value->get<double>();
        }
        if (value->is_string()) {
            if (const auto number = engine::parseNumberText(value->get_ref<const std::string&>())) {
                return *number;
            }
        }
    }
    // NaN rather than 0, so a caller can tell a value without a number from a real zero.
    return std::numeric_limits<double>::quiet_NaN();
}

bool ReplyReading::flag(const nlohmann::json* value) {
    if (value == nullptr || value->is_null()) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    if (value->is_string()) {
        return !value->get_ref<const std::string&>().empty();
    }
    return true;
}

std::string ReplyReading::text(const nlohmann::json* value) {
    return value == nullptr ? std::string("undefined") : textForm(*value);
}

std::optional<std::string> ReplyReading::textOrNone(const nlohmann::json* value) {
    if (value == nullptr || value->is_null()) {
        return std::nullopt;
    }
    return textForm(*value);
}

// The reference points into the given object or at a shared empty one, so the given object must
// outlive it.
const nlohmann::json& ReplyReading::object(const nlohmann::json& object, std::string_view key) {
    const auto* value = member(object, key);
    return value != nullptr && value->is_object() ? *value : emptyObject();
}

const nlohmann::json& ReplyReading::list(const nlohmann::json& object, std::string_view key) {
    const auto* value = member(object, key);
    return value != nullptr && value->is_array() ? *value : emptyList();
}

std::string ReplyReading::textForm(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return numberText(value.get<double>());
        case nlohmann::json::value_t::array: {
            std::string joined;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) {
                    joined += ',';
                }
                // A null adds nothing but its comma stays, and an inner list is flattened by the
                // recursion: [1,null,[2,3]] gives "1,,2,3".
                if (!value[i].is_null()) {
                    joined += textForm(value[i]);
                }
            }
            return joined;
        }
        case nlohmann::json::value_t::object:
            return "[object Object]";
        default:
            return "";
    }
}

std::string ReplyReading::numberText(double number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number > 0 ? "Infinity" : "-Infinity";
    }
    // Catches -0.0 as well, which prints without its sign; the digit step below needs a non-zero
    // number.
    if (number == 0.0) {
        return "0";
    }
    // Plain decimals from 1e-6 up to 1e21, exponent form outside, as every script runtime prints.
    const auto [digits, exponent] = shortestDigits(std::fabs(number));
    const int count = static_cast<int>(digits.size());
    std::string text = number < 0 ? "-" : "";
    // One digit stands before the point: 1.5e21 has digits "15" and exponent 21 and prints
    // "1.5e+21". 1e-7 has a single digit, so it gets no point and prints "1e-7".
    if (exponent >= 21 || exponent < -6) {
        text += digits.substr(0, 1);
        if (count > 1) {
            text += "." + digits.substr(1);
        }
        text += exponent < 0 ? "e-" : "e+";
        text += std::to_string(std::abs(exponent));
    } else if (exponent >= count - 1) {
        // Zeros fill the places behind the digits of a whole number: 1200 has digits "12" and
        // exponent 3, so 3 - 2 + 1 = 2 zeros follow.
        text += digits + std::string(static_cast<std::size_t>(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        // The point falls inside the digits: 1234.5 has exponent 3, so four digits go before it.
        text += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        // 0.00012 has digits "12" and exponent -4, so 4 - 1 = 3 zeros follow the point.
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return text;
}
