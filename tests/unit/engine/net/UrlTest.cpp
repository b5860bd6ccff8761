/*
 * Checks the URL helpers: percent encoding in both directions, form bodies that keep their field
 * order, and joining a base with a path.
 */
#include <gtest/gtest.h>

#include "engine/net/Url.h"

namespace engine {
namespace {

TEST(UrlTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"+/?#%", "%2B%2F%3F%23%25"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(percentDecode(c.encoded), c.text) << c.encoded;
    }
}

TEST(UrlTest, FormRoundTripsFieldsInOrder) {
    const FormFields fields{{"uid", "42"}, {"name", "Ann & Bo"}, {"empty", ""}, {"x=y", "1+1"}};
    const std::string body = encodeForm(fields);
    EXPECT_EQ(body, "uid=42&name=Ann%20%26%20Bo&empty=&x%3Dy=1%2B1");
    EXPECT_EQ(decodeForm(body), fields);
    // Decoding takes more than encodeForm writes: a plus reads as a space, a name without = gets
    // an empty value, the empty piece between && is skipped, and the malformed escape %zz stays as
    // it is.
    EXPECT_EQ(decodeForm("a=1+2&b&&c=%zz"), (FormFields{{"a", "1 2"}, {"b", ""}, {"c", "%zz"}}));
}

TEST(UrlTest, JoinPutsExactlyOneSlashBetween) {
    EXPECT_EQ(joinUrl("https://h/api/", "/LOAD_LOBBY"), "https://h/api/LOAD_LOBBY");
    EXPECT_EQ(joinUrl("https://h/api", "LOAD_LOBBY"), "https://h/api/LOAD_LOBBY");
}

}  // namespace
}  // namespace engine
