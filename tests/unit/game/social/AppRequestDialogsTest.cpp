/*
 * Drives the helper's request dialogs through a scripted social extension and checks both what a
 * dialog carries and what is reported to the game server afterwards. A test opens dialogs with a
 * send call, ends the current one with finishAppRequest or an emitted event, then reads the
 * reports out of the fake HTTP client. A batch run is a chain: finishing one dialog reports it and
 * opens the next, and a cancel or failure breaks the chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "social/FacebookHelper.h"
#include "support/GameTest.h"

namespace {

using Kind = engine::SocialEventKind;

// Request dialogs over the scripted extension; each report reaches the fake game server.
class AppRequestDialogsTest : public GameTest {
protected:
    // Ids count up from 1001, so numberedIds(3) gives 1001, 1002 and 1003, and an id tells its own
    // position.
    static std::vector<std::string> numberedIds(int count) {
        std::vector<std::string> ids;
        for (int i = 1; i <= count; ++i) {
            ids.push_back(std::to_string(1000 + i));
        }
        return ids;
    }
    // Joins ids[from] up to but not including ids[to] with commas; to must not exceed the size of
    // ids, as the index is unchecked.
    static std::string joinedRange(const std::vector<std::string>& ids, std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t i = from; i < to; ++i) {
            text += (text.empty() ? "" : ",") + ids[i];
        }
        return text;
    }

    // The reports sent to the game server so far, in order.
    std::vector<const engine::FakeHttpClient::Request*> reports() {
        // Pending work is run first, so a report still under way is counted. The pointers refer to
        // the fake client's own records.
        drain();
        std::vector<const engine::FakeHttpClient::Request*> found;
        for (const auto& request : http.requests()) {
            if (request.url.ends_with("FB_CREDIT_REQUEST_SENT")) {
                found.push_back(&request);
            }
        }
        return found;
    }
};

TEST_F(AppRequestDialogsTest, ABatchRunSendsFiftyPerDialogInOrderAndACancelEndsIt) {
    const auto ids = numberedIds(120);
    FacebookHelper::sendInvitesToSelectedFriends(ids, 301);
    ASSERT_EQ(social->appRequestDialogs.size(), 1u);
    const auto& first = social->appRequestDialogs[0];
    EXPECT_EQ(first.to, joinedRange(ids, 0, 50));
    EXPECT_EQ(first.message, "Could you help me out by sending me some credits in Vantorra?");
    EXPECT_EQ(first.title, "Vantorra");
    EXPECT_EQ(first.data, R"({"type":301})");
    EXPECT_TRUE(reports().empty()) << "nothing is reported before the dialog finishes";

    social->finishAppRequest("900");
    ASSERT_EQ(social->appRequestDialogs.size(), 2u) << "the next dialog opens at once";
    EXPECT_EQ(social->appRequestDialogs[1].to, joinedRange(ids, 50, 100));
    social->finishAppRequest("901");
    ASSERT_EQ(social->appRequestDialogs.size(), 3u);
    EXPECT_EQ(social->appRequestDialogs[2].to, joinedRange(ids, 100, 120));
    social->finishAppRequest("902");
    EXPECT_EQ(social->appRequestDialogs.size(), 3u);

    const auto sent = reports();
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]->field("request_id"), std::to_string(900 + i));
        EXPECT_EQ(sent[i]->field("request_type"), "301");
        const auto recipients = nlohmann::json::parse(*sent[i]->field("recipients"));
        // The 120 ids split into 50, 50 and 20, whose first entries are ids[0], ids[50] and
        // ids[100], that is 1001, 1051 and 1101.
        EXPECT_EQ(recipients.size(), i < 2 ? 50u : 20u);
        EXPECT_EQ(recipients.front(), ids[i * 50]);
    }
    EXPECT_EQ(sent[2]->field("recipients")->find(' '), std::string::npos) << "written without blanks";

    for (const Kind ending : {Kind::DialogCancelled, Kind::DialogFailed}) {
        // Cleared so that index 0 and the count of 2 below speak of this run alone; the reports
        // are kept, hence the count taken before.
        social->appRequestDialogs.clear();
        const auto before = reports().size();
        FacebookHelper::sendInvitesToSelectedFriends(ids, 302);
        EXPECT_EQ(social->appRequestDialogs[0].message,
                  "Heres the credits you asked for! Can you send me some back?");
        social->finishAppRequest("903");
        social->emit(ending);
        social->finishAppRequest("904");  // a later dialog of someone else's
        EXPECT_EQ(social->appRequestDialogs.size(), 2u) << "no third dialog for the last 20";
        EXPECT_EQ(reports().size(), before + 1) << "nothing reported for the second's 50";
    }
}

// Indices are read from to[0] upwards and an empty value counts as missing. With to[0], to[1] and
// to[3] the reading stops at 2 and drops 14, and an empty to[0] leaves no recipients even though
// to[1] is filled. A finished dialog without fields is still reported, with an empty request id
// and an empty list.
TEST_F(AppRequestDialogsTest, RecipientsAreReadUpToTheFirstMissingIndex) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string requestId;
        std::string recipients;
    } results[] = {
        {"a gap at 2",
         {{"request", "77"}, {"to[0]", "11"}, {"to[1]", "12"}, {"to[3]", "14"}},
         "77",
         R"(["11","12"])"},
        {"an empty index", {{"request", "78"}, {"to[0]", ""}, {"to[1]", "12"}}, "78", "[]"},
        {"no result at all", {}, "", "[]"},
    };
    for (const auto& result : results) {
        // Four ids fit in one dialog, so the single finish event ends the run and the next round
        // starts fresh.
        FacebookHelper::sendInvitesToSelectedFriends({"11", "12", "13", "14"}, 301);
        social->emit({.kind = Kind::DialogFinished, .fields = result.fields});
        const auto sent = reports();
        ASSERT_FALSE(sent.empty()) << result.what;
        EXPECT_EQ(sent.back()->field("request_id"), result.requestId) << result.what;
        EXPECT_EQ(sent.back()->field("recipients"), result.recipients) << result.what;
    }
}

TEST_F(AppRequestDialogsTest, ASendBackGoesToItsOneRecipientAndIsReportedOnlyWhenSent) {
    FacebookHelper::sendRequest("10000000000000001", 302);
    ASSERT_EQ(social->appRequestDialogs.size(), 1u);
    const auto& dialog = social->appRequestDialogs[0];
    EXPECT_EQ(dialog.to, "10000000000000001");
    EXPECT_EQ(dialog.message, "Here's the credits you asked for. Can you send some back?");
    EXPECT_EQ(dialog.data, R"({"type":302})");
    social->finishAppRequest("555");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0]->field("recipients"), R"(["10000000000000001"])");
    EXPECT_EQ(reports()[0]->field("request_type"), "302");

    FacebookHelper::sendRequest("10000000000000002", 302);
    social->emit(Kind::DialogCancelled);
    social->finishAppRequest("556");
    EXPECT_EQ(reports().size(), 1u) << "a cancelled send-back ends with nothing";

    // Neither call may open a dialog: the first id holds slashes and dots, the second list is
    // empty. The count stays at the 2 opened above.
    FacebookHelper::sendRequest("1/../../x", 302);
    FacebookHelper::sendInvitesToSelectedFriends({}, 301);
    EXPECT_EQ(social->appRequestDialogs.size(), 2u) << "no dialog for a foreign id or nobody";
}

}  // namespace
