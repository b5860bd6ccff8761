/*
 * Checks how messages are signed and replies verified. The signed text starts with the salt,
 * followed by the fields as name=value, sorted by name and joined with "&"; its hash is the
 * signature. A reply is verified by building the same text from its own fields and comparing the
 * result with its "hash", so order and number format must agree to the character.
 */
#include "ProtocolSignature.h"

#include <gtest/gtest.h>

namespace {

// The underscore sorts before the lowercase letters, so "minigame_id" precedes "minigames", and
// capitals precede both, so "Z" comes before "a". A sort that follows a language or ignores case
// would change the signature.
TEST(ProtocolSignatureTest, SortsNamesByCharacterCodes) {
    // Each list is given in reverse so nothing passes by keeping the input order.
    const struct {
        ProtocolSignature::TextFields fields;
        const char* text;
    } cases[] = {
        {{{"app_version", "1"}, {"api", "2"}}, "salt=x&api=2&app_version=1"},
        {{{"minigames", "1"}, {"minigame_id", "2"}}, "salt=x&minigame_id=2&minigames=1"},
        {{{"signature", "1"}, {"sender_id", "2"}, {"s", "3"}}, "salt=x&s=3&sender_id=2&signature=1"},
        {{{"random2", "1"}, {"random1", "2"}}, "salt=x&random1=2&random2=1"},
        {{{"request_type", "1"}, {"request_id", "2"}, {"recipients", "3"}, {"receipt", "4"}},
         "salt=x&receipt=4&recipients=3&request_id=2&request_type=1"},
        {{{"a", "1"}, {"Z", "2"}}, "salt=x&Z=2&a=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProtocolSignature::signedText(c.fields, "x"), c.text);
    }
}

TEST(ProtocolSignatureTest, LeavesHashOutAndValuesUnencoded) {
    // The hash cannot be part of the text it is computed from. A value holding "&" or "=" goes in
    // as it is.
    EXPECT_EQ(ProtocolSignature::signedText({{"hash", "abc"}, {"name", "a b&c=d%"}}, "salt"),
              "salt=salt&name=a b&c=d%");
}

TEST(ProtocolSignatureTest, ReplyWithListsAndObjectsMatchesItsHandComputedHash) {
    // printf '%s'
    // 'salt=mwz4hpqrtsa&bets=1,2,3&credit_balance=1500.5&empty=&flag=true&name=Ann&nested=1,,x,[object
    // Object],2,3&none=null&tiers=[object Object]' | md5sum
    auto reply = nlohmann::json::parse(R"({
        "bets": [1, 2, 3], "credit_balance": 1500.5, "empty": "", "flag": true, "name": "Ann",
        "nested": [1, null, "x", {"a": 1}, [2, 3]], "none": null, "tiers": {"t1_size": 5},
        "hash": "b4437aafc3e8627485a3fa22903768dd"})");
    EXPECT_TRUE(ProtocolSignature::replyMatches(reply, "mwz4hpqrtsa"));
    EXPECT_FALSE(ProtocolSignature::replyMatches(reply, "qk7vbnt"));

    // Changing one value while keeping the old hash must break the match.
    reply["credit_balance"] = 1500.25;
    EXPECT_FALSE(ProtocolSignature::replyMatches(reply, "mwz4hpqrtsa"));
}

TEST(ProtocolSignatureTest, RepliesWithoutATextHashNeverMatch) {
    const std::string salt = "mwz4hpqrtsa";
    // A signature over no fields covers the salt alone. It makes the first check below a valid
    // match, so the refusals after it come from the hash being absent, null or not under its key,
    // not from a wrong signature.
    const auto emptySignature = ProtocolSignature::sign({}, salt);
    EXPECT_TRUE(ProtocolSignature::replyMatches({{"hash", emptySignature}}, salt));
    EXPECT_FALSE(ProtocolSignature::replyMatches(nlohmann::json::object(), salt));
    EXPECT_FALSE(ProtocolSignature::replyMatches({{"hash", nullptr}}, salt));
    EXPECT_FALSE(ProtocolSignature::replyMatches(nlohmann::json::array({emptySignature}), salt));
    EXPECT_FALSE(ProtocolSignature::replyMatches("hash", salt));
}

}  // namespace
