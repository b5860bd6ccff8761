/*
 * Pins down the text rules that both ends of the API must share byte for byte. A signature is the
 * MD5 of a salted line of `name=value` pairs, so the tests check that line first and its digest
 * second: a failure then shows whether the text or the hashing went wrong. The text forms of
 * numbers, lists and objects are tested on their own because reply signatures depend on them. The
 * last test covers how a request's form fields are read as integers.
 */
#include "protocol/ApiError.h"
#include "protocol/CommandRequest.h"
#include "protocol/Signature.h"
#include "protocol/TextForm.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

// Golden digests were made by hand with `printf '%s' TEXT | md5sum`.

TEST(RequestSignature, MatchesHandMadeVectorOfANewPlayersFirstRequest) {
    // The fields are deliberately out of order, and a `hash` field is included to show that it is
    // left out of the text it signs. Empty fields stay in, as `fbuid=` and the others show.
    const engine::FormFields fields = {{"uid", ""},
                                       {"fbuid", ""},
                                       {"s", ""},
                                       {"app_version", "1.0.0"},
                                       {"platform", "android"},
                                       {"api", "104"},
                                       {"oauth_token", ""},
                                       {"command", "LOAD_LOBBY_NEW_PLAYER"},
                                       {"random1", "1234.5678"},
                                       {"random2", "42"},
                                       {"hash", "not part of its own text"}};
    EXPECT_EQ(requestSignedText(fields, "qk7vbnt"),
              "salt=qk7vbnt&api=104&app_version=1.0.0&command=LOAD_LOBBY_NEW_PLAYER&fbuid=&oauth_token=&"
              "platform=android&random1=1234.5678&random2=42&s=&uid=");
    EXPECT_EQ(requestSignature(fields, "qk7vbnt"), "5269b7209ac7709977b3f51fed559c67");
}

TEST(RequestSignature, SortsNamesByBytesWithPrefixesFirst) {
    // An underscore sorts before any small letter in ASCII, so `minigame_id` precedes `minigames`;
    // a locale's collation could order them otherwise. The values go in raw, with brackets and
    // commas not percent-encoded.
    const engine::FormFields fields = {{"signature", "sig"},
                                       {"sender_id", "9"},
                                       {"s", "secret"},
                                       {"minigames", "[1,2,3,4]"},
                                       {"minigame_id", "7"}};
    EXPECT_EQ(requestSignedText(fields, "qk7vbnt"),
              "salt=qk7vbnt&minigame_id=7&minigames=[1,2,3,4]&s=secret&sender_id=9&signature=sig");
    EXPECT_EQ(requestSignature(fields, "qk7vbnt"), "1addae036e885e31ecfaf0278ed177df");
}

TEST(ReplySignature, MatchesHandMadeVectorWithEveryKindOfValue) {
    const auto reply = nlohmann::json::parse(
        R"({"name":"Ada","credit_balance":25000,"list":[1,2,null,3],"obj":{"a":1},"flag":true,)"
        R"("nothing":null,"ratio":0.1,"whole":5.0,"hash":"ignored"})");
    // A null has two forms: `null` as a field's own value, but nothing between the commas inside a
    // list.
    EXPECT_EQ(replySignedText(reply, "mwz4hpqrtsa"),
              "salt=mwz4hpqrtsa&credit_balance=25000&flag=true&list=1,2,,3&name=Ada&nothing=null&"
              "obj=[object Object]&ratio=0.1&whole=5");
    EXPECT_EQ(replySignature(reply, "mwz4hpqrtsa"), "0b448d512faf4c19280473f537084517");
}

TEST(TextForm, NumbersUseTheShortestRoundTripDecimal) {
    // The values are written out without an exponent even at 1e21 and 1e-7, and negative zero
    // loses its sign. 0.30000000000000004 needs all its 17 digits, since fewer would read back as
    // another double.
    const std::vector<std::pair<double, std::string>> cases = {
        {104, "104"},
        {0.1, "0.1"},
        {5.0, "5"},
        {-0.0, "0"},
        {-2.5, "-2.5"},
        {1234.5678, "1234.5678"},
        {9999.999999999998, "9999.999999999998"},
        {1e21, "1000000000000000000000"},
        {0.30000000000000004, "0.30000000000000004"},
        {1e-7, "0.0000001"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(numberText(value), text) << value;
    }
}

TEST(TextForm, ListsJoinTheirElementsAndNestedListsFlatten) {
    // The inner list joins with the same comma, so its bounds disappear; the null at the end
    // leaves a trailing comma.
    EXPECT_EQ(textForm(nlohmann::json::parse(R"([1,[2,3],"a",true,{"k":1},null])")),
              "1,2,3,a,true,[object Object],");
    EXPECT_EQ(textForm(nlohmann::json::array()), "");
    EXPECT_EQ(textForm(nlohmann::json("text")), "text");
}

TEST(CommandRequest, ReadsNumbersAndRefusesAFieldSentTwice) {
    const auto request = CommandRequest::fromForm(
        {{"lines", "9"}, {"bet", "12.7"}, {"name", "x"}, {"command", "PULL_HANDLE"}});
    EXPECT_EQ(request.command(), "PULL_HANDLE");
    EXPECT_EQ(request.integer("lines"), 9);
    // The fraction is cut off, not rounded: 12.7 gives 12, not 13.
    EXPECT_EQ(request.integer("bet"), 12);
    // Text that is no number reads just like an absent field; a caller that must have the number
    // uses `requireInteger`, which throws instead.
    EXPECT_EQ(request.integer("name"), std::nullopt);
    EXPECT_EQ(request.integer("absent"), std::nullopt);
    EXPECT_THROW(request.requireInteger("name"), ApiError);
    // Picking either of the two values would be a guess, so the whole form is refused.
    EXPECT_THROW(CommandRequest::fromForm({{"uid", "1"}, {"uid", "2"}}), ApiError);
}

}  // namespace
}  // namespace devserver
