// The content folder and the social network's Graph API as the game reaches them.
#include "DevServerHarness.h"
#include "http/ContentRoutes.h"
#include "http/GraphRoutes.h"

#include <fstream>
#include <string>
#include <vector>

namespace devserver::testing {
namespace {

// A temporary tree for the content tests: the served folder "content" and, one level above it, a
// file that must stay out of reach. The process id in its name keeps test programs that run at the
// same time apart, and the destructor removes the whole tree.
class ContentFolder {
public:
    ContentFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("devserver-content-" + std::to_string(::getpid()))) {
        // 8 signature bytes and 1000 filler bytes give the 1008 that the tests expect. The server
        // is checked for type and length only, so the rest need not be a real picture.
        write("ios-tessolin/1/lobby-hd.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1000, 'p'));
        write("ios-tessolin/1/spritesheet-hd.xml", "<TextureAtlas imagePath=\"spritesheet-hd.png\"/>");
        write("ios-tessolin/1/sounds/pull.mp3", std::string(300, 'm'));
        write("secret.txt", "outside the content root");
    }
    ~ContentFolder() { std::filesystem::remove_all(root_); }
    std::string path() const { return (root_ / "content").string(); }

private:
    void write(const std::string& relative, const std::string& bytes) {
        // Only "secret.txt" goes beside the served folder; two steps up from
        // "content/ios-tessolin" lead exactly to it.
        const auto file = relative == "secret.txt" ? root_ / relative : root_ / "content" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::filesystem::path root_;
};

// Fetches one file of each type, then paths that must give 404. The folder is declared before the
// server, so it is destroyed after it and the files are there as long as the server runs.
TEST(ContentServer, ServesMachineFilesWithTheirTypesAndLengths) {
    const ContentFolder folder;
    RunningServer server(testOptions(folder.path()));
    const auto http = server.http();
    struct Case {
        const char* path;
        const char* type;
        std::size_t length;
    };
    // The query "?v=1234" must not become part of the file name; the 46 bytes are the length of
    // the XML text written above.
    for (const Case& c : {Case{"/content/ios-tessolin/1/lobby-hd.png", "image/png", 1008},
                          Case{"/content/ios-tessolin/1/spritesheet-hd.xml?v=1234", "application/xml", 46},
                          Case{"/content/ios-tessolin/1/sounds/pull.mp3", "audio/mpeg", 300}}) {
        const auto reply = http->Get(c.path);
        // The result is empty when no reply came at all, and reading it would then be invalid, so
        // ASSERT ends the test here.
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, 200) << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_EQ(reply->body.size(), c.length) << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Length"), std::to_string(c.length)) << c.path;
    }
    // In order: a version folder that does not exist, a climb out of the root, the same climb with
    // its dots percent-encoded, and a folder in place of a file. The climbs aim at a file that
    // does exist, so their 404 comes from the path check and not from a missing file.
    for (const char* missing :
         {"/content/ios-tessolin/2/lobby-hd.png", "/content/ios-tessolin/../../secret.txt",
          "/content/ios-tessolin/%2e%2e/%2e%2e/secret.txt", "/content/ios-tessolin/1/"}) {
        const auto reply = http->Get(missing);
        ASSERT_TRUE(reply) << missing;
        EXPECT_EQ(reply->status, 404) << missing;
    }
}

// Checks the path rule without a server, as resolve needs no file to exist: a good name is joined
// to the root, and a bad one gives nothing.
TEST(ContentServer, OnlyPlainNamesResolveInsideTheRoot) {
    EXPECT_EQ(ContentRoutes::resolve("/c", "ios-tessolin/12/sounds/win_1.mp3"),
              "/c/ios-tessolin/12/sounds/win_1.mp3");
    // Climbs, an empty segment, a leading dot, a space, a backslash, an empty path and an absolute
    // one are each refused.
    for (const char* bad : {"../x", "a/../../x", "a//b", ".hidden", "a/b c", "a\\b", "", "/abs"}) {
        EXPECT_EQ(ContentRoutes::resolve("/c", bad), std::nullopt) << bad;
    }
    // Without a content root even a plain name resolves to nothing.
    EXPECT_EQ(ContentRoutes::resolve("", "a.png"), std::nullopt);
}

// Asks for the same file twice, with a fault armed for one transfer only, so the second request
// shows that the server recovers.
TEST(ContentServer, AnInterruptedDownloadStopsHalfWay) {
    const ContentFolder folder;
    RunningServer server(testOptions(folder.path()));
    server.control("fault", {{"target", "content"}, {"mode", "interrupt"}, {"times", "1"}});
    // The announced length is never reached, so the client reports a failed request and not a
    // short body.
    EXPECT_FALSE(server.http()->Get("/content/ios-tessolin/1/lobby-hd.png"));
    const auto whole = server.http()->Get("/content/ios-tessolin/1/lobby-hd.png");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body.size(), 1008u);
}

// Sends two reads in one batch post, with the JSON and its quotes, braces and commas left raw in
// the form body, and then checks the encoded form and a bad token.
TEST(GraphApi, BatchReadsFriendsAndInvitableFriendsFromTheUnencodedBody) {
    RunningServer server;
    GameClient mira(server);
    mira.createSocial("10000000000000001", "Mira");
    const std::string body =
        R"(batch=[{"method":"GET","relative_url":"me/friends?fields=id,first_name,last_name"},)"
        R"({"method":"GET","relative_url":"me/invitable_friends?fields=id,first_name,last_name"}]&access_token=)" +
        mira.token;
    const auto reply = server.http()->Post("/graph/v2.2/", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200) << reply->body;
    const auto results = nlohmann::json::parse(reply->body);
    // One result per request and in the same order, so index 0 is the friends list and index 1 the
    // invitable friends.
    ASSERT_EQ(results.size(), 2u);
    // Each result carries its body as JSON text inside the outer JSON, so it has to be parsed a
    // second time.
    const auto friends = nlohmann::json::parse(results[0]["body"].get<std::string>())["data"];
    EXPECT_EQ(friends[0]["id"], "10000000000000002");
    EXPECT_EQ(friends[0]["first_name"], "Teo");
    EXPECT_FALSE(nlohmann::json::parse(results[1]["body"].get<std::string>())["data"].empty());

    // The percent-encoded form goes straight to the parser, which needs no server; "[]" and "t"
    // must come back decoded.
    const auto encoded = GraphRoutes::readBatch(engine::encodeForm({{"batch", "[]"}, {"access_token", "t"}}));
    ASSERT_TRUE(encoded);
    EXPECT_EQ(encoded->second, "t");

    // The batch is empty, so nothing in it can fail: the 400 comes from the token alone.
    const auto refused = server.http()->Post("/graph/v2.2/", "batch=[]&access_token=forged",
                                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
}

// Follows one gift from sending through the recipient's mailbox to acceptance and deletion, and
// tries the acceptances that must be refused along the way. The order matters, since each step
// relies on the state the last one left.
TEST(GraphApi, AGiftTravelsAsAnAppRequestAndIsAcceptedOnce) {
    RunningServer server;
    GameClient mira(server);
    mira.createSocial("10000000000000001", "Mira");
    GameClient teo(server);
    teo.createSocial("10000000000000002", "Teo");

    ASSERT_EQ(errorCode(mira.call("FB_CREDIT_REQUEST_SENT", {{"request_id", "5550001"},
                                                             {"request_type", "302"},
                                                             {"recipients", R"(["10000000000000002"])"}})),
              0);
    // Whoever was just sent a request is now listed as one to leave out.
    EXPECT_EQ(mira.call("LOAD_FB_REQUEST_EXCLUDE_IDS")["exclude_ids"],
              nlohmann::json::parse(R"(["10000000000000002"])"));

    const auto mailbox = server.http()->Get(("/graph/me/apprequests?access_token=" + teo.token).c_str());
    ASSERT_TRUE(mailbox);
    const auto requests = nlohmann::json::parse(mailbox->body)["data"];
    ASSERT_EQ(requests.size(), 1u) << mailbox->body;
    const std::string requestId = requests[0]["id"];
    // The stored id joins the request id and the recipient's id with an underscore, so one request
    // sent to several people gives each their own entry.
    EXPECT_EQ(requestId, "5550001_10000000000000002");
    // The type was posted as the text "302" and comes back as a number, inside a data field that
    // is itself JSON text.
    EXPECT_EQ(nlohmann::json::parse(requests[0]["data"].get<std::string>())["type"], 302);
    EXPECT_EQ(requests[0]["from"]["id"], "10000000000000001");
    EXPECT_EQ(requests[0]["from"]["name"], "Mira Castellan");

    // Read just before accepting, so the check below depends only on the gift's 500 credits and
    // not on the starting balance.
    const auto before = teo.call("RELOAD_BALANCES")["credit_balance"].get<std::int64_t>();
    const engine::FormFields accept = {{"request_id", requestId}, {"sender_id", "10000000000000001"}};
    // The sender's attempt comes first and must not use the gift up; the recipient's acceptance
    // right after it still succeeds.
    EXPECT_EQ(errorCode(mira.call("ACCEPT_FB_CREDITS_REQUEST", accept)), 1015);  // not Mira's gift
    const auto accepted = teo.call("ACCEPT_FB_CREDITS_REQUEST", accept);
    ASSERT_EQ(errorCode(accepted), 0) << accepted.dump();
    EXPECT_EQ(accepted["credit_balance"], before + 500);
    // A repeat gives 1014, already accepted, while an id that never existed gives 1015, does not
    // exist.
    EXPECT_EQ(errorCode(teo.call("ACCEPT_FB_CREDITS_REQUEST", accept)), 1014);
    EXPECT_EQ(errorCode(teo.call("ACCEPT_FB_CREDITS_REQUEST", {{"request_id", "nope"}, {"sender_id", "1"}})),
              1015);

    const auto removed =
        server.http()->Delete(("/graph/" + requestId + "?access_token=" + teo.token).c_str());
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, 200);
    // Deleting takes the request out of the mailbox but not out of the record of accepted gifts,
    // so the last acceptance below gives 1014 and not 1015.
    const auto empty = server.http()->Get(("/graph/me/apprequests?access_token=" + teo.token).c_str());
    EXPECT_TRUE(nlohmann::json::parse(empty->body)["data"].empty());
    EXPECT_EQ(errorCode(teo.call("ACCEPT_FB_CREDITS_REQUEST", accept)), 1014);  // still known as accepted
}

// Sends one request to two people through the dialog route and checks who can read and delete each
// copy. It then sends six to one person to check their order.
TEST(GraphApi, TheRequestDialogStandInLeavesOneRequestPerRecipientForOnlyThemToRead) {
    RunningServer server;
    // Logs in through the development route and needs only a user id; no game account is created
    // by this test itself.
    const auto tokenOf = [&](const std::string& user) {
        const auto login =
            server.http()->Post("/graph/dev/login", "user=" + user, "application/x-www-form-urlencoded");
        return nlohmann::json::parse(login->body)["access_token"].get<std::string>();
    };
    const std::string mira = tokenOf("10000000000000001");
    const std::string teo = tokenOf("10000000000000002");
    const std::string ines = tokenOf("10000000000000003");
    // Reads the mailbox anew on each call, so the checks after a deletion see the current state.
    const auto mailbox = [&](const std::string& token) {
        const auto reply = server.http()->Get(("/graph/me/apprequests?access_token=" + token).c_str());
        return nlohmann::json::parse(reply->body)["data"];
    };

    // As the game's dialog sends it: the type inside the request's data text.
    const auto sent = server.http()->Post("/graph/dev/apprequests",
                                          engine::encodeForm({{"access_token", mira},
                                                              {"to", "10000000000000002,10000000000000003"},
                                                              {"data", R"({"type":301})"},
                                                              {"message", "Could you help me out?"}}),
                                          "application/x-www-form-urlencoded");
    ASSERT_TRUE(sent);
    const auto reply = nlohmann::json::parse(sent->body);
    const std::string requestId = reply["request"];
    // The comma-separated recipients come back as a list in the order given.
    EXPECT_EQ(reply["to"], nlohmann::json::parse(R"(["10000000000000002","10000000000000003"])"));

    for (const auto& token : {teo, ines}) {
        const auto requests = mailbox(token);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(requests[0]["data"].get<std::string>())["type"], 301);
        EXPECT_EQ(requests[0]["from"]["id"], "10000000000000001");
        EXPECT_EQ(requests[0]["message"], "Could you help me out?");
    }
    // The sender was not a recipient, so nothing shows up in their own mailbox.
    EXPECT_TRUE(mailbox(mira).empty());

