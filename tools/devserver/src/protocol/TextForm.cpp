/*
 * Gives each JSON value the exact text it adds to a reply's signature. Lists call back into the
 * general conversion for their elements, so nested lists flatten: [[1,2],3] becomes "1,2,3". A
 * change in any of these texts changes the digest of replies that hold such a value.
 */
#include "protocol/TextForm.h"

#include <charconv>
#include <cmath>

namespace devserver {

std::string numberText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0) {
        return "0";  // also for -0, which reads back as the same number
    }
    // Fixed notation can be long: the largest double has 309 digits, and 5e-324 takes 326
    // characters. 400 leaves room for these and a sign, so the conversion cannot run out of space.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return {buffer, result.ptr};
}

namespace {

std::string listElementText(const nlohmann::json& element) {
    // Null is empty only inside a list, so [1,null,2] gives "1,,2"; a null on its own gives
    // "null".
    return element.is_null() ? std::string() : textForm(element);
}

}  // namespace

std::string textForm(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
            // Integers skip the double path, which would round values beyond 2^53.
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return numberText(value.get<double>());
        case nlohmann::json::value_t::array: {
            std::string text;
            // A flag and not a test for empty text, since [null,1] must give ",1" with its leading
            // comma.
            bool first = true;
            for (const auto& element : value) {
                if (!first) {
                    text.push_back(',');
                }
                first = false;
                text += listElementText(element);
            }
            return text;
        }
        case nlohmann::json::value_t::object:
            return "[object Object]";
        default:
            return "null";
    }
}

}  // namespace devserver
