/*
 * Turns JSON values into the text JavaScript's own string conversion would give. appendText and
 * appendListText call each other to walk nested lists, adding to one shared string, while every
 * number goes through ProtocolText::number, which lays out the digits of std::to_chars by its own
 * rules.
 */
#include "ProtocolText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

void appendListText(std::string& out, const nlohmann::json& list);

void appendText(std::string& out, const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            out += value.get_ref<const std::string&>();
            break;
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            // Integers pass through double too, so above 2^53 they round: 9007199254740993 is
            // written as "9007199254740992".
            out += ProtocolText::number(value.get<double>());
            break;
        case nlohmann::json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case nlohmann::json::value_t::null:
            out += "null";
            break;
        case nlohmann::json::value_t::array:
            appendListText(out, value);
            break;
        case nlohmann::json::value_t::object:
            out += "[object Object]";
            break;
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            break;
    }
}

void appendListText(std::string& out, const nlohmann::json& list) {
    bool first = true;
    for (const auto& element : list) {
        // A flag rather than a test for empty text, because out may already hold earlier text and
        // a null still needs its comma: [1,null,2] gives "1,,2".
        if (!first) {
            out += ',';
        }
        first = false;
        if (!element.is_null()) {
            appendText(out, element);
        }
    }
}

}  // namespace

std::string ProtocolText::number(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // This catches -0 as well, which the test for a negative value would miss and std::to_chars
    // would write with its minus sign.
    if (value == 0.0) {
        return "0";
    }
    std::string sign;
    if (value < 0) {
        sign = "-";
        value = -value;
    }

    // Shortest round-trip digits in scientific form: "d.ddde+XX".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto exponentAt = scientific.find('e');
    std::string digits = scientific.substr(0, exponentAt);
    if (digits.size() > 1) {
        digits.erase(1, 1);  // the decimal point
    }
    const int exponent = std::atoi(scientific.c_str() + exponentAt + 1);
    const int digitCount = static_cast<int>(digits.size());
    // For 123.45 the digits are "12345" and the exponent is 2, so pointAt is 3 and the text splits
    // into "123" and "45".
    const int pointAt = exponent + 1;  // digits before the decimal point

    std::string text = sign;
    if (digitCount <= pointAt && pointAt <= 21) {
        // Whole numbers: 1200 has the digits "12" and pointAt 4, so two zeros are added.
        text += digits;
        text.append(static_cast<std::size_t>(pointAt - digitCount), '0');
    } else if (0 < pointAt && pointAt <= 21) {
        text += digits.substr(0, static_cast<std::size_t>(pointAt));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(pointAt));
    } else if (-6 < pointAt && pointAt <= 0) {
        // 0.00012 has the digits "12" and pointAt -3, giving "0." then "000" then "12". The
        // smallest power of ten written this way is 0.000001.
        text += "0.";
        text.append(static_cast<std::size_t>(-pointAt), '0');
        text += digits;
    } else {
        text += digits.substr(0, 1);
        if (digitCount > 1) {
            text += '.';
            text += digits.substr(1);
        }
        text += exponent < 0 ? "e-" : "e+";
        // Going through an integer drops the padding zero of std::to_chars: "e-07" becomes "e-7".
        text += std::to_string(std::abs(exponent));
    }
    return text;
}

std::string ProtocolText::of(const nlohmann::json& value) {
    std::string text;
    appendText(text, value);
    return text;
}
