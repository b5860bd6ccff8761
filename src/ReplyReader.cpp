#include "ReplyReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "ProtocolText.h"

namespace {

const nlohmann::json& emptyObject() {
    static const nlohmann::json instance = nlohmann::json::object();
    return instance;
}

const nlohmann::json& emptyList() {
    static const nlohmann::json instance = nlohmann::json::array();
    return instance;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only plain decimal numbers: [+-]digits[.digits][e[+-]digits] (or ".5"). No hex, "inf" or
// "nan", which strtod would accept.
std::optional<double> parseDecimal(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t numberStart = i;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto body = text.substr(numberStart);
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Already checked to be a plain decimal; strtod settles overflow (infinity) and
        // underflow (zero) where from_chars only reports them.
        value = std::strtod(std::string(body).c_str(), nullptr);
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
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
        return value->get<double>();
    }
    if (value->is_string()) {
        return parseDecimal(value->get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::int64_t ReplyReader::integerOf(const nlohmann::json* value) {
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
    constexpr double limit = 9.2233720368547748e18;  // 2^63
    if (*number >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (*number <= -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(std::trunc(*number));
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