    // Built from the returned request id as in the gift test, which gives the id of one
    // recipient's copy.
    const std::string teosRequest = requestId + "_10000000000000002";
    // The token is valid here but belongs to the other recipient, so the 400 shows that ownership
    // is checked and not just the log-in.
    EXPECT_EQ(server.http()->Delete(("/graph/" + teosRequest + "?access_token=" + ines).c_str())->status, 400)
        << "only its recipient deletes a request";
    EXPECT_EQ(server.http()->Delete(("/graph/" + teosRequest + "?access_token=" + teo).c_str())->status, 200);
    EXPECT_TRUE(mailbox(teo).empty());
    // The other recipient's copy is untouched by the deletion.
    EXPECT_EQ(mailbox(ines).size(), 1u);

    // The token is the one thing wrong with the sender: a made-up one is refused with 400.
    const auto forged = server.http()->Post("/graph/dev/apprequests", "access_token=forged&to=1&type=302",
                                            "application/x-www-form-urlencoded");
    EXPECT_EQ(forged->status, 400);

    // Sent within one second, their ids random: the mailbox still lists them as they were sent.
    const std::vector<std::string> messages = {"first", "second", "third", "fourth", "fifth", "sixth"};
    for (const auto& message : messages) {
        server.http()->Post("/graph/dev/apprequests",
                            engine::encodeForm({{"access_token", mira},
                                                {"to", "10000000000000002"},
                                                {"data", R"({"type":302})"},
                                                {"message", message}}),
                            "application/x-www-form-urlencoded");
    }
    // This mailbox was emptied by the deletion above, so it must now hold exactly these six;
    // comparing the vectors checks number and order at once.
    std::vector<std::string> listed;
    for (const auto& request : mailbox(teo)) {
        listed.push_back(request["message"]);
    }
    EXPECT_EQ(listed, messages);
}

