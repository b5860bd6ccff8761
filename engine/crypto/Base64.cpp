/*
 * Converts bytes to base64 text and back with one table: encoding indexes it by six-bit value, and
 * decoding searches it for a character's position.
 */
#include "engine/crypto/Base64.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    // Each started group of three bytes takes four characters, so 4 bytes need 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            const auto byte = j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u;
            group = (group << 8) | byte;
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // A group of n bytes fills n + 1 characters and the rest is padding: "A" gives "QQ==".
            out.push_back(j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 0x3F] : '=');
        }
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        const auto value = kAlphabet.find(c);
        // Once padding has begun, no further letter may follow.
        if (value == std::string_view::npos || padding > 0) {
            return std::nullopt;
        }
        // Only the lowest `bits` bits are still pending; older ones shift out of the top
        // harmlessly.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Refuses texts such as "A===", whose length alone would pass.
    if (padding > 2) {
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
