/*
 * Scene tests that drive the friend picker from opening to close with a scripted game server and
 * social network. Friends held in UserInfo, or loaded from the graph when none are held, are
 * filtered by the server's exclude list, sorted and shown as rows; chosen rows then go out as app
 * request dialogs. A test first puts friends in place, then opens the picker, then answers the
 * exclude request, because the list appears only after that answer. The request log and the social
 * fake keep growing through a test, so later checks compare with an earlier count or expect the
 * running total.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Friend.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogInviteFriends.h"
#include "engine/controls/Button.h"
#include "engine/controls/List.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/text/DeviceTextField.h"
#include "engine/text/TextField.h"
#include "social/FacebookHelper.h"
#include "social/FriendInviteRenderer.h"
#include "social/FriendPickerHint.h"
#include "support/GameTest.h"
#include "widgets/ActivityIndicator.h"

namespace {

using Kind = engine::SocialEventKind;

// The picker straight on the stage, the game server and the social network scripted.
struct DialogInviteFriendsTest : GameTest {
    // Textures are registered by name and size before a picker is built. The social fake starts as
    // a logged-in player with a token, so the tests begin at the friend load and not at a log-in.
    DialogInviteFriendsTest() {
        for (const char* name : {"dialog_bg_huge", "dialog_bg_square"}) {
            addPicture(name, 460, 320);
        }
        addPicture("button_close", 36, 36);
        addPicture("button_blank_wide", 160, 36);
        addPicture("entry_bg", 91, 28);
        addPicture("checkbox_box", 24, 24);
        addPicture("checkbox_check", 24, 24);
        addPicture("icon_hand_scroll", 56, 56);
        social->authenticated = true;
        social->accessToken = "social-token";
    }

    // Ids count up from 100 in the order of the names: {"Ada", "Bo"} gives Ada 100 and Bo 101.
    // Tests rely on this when they exclude "100" or expect it among the recipients.
    static std::vector<Friend> friends(const std::vector<std::string>& firstNames) {
        std::vector<Friend> made;
        for (std::size_t i = 0; i < firstNames.size(); ++i) {
            made.emplace_back(std::to_string(100 + i), firstNames[i], "Lee");
        }
        return made;
    }
    // Replaces the held friends. An empty vector leaves none, which sends the next picker to the
    // graph first.
    void hold(std::vector<Friend> held) { UserInfo::getInstance().setFacebookFriends(std::move(held)); }

    // Leaves the exclude request unanswered, so a test can look at the loading state or script a
    // failure. It also overwrites the member, so a test that opens a second picker must first
    // destroy and remove the one before it, unless that one has closed.
    void open() {
        dialog = DialogInviteFriends::create();
        stage->addChild(dialog);
        advance(0.4);  // slid in: the load has started
    }
    // Counts over the whole test and not per picker. Tests that open several pickers remember the
    // count first and check the difference.
    std::size_t excludeRequests() const {
        return static_cast<std::size_t>(std::ranges::count_if(http.requests(), [](const auto& request) {
            return request.field("command") == "LOAD_FB_REQUEST_EXCLUDE_IDS";
        }));
    }
    // The request must already be pending, otherwise the assertion fails. ASSERT leaves only this
    // helper, so the calling test runs on after a failure here. The advance by zero lets the reply
    // reach the dialog without moving fades or slides.
    void answerExcluded(const nlohmann::json& ids) {
        ASSERT_TRUE(http.respondTo("LOAD_FB_REQUEST_EXCLUDE_IDS", signedReply({{"exclude_ids", ids}})));
        advance(0);
    }
    // The friends have to be held before the picker opens, since the load looks for them as soon
    // as the slide-in ends. With the default empty array nobody is excluded.
    void openWith(const std::vector<std::string>& firstNames,
                  const nlohmann::json& excluded = nlohmann::json::array()) {
        hold(friends(firstNames));
        open();
        answerExcluded(excluded);
    }

    // Reads the list's data and not its rows, so names scrolled out of view count too. The cast
    // throws if an item is anything but a Friend.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> names;
        for (const auto& item : dialog->list()->items()) {
            names.push_back(std::any_cast<Friend>(item).firstName);
        }
        return names;
    }
    // Gives null when the renderer at that index is missing or of another type, while most callers
    // dereference the result at once.
    std::shared_ptr<FriendInviteRenderer> row(int index) const {
        return std::dynamic_pointer_cast<FriendInviteRenderer>(dialog->list()->rendererAt(index));
    }
    // Measured in stage coordinates, because taps and drags are given in them.
    engine::Point middleOf(const engine::DisplayObject& object) const {
        const auto bounds = object.getBounds(stage.get());
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    void press(const engine::DisplayObject& object) {
        const auto at = middleOf(object);
        tap(at.x, at.y);
    }
    // While the hint is up it takes the touch meant for a row, so tests that press rows call this
    // first. With no hint left it does nothing.
    void dismissHint() {
        if (const auto hint = dialog->hint()) {
            press(*hint);
        }
    }

    // The recipients of every request dialog opened so far, in order.
    std::vector<std::vector<std::string>> requestDialogs() const {
        std::vector<std::vector<std::string>> dialogs;
        for (const auto& shown : social->appRequestDialogs) {
            std::vector<std::string> ids;
            std::stringstream to(shown.to);
            // Splits the comma-separated recipients: "100,102" becomes two ids, and an empty text
            // gives an empty list and not one empty id.
            for (std::string id; std::getline(to, id, ',');) {
                ids.push_back(id);
            }
            dialogs.push_back(ids);
        }
        return dialogs;
    }
    // Recognises a friend load by the end of its URL, so exclude requests to the game server are
    // not counted.
    std::size_t graphLoads() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            http.requests(), [](const auto& request) { return request.url.ends_with("/graph/v2.2/"); }));
    }
    // Builds a batch reply with two answers: the first carries the given people, the second an
    // empty list. Each body is JSON packed as text inside the outer JSON, which is why the inner
    // objects are dumped before the array is.
    static std::string friendsBatch(const std::vector<std::pair<std::string, std::string>>& people) {
        nlohmann::json data = nlohmann::json::array();
        for (const auto& [id, first] : people) {
            data.push_back({{"id", id}, {"first_name", first}, {"last_name", "Lee"}});
        }
        const std::string none = nlohmann::json{{"data", nlohmann::json::array()}}.dump();
        return nlohmann::json::array({{{"code", 200}, {"body", nlohmann::json{{"data", data}}.dump()}},
                                      {{"code", 200}, {"body", none}}})
            .dump();
    }

    // The picker opened last; the helpers above read it and so need an opened one.
    std::shared_ptr<DialogInviteFriends> dialog;
};

TEST_F(DialogInviteFriendsTest, HeldFriendsSkipTheGraphLoadLoseTheExcludedAndComeInNameOrder) {
    // Seven friends are held, and ids 5 and 6 are excluded. Of the two with id 6 only Big goes and
    // Twin stays, which leaves five. The order is by character code, so capitals come first and
    // "anna" ends up after "Zoe".
    hold({Friend("7", "Zoe"), Friend("8", "anna"), Friend("9", "Anna", "One"), Friend("5", "Excluded"),
          Friend("10", "Anna", "Two"), Friend("6", "Big"), Friend("6", "Twin")});
    dialog = DialogInviteFriends::create();
    stage->addChild(dialog);
    // A tenth of a second is still inside the slide-in; the next 0.3 brings the total to the 0.4
    // that open() uses.
    advance(0.1);
    EXPECT_EQ(excludeRequests(), 0u) << "the load waits for the opening to end";
    advance(0.3);
    ASSERT_EQ(excludeRequests(), 1u);
    EXPECT_NE(dialog->spinner(), nullptr);
    // Ids as text or as numbers, one matching nobody; a repeated id takes only the first friend.
    answerExcluded({"5", 6, "404"});

    EXPECT_EQ(dialog->spinner(), nullptr);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Anna", "Anna", "Twin", "Zoe", "anna"}));
    EXPECT_TRUE(UserInfo::getInstance().facebookFriends().empty())
        << "the picker holds the sorted friends alone";
    EXPECT_TRUE(http.requests().size() == 1) << "nothing but the one server request";
    EXPECT_EQ(dialog->message()->text(), DialogInviteFriends::kListText);
    EXPECT_NE(dialog->hint(), nullptr);
}

TEST_F(DialogInviteFriendsTest, EqualFirstNamesComeInTheShufflesOrder) {
    std::set<std::string> firstAnnas;
    // The two draws lie near the ends of the random range and must shuffle the pair differently.
    // Both friends are named Anna Lee and differ only in the ids 100 and 101, so a set of two ids
    // shows that each came first once.
    for (double draw : {0.0, 0.99}) {
        setRandomDraws({draw});
        openWith({"Anna", "Anna"});
        firstAnnas.insert(std::any_cast<Friend>(dialog->list()->items().front()).facebookUserId);
        // The picker is taken down within the loop, so the next round opens on a stage without it.
        dialog->destroy();
        stage->removeChild(dialog);
    }
    EXPECT_EQ(firstAnnas.size(), 2u);
}

TEST_F(DialogInviteFriendsTest, EachLoadEndsInOneOutcome) {
    // Each row sets up one way for a load to end and names the text, the button and the number of
    // permission refreshes that must follow. In all four the spinner is gone and no list is built.
    const struct {
        const char* name;
        bool holdsFriends;
        bool permission;
        bool serverFails;
        const char* text;
        bool loadButton;
        int refreshes;
    } cases[] = {
        {"every friend excluded, permission granted", true, true, false, DialogInviteFriends::kNoFriendsText,
         false, 1},
        {"every friend excluded, no permission", true, false, false, DialogInviteFriends::kPermissionText,
         true, 0},
        {"the server's list fails", true, true, true, DialogInviteFriends::kLoadErrorText, false, 0},
        {"the friend list fails", false, true, false, DialogInviteFriends::kLoadErrorText, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The social fake lives through the whole loop, so the grant and the refresh counter are
        // set anew for each row.
        social->granted.clear();
        if (c.permission) {
            social->granted.insert("user_friends");
        }
        social->permissionRefreshes = 0;
        hold(c.holdsFriends ? friends({"Ada", "Bo"}) : std::vector<Friend>{});
        const std::size_t asked = excludeRequests();
        open();
        if (!c.holdsFriends) {
            EXPECT_EQ(excludeRequests(), asked) << "the server is asked once the friends are known";
            // The event stands in for a failed graph load. Until it comes the server has not been
            // asked, as there are no friends to filter yet.
            QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::FACEBOOK_FRIENDS_LOAD_ERROR);
        } else if (c.serverFails) {
            // An error reply is sent plain here, while a good one goes through signedReply.
            http.respondTo("LOAD_FB_REQUEST_EXCLUDE_IDS",
                           nlohmann::json{{"error", 1}, {"code", 1000}, {"message", "no"}}.dump());
            advance(0);
        } else {
            // 100 and 101 are Ada and Bo, so nobody is left. The permission then decides: when it
            // is granted the text says there are no friends, otherwise the prompt with its button
            // appears.
            answerExcluded({"100", "101"});
        }
        EXPECT_EQ(dialog->spinner(), nullptr);
        EXPECT_EQ(dialog->list(), nullptr);
        ASSERT_NE(dialog->message(), nullptr);
        EXPECT_EQ(dialog->message()->text(), c.text);
        EXPECT_EQ(dialog->loadFriendsButton() != nullptr, c.loadButton);
        EXPECT_EQ(social->permissionRefreshes, c.refreshes);
        dialog->destroy();
        stage->removeChild(dialog);
    }
}

// Follows the prompt through one permission request. The picker has to tell its own request from
// other social events, so two unrelated events come first and must not start a reload.
TEST_F(DialogInviteFriendsTest, ThePromptReloadsOnlyWhenItsOwnPermissionRequestEnds) {
    hold(friends({"Ada"}));
    open();
    // Ada is the only friend held, and excluding her leaves the list empty, which brings up the
    // prompt.
    answerExcluded({"100"});
    ASSERT_NE(dialog->loadFriendsButton(), nullptr);
    // News of permissions before anyone asked here changes nothing.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::FACEBOOK_USER_FRIENDS_PERMISSION_ADDED);
    EXPECT_NE(dialog->loadFriendsButton(), nullptr);

    press(*dialog->loadFriendsButton());
    EXPECT_EQ(social->permissionRequests, std::vector<std::string>{"user_friends"});
    EXPECT_EQ(dialog->loadFriendsButton(), nullptr);
    EXPECT_NE(dialog->spinner(), nullptr);
    // Another dialog of the network ends first: the permission request still waits.
    hold(friends({"Ada", "Bea"}));
    // Bea was just added to the held friends, but the picker must not look at them yet: the
    // exclude count stays at one.
    social->emit(Kind::DialogFinished);
    advance(0);
    EXPECT_EQ(excludeRequests(), 1u);
    EXPECT_NE(dialog->spinner(), nullptr);

    // Refused: the reload finds nobody new and asks again.
    social->emit(Kind::ReadPermissionRequestFailed);
    // A refusal ends the request just as a grant would, so the reload runs and asks the server a
    // second time.
    advance(0);
    ASSERT_EQ(excludeRequests(), 2u);
    // With both Ada and Bea excluded the outcome is again an empty list, so the prompt returns.
    answerExcluded({"100", "101"});
    EXPECT_NE(dialog->loadFriendsButton(), nullptr);
    EXPECT_EQ(dialog->message()->text(), DialogInviteFriends::kPermissionText);
}

// A press toggles its row. Row 1 goes on, row 0 goes on, row 1 goes off: one is still chosen, so
// the button stays enabled. Only when row 0 goes off as well is it disabled.
TEST_F(DialogInviteFriendsTest, SendInvitesIsEnabledOnlyWhileARowIsChosen) {
    openWith({"Ada", "Bea", "Cy"});
    dismissHint();
    EXPECT_FALSE(dialog->sendButton()->enabled());
    press(*row(1));
    EXPECT_TRUE(dialog->sendButton()->enabled());
    press(*row(0));
    press(*row(1));
    EXPECT_TRUE(dialog->sendButton()->enabled());
    press(*row(0));
    EXPECT_FALSE(dialog->sendButton()->enabled());
    EXPECT_TRUE(dialog->list()->selectedIndices().empty());
}

TEST_F(DialogInviteFriendsTest, ATouchThatDoesNotEndWhereItBeganChoosesNobody) {
    openWith({"Ada", "Bea", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ida", "Jo"});
    dismissHint();
    const auto first = middleOf(*row(0));
    const auto second = middleOf(*row(1));
    // The right edge in stage coordinates; the sideways drag ends 30 beyond it and so surely
    // outside the list.
    const auto listRight = dialog->list()->getBounds(stage.get()).right();
    drag(first.x, first.y, second.x, second.y + 20);  // a scroll that ends on the next row
    drag(first.x, first.y, listRight + 30, first.y);  // off the list, sideways
    // A second passes before the check, so a choice made late, after the drag has ended, would be
    // caught too.
    advance(1);
    EXPECT_TRUE(dialog->list()->selectedIndices().empty());
    EXPECT_FALSE(dialog->sendButton()->enabled());
}

TEST_F(DialogInviteFriendsTest, SendingHandsTheChosenIdsOverInRandomOrderAndCloses) {
    openWith({"Ada", "Bea", "Cy", "Di"});
    dismissHint();
    press(*row(0));
    press(*row(2));
    press(*row(3));
    // Row indices follow the sorted list, so the ids are read from the list's items and not from
    // the order in which the friends were made.
    const auto ids = [this](int index) {
        return std::any_cast<Friend>(dialog->list()->items()[static_cast<std::size_t>(index)]).facebookUserId;
    };
    // Collected before the send button is pressed, because sending closes the dialog.
    std::vector<std::string> chosen{ids(0), ids(2), ids(3)};
    press(*dialog->sendButton());
    ASSERT_EQ(requestDialogs().size(), 1u);
    EXPECT_EQ(social->appRequestDialogs.front().data, R"({"type":301})");
    auto sent = requestDialogs().front();
    // The picker hands the ids over in random order, so both sides are sorted and compared as sets
    // of the same three ids.
    std::ranges::sort(sent);
    std::ranges::sort(chosen);
    EXPECT_EQ(sent, chosen);
    EXPECT_TRUE(dialog->isClosing());
    // Closing begins with the press, but the dialog counts as finished only after it has slid out.
    advance(0.4);
    EXPECT_TRUE(dialog->isFinished());
}

// One friend is the smallest case: the only id goes out alone, without a comma. The hint is still
// up here and does not keep the button from being pressed.
TEST_F(DialogInviteFriendsTest, SelectAllAndSendOnOneFriendSendsThatOne) {
    openWith({"Ada"});
    press(*dialog->selectAllButton());
    EXPECT_EQ(requestDialogs(), std::vector<std::vector<std::string>>{{"100"}});
    EXPECT_TRUE(dialog->isClosing());
}

TEST_F(DialogInviteFriendsTest, HundredAndTwentyChosenGoOutInDialogsOfFiftyFiftyAndTwenty) {
    // All share one name but have the ids 100 to 219, so people are told apart by id alone.
    openWith(std::vector<std::string>(120, "Pat"));
    press(*dialog->selectAllButton());
    // A request dialog opens only when the one before it has finished. Two finishes therefore give
    // three dialogs, the third still open.
    social->finishAppRequest("900");
    social->finishAppRequest("901");
    const auto dialogs = requestDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    std::set<std::string> everyone;
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        EXPECT_EQ(dialogs[i].size(), i < 2 ? 50u : 20u);
        everyone.insert(dialogs[i].begin(), dialogs[i].end());
    }
    // The sizes add up to 120, and 120 different ids among them prove that nobody was left out or
    // asked twice.
    EXPECT_EQ(everyone.size(), 120u);
}

TEST_F(DialogInviteFriendsTest, WithoutHeldFriendsTheGraphLoadsThemAndALoadEndingAfterTheCloseIsKept) {
    open();
    ASSERT_EQ(graphLoads(), 1u);
    EXPECT_EQ(excludeRequests(), 0u);
    // Teo arrives before Ines, so the expected order below also shows that loaded friends are
    // sorted like held ones.
    http.respondTo("/graph/v2.2/", friendsBatch({{"201", "Teo"}, {"202", "Ines"}}));
    advance(0);
    answerExcluded(nlohmann::json::array());
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Ines", "Teo"}));

    // Closed while the network still loads: the friends arrive all the same and the next picker
    // goes straight to the server.
    dialog->destroy();
    stage->removeChild(dialog);
    open();
    // The first picker took the friends out of UserInfo, so the second finds none held and has to
    // load again.
    ASSERT_EQ(graphLoads(), 2u);
    press(*dialog->closeButton());
    advance(0.4);
    // The answer comes after the picker has slid out, yet Kira must still end up in UserInfo.
    http.respondTo("/graph/v2.2/", friendsBatch({{"203", "Kira"}}));
    advance(0);
    EXPECT_EQ(UserInfo::getInstance().facebookFriends().size(), 1u);
    const std::size_t asked = excludeRequests();
    open();
    // The third picker finds Kira held: the graph count stays at two and only the exclude request
    // is added.
    EXPECT_EQ(graphLoads(), 2u);
    EXPECT_EQ(excludeRequests(), asked + 1);
}

TEST_F(DialogInviteFriendsTest, TheHintFadesAfterAMomentOrGoesAtATouch) {
    openWith({"Ada", "Bea"});
    auto hint = dialog->hint();
    ASSERT_NE(hint, nullptr);
    // Stops 0.05 short of the delay, where the hint is still opaque. The next step makes up the
    // 0.05 and adds half the fade, which lands in the middle of it.
    advance(FriendPickerHint::kFadeDelaySeconds - 0.05);
    EXPECT_FLOAT_EQ(hint->alpha(), 1.0f);
    advance(0.05 + FriendPickerHint::kFadeSeconds / 2);
    EXPECT_GT(hint->alpha(), 0.0f);
    EXPECT_LT(hint->alpha(), 1.0f);
    // The test gives up its own reference, so it cannot be what keeps the hint alive for the check
    // below.
    hint.reset();
    // The other half of the fade, with 0.02 to spare for rounding.
    advance(FriendPickerHint::kFadeSeconds / 2 + 0.02);
    EXPECT_EQ(dialog->hint(), nullptr);

    dialog->destroy();
    stage->removeChild(dialog);
    openWith({"Ada", "Bea"});
    advance(0.5);
    ASSERT_NE(dialog->hint(), nullptr);
    dismissHint();
    EXPECT_EQ(dialog->hint(), nullptr);
    EXPECT_TRUE(dialog->list()->selectedIndices().empty()) << "the touch went to the hint, not a row";
}

TEST_F(DialogInviteFriendsTest, AnExcludeReplyAfterTheCloseChangesNothing) {
    hold(friends({"Ada", "Bea"}));
    open();
    // The close is pressed while the exclude request is still waiting, so the reply reaches a
    // picker that is already closing.
    press(*dialog->closeButton());
    answerExcluded({"100"});
    EXPECT_EQ(dialog->list(), nullptr);
    // Had the reply been used, Ada would have been dropped and the friends taken out of UserInfo.
    // Both must still be there.
    EXPECT_EQ(UserInfo::getInstance().facebookFriends().size(), 2u) << "the next picker still has them";
    advance(0.4);
    EXPECT_TRUE(dialog->isFinished());
    // Nor does later friend news reach the closed picker.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::FACEBOOK_FRIENDS_LOADED);
    EXPECT_EQ(excludeRequests(), 1u);
}

// One very long name and one short one are checked, since the long one could push its neighbours
// out of the row. Only the left and right edges matter here; the height is not tested.
TEST_F(DialogInviteFriendsTest, RowsKeepTheNameAndCheckBoxInsideTheVisibleList) {
    openWith({"Maximiliana-Theodora", "Bea"});
    const auto& scroller = *dialog->list()->scroller();
    // Starts at zero because the bounds below are measured in the scroller's own coordinates.
    const auto view = engine::Rectangle{0, 0, scroller.viewWidth(), scroller.viewHeight()};
    for (int index = 0; index < 2; ++index) {
        const auto shown = row(index);
        ASSERT_NE(shown, nullptr);
        const std::vector<std::shared_ptr<engine::DisplayObject>> parts{shown->checkboxBox(),
                                                                        shown->nameField()};
        for (const auto& part : parts) {
            const auto bounds = part->getBounds(&scroller);
            EXPECT_GE(bounds.x, view.x);
            EXPECT_LE(bounds.right(), view.right());
        }
    }
}

}  // namespace