// Takes one social user through a second device, an unknown user, a guest who links up and a
// revoked token. Each GameClient stands for one device with its own uid, secret and token.
TEST(GraphApi, AccountsFollowTheSocialLogInAndARevokedTokenStopsWorking) {
    RunningServer server;
    GameClient first(server);
    first.createSocial("10000000000000003", "Ines");

    // The same person on a second device finds the account; its new secret works there.
    GameClient second(server);
    const auto login = server.http()->Post("/graph/dev/login", "user=10000000000000003",
                                           "application/x-www-form-urlencoded");
    // Only the token is set here; the uid and secret are left to come from the account the server
    // finds.
    second.token = nlohmann::json::parse(login->body)["access_token"];
    const auto account = second.call("LOAD_ACCOUNT_FROM_FBUID", {{"oauth_token", second.token}});
    ASSERT_EQ(errorCode(account), 0) << account.dump();
    EXPECT_EQ(account["uid"], first.uid);
    EXPECT_EQ(account["username"], "Ines");
    EXPECT_EQ(account["fbuid"], "10000000000000003");
    // From here on the second device signs in with the uid and secret it was given, so the lobby
    // call below tests both.
    second.uid = account["uid"];
    second.secret = account["s"];
    EXPECT_EQ(errorCode(second.call("LOAD_LOBBY")), 0);

    // 1009 refuses a token that the network does not know. A valid token whose user has no game
    // account gives 1007 further down.
    EXPECT_EQ(errorCode(second.call("LOAD_ACCOUNT_FROM_FBUID", {{"oauth_token", "forged"}})), 1009);
    GameClient stranger(server);
    const auto strangerLogin = server.http()->Post("/graph/dev/login", "user=10000000000000004",
                                                   "application/x-www-form-urlencoded");
    stranger.token = nlohmann::json::parse(strangerLogin->body)["access_token"];
    EXPECT_EQ(errorCode(stranger.call("LOAD_ACCOUNT_FROM_FBUID", {{"oauth_token", stranger.token}})), 1007);

    // A guest links to the social user; the refreshed token is a working one.
    GameClient guest(server);
    guest.createGuest("Guest Paul");
    // Uses the token that just gave 1007: linking attaches that social user to the guest's
    // existing account, so uid and secret stay the same and only the fbuid is new.
    const auto linked = guest.call("LINK_ACCOUNT_WITH_FBUID", {{"oauth_token", stranger.token}});
    ASSERT_EQ(errorCode(linked), 0) << linked.dump();
    EXPECT_EQ(linked["uid"], guest.uid);
    EXPECT_EQ(linked["fbuid"], "10000000000000004");
    EXPECT_EQ(linked["s"], guest.secret);
    const std::string refreshed = guest.call("REFRESH_FACEBOOK_TOKEN")["access_token"];
    // Shown to work before it is revoked, so the 400 at the end can only come from the revocation.
    EXPECT_EQ(server.http()->Get(("/graph/me?access_token=" + refreshed).c_str())->status, 200);

    const auto revoke =
        server.http()->Delete(("/graph/v2.2/me/permissions?access_token=" + refreshed).c_str());
    ASSERT_TRUE(revoke);
    EXPECT_EQ(revoke->status, 200);
    EXPECT_EQ(server.http()->Get(("/graph/me?access_token=" + refreshed).c_str())->status, 400);
}

// Checks a profile picture by its header bytes, without decoding the image.
TEST(GraphApi, PicturesAreSizedPngs) {
    RunningServer server;
    const auto picture = server.http()->Get("/graph/10000000000000005/picture?width=100&height=100");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // A PNG's width and height end at byte 24, so a shorter body would make the reads below run
    // past its end.
    ASSERT_GT(picture->body.size(), 24u);
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    // Reads four bytes, most significant first: 00 00 00 64 gives 100. The cast to an unsigned
    // byte comes first because char may be signed, and a byte of 0x80 or more would otherwise
    // spread its sign over the higher bits.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<std::uint8_t>(picture->body[at]) << 24) |
               (static_cast<std::uint8_t>(picture->body[at + 1]) << 16) |
               (static_cast<std::uint8_t>(picture->body[at + 2]) << 8) |
               static_cast<std::uint8_t>(picture->body[at + 3]);
    };
    // The signature takes 8 bytes and the first chunk's length and type 4 each, so the width
    // starts at 16 and the height at 20.
    EXPECT_EQ(be32(16), 100u);
    EXPECT_EQ(be32(20), 100u);
}

}  // namespace
}  // namespace devserver::testing
