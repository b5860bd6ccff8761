/*
 * Checks Base64 in both directions against one table of byte and text pairs, then feeds the
 * decoder malformed texts, for which it must return an empty optional.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/crypto/Base64.h"

namespace engine {
namespace {

TEST(Base64Test, StandardVectorsRoundTrip) {
    // The test vectors of RFC 4648, section 10, and bytes that need "+" and "/".
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
        {"é €", "w6kg4oKs"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64Encode(bytes), text) << bytes;
        EXPECT_EQ(base64Decode(text), bytes) << text;
    }
}

TEST(Base64Test, TextsOutsideTheAlphabetOrBadlyPaddedAreRefused) {
    // In order: a length that is no multiple of four, a character outside the alphabet, a lone
    // symbol carrying only six bits, padding before the end, and the minus sign of the URL-safe
    // alphabet.
    for (const std::string text : {"Zg=", "Zm9v!A==", "Z===", "Zg==Zg==", "Zm-v"}) {
        EXPECT_EQ(base64Decode(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace engine
