/*
 * Plays a new install through the builder's introduction: his button is pressed, a floor lands,
 * the player logs in as a guest and types a name, and the server's answer creates the account. The
 * helpers each cover one stretch and depend on the earlier ones: reachTheLogIn must run before
 * playAsGuestNamed, which leaves the CREATE_PLAYER request unanswered so that each test chooses
 * the reply. From there the tests cover the opened lobby, the placing of the builder's last line,
 * a restored account and a refused request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Lobby/BeginningAnimationSteps.h"
#include "Lobby/LobbyHeadsUp.h"
#include "Lobby/StarCounter.h"
#include "SlotMachine/BalanceManager.h"
#include "Tower/ConstructionMan.h"
#include "Tower/FloorDelivery.h"
#include "Tower/MapState.h"
#include "Tower/TowerFloor.h"
#include "common/QuillmoorEventDispatcher.h"
#include "dialogs/DialogLogIn.h"
#include "dialogs/DialogNameEntry.h"
#include "engine/controls/TextInput.h"
#include "engine/text/TextField.h"
#include "scene/states/LobbyFixture.h"

namespace {

// A new install in the lobby: the builder's introduction against the fake server, the player
// answering the log-in and name-entry dialogs.
class LobbyIntroductionTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // The base SetUp has just set 568, so this acts only for a subclass with another width. It
        // has to happen before boot, so that the lobby is laid out at the right size.
        if (stageWidth() != 568.0f) {
            setStageWidth(stageWidth());
        }
        addTowerPictures();
        // One size does for tests that don't measure the builder; the test that does adds
        // man_plans_unrolled again at its own size.
        for (const char* name : {"man_plans_rolled", "man_plans_unrolled", "man_holding", "man_thumbs_up",
                                 "man_megaphone", "man_dash", "man_sitting", "floor_hook", "floor_loop_back",
                                 "floor_loop_front", "star_large", "title", "tower_foreground"}) {
            addPicture(name, 60, 60);
        }
        // No storePlayer call comes first, so the game starts without an account, as the next line
        // confirms.
        boot();
        ASSERT_FALSE(UserInfo::getInstance().hasPlayerId());
        // An open ground floor without machines and a locked second floor.
        http.respondNext(lobbyReply({floor(1, false, {}), floor(2, true, {})}));
        advance(3.0);
    }
    virtual float stageWidth() const { return 568.0f; }
    // The builder with a button on show, wherever he stands.
    std::shared_ptr<ConstructionMan> speakingBuilder() const {
        // Children that aren't floors fail the cast and are skipped. The search is repeated for
        // each press because the builder moves between floors and his button comes and goes; null
        // means he has none to press now.
        for (const auto& child : lobby().towerMap()->buildingLayer()->children()) {
            const auto floor = std::dynamic_pointer_cast<TowerFloor>(child);
            if (floor && floor->constructionMan() && floor->constructionMan()->button()) {
                return floor->constructionMan();
            }
        }
        return nullptr;
    }
    void pressBuilder() {
        const auto builder = speakingBuilder();
        ASSERT_NE(builder, nullptr);
        press(builder->button());
    }
    // "Sure!", the ground floor's landing and "Next": the log-in is asked for.
    void reachTheLogIn() {
        pressBuilder();
        // Taken from the delivery's own timing, so the wait follows if the landing time changes;
        // the half second is margin.
        advance(FloorDelivery::timesFor(true, 2.0).landing + 0.5);
        pressBuilder();
        advance(0.1);
    }
    // "guest" in the log-in's confirmation, then the name typed and entered once the entry is open.
    void playAsGuestNamed(const std::string& name) {
        const auto logIn = std::dynamic_pointer_cast<DialogLogIn>(lobby().loginDialog());
        ASSERT_NE(logIn, nullptr);
        // False is the guest choice. With no guest account stored it leads on to the name entry,
        // which the 0.4 s lets open.
        logIn->confirmReturnChooseFacebook(false);
        advance(0.4);
        const auto entry = std::dynamic_pointer_cast<DialogNameEntry>(lobby().nameEntryDialog());
        ASSERT_NE(entry, nullptr) << "a guest without an account goes on to the name";
        entry->input()->insertText(name);
        entry->input()->pressEnter();
    }
    int requestsFor(std::string_view command) const {
        int count = 0;
        for (const auto& request : http.requests()) {
            // Adds 1 for each URL that contains the command anywhere, so a longer command that
            // includes this text is counted too.
            count += request.url.find(command) != std::string::npos;
        }
        return count;
    }
    // The uid given here, 88, is what the player id becomes once the reply is handled.
    static std::string account() {
        return signedBody({{"name", "Builder 1"}, {"uid", "88"}, {"fbuid", "0"}, {"s", "new-secret"}});
    }
};

TEST_F(LobbyIntroductionTest, ANewPlayerNamedInTheIntroductionGetsTheWholeHeadsUpWhenTheTowerOpens) {
    EXPECT_EQ(lobby().headsUp()->balanceManager()->parent(), nullptr) << "the star counter alone";
    reachTheLogIn();
    playAsGuestNamed("Builder 1");
    EXPECT_EQ(lobby().loginDialog(), nullptr);
    // The guest choice is stored at once, before the server has made any account.
    EXPECT_EQ(DataStore::readText(DataStore::FB_ACCESS_TOKEN_KEY), "GUEST");
    ASSERT_TRUE(http.respondTo("CREATE_PLAYER", account()));
    advance(0.1);
    EXPECT_EQ(UserInfo::getInstance().playerId(), std::optional<std::string>("88"));
    ASSERT_NE(speakingBuilder(), nullptr);
    EXPECT_EQ(speakingBuilder()->button()->text(), "Bring it!");
    advance(LobbyState::kNameEntryRemovalSeconds);
    EXPECT_EQ(lobby().nameEntryDialog(), nullptr);

    pressBuilder();
    advance(FloorDelivery::timesFor(true, 2.0).landing + 0.1);
    // The introduction counts as finished at the landing, but the tower takes no touches until the
    // unlock time has passed as well.
    EXPECT_EQ(BeginningAnimationSteps::currentStep, BeginningAnimationSteps::FINISHED);
    EXPECT_FALSE(lobby().takesTouches());
    advance(MapState::kUnlockAfterDeliverySeconds);
    ASSERT_TRUE(lobby().takesTouches());
    const LobbyHeadsUp& headsUp = *lobby().headsUp();
    EXPECT_NE(headsUp.balanceManager()->parent(), nullptr);
    EXPECT_NE(headsUp.tournamentResultsButton(), nullptr);
    EXPECT_NE(headsUp.facebookLoginButton(), nullptr) << "a guest is offered the social log-in";
    EXPECT_EQ(requestsFor("RELOAD_BALANCES"), 1) << "the new account's balance is the server's";
}

// On the narrowest stage (the smallest phone's and the 4:3 tablet's) and the widest.
class LastLineTest : public LobbyIntroductionTest, public testing::WithParamInterface<float> {
protected:
    // SetUp calls this through the virtual, so the parameter takes effect before the lobby is
    // booted.
    float stageWidth() const override { return GetParam(); }
};

// The builder's last line of the introduction stays on while the heads-up comes in: none of its
// buttons, nor the next floor's star, may cover it, and it stays on the screen.
TEST_P(LastLineTest, TheBuildersLastLineIsCoveredByNothingOfTheOpenedLobby) {
    addPicture("man_plans_unrolled", 84, 104);  // the packaged size
    reachTheLogIn();
    playAsGuestNamed("Builder 1");
    ASSERT_TRUE(http.respondTo("CREATE_PLAYER", account()));
    advance(LobbyState::kNameEntryRemovalSeconds);
    pressBuilder();
    // Landing, a small margin and the unlock delay in one step, ending where the heads-up is
    // complete and the builder is still speaking.
    advance(FloorDelivery::timesFor(true, 2.0).landing + 0.1 + MapState::kUnlockAfterDeliverySeconds);
    ASSERT_TRUE(lobby().takesTouches());

    const auto& floors = lobby().towerMap()->floors();
    ASSERT_GE(floors.size(), 2u);
    const auto& words = floors[1]->constructionMan()->words();
    ASSERT_NE(words, nullptr);
    // Bounds without a target space are on the stage, which lets the words be compared with the
    // screen edges and with objects under other parents.
    const engine::Rectangle line = words->getBounds(nullptr);
    EXPECT_GE(line.x, 0.0f);
    EXPECT_GE(line.y, 0.0f);
    EXPECT_LE(line.right(), stageWidth());
    const LobbyHeadsUp& headsUp = *lobby().headsUp();
    const auto& top = lobby().towerMap()->constructionFloor();
    // The names serve the failure messages. The raw pointers are used at once, with no time
    // advanced in between, while the lobby still holds the objects.
    const std::pair<const char*, const engine::DisplayObject*> covers[] = {
        {"the social log-in", headsUp.facebookLoginButton().get()},
        {"the star counter", headsUp.starCounter().get()},
        {"the Wins button", headsUp.tournamentResultsButton().get()},
        {"the next floor's star", top->starLayer().get()},
        {"the next floor's label", top->starLabel().get()}};
    for (const auto& [name, cover] : covers) {
        ASSERT_NE(cover, nullptr) << name;
        EXPECT_TRUE(line.intersection(cover->getBounds(nullptr)).isEmpty()) << "covered by " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(StageWidths, LastLineTest, testing::Values(480.0f, 568.0f));

TEST_F(LobbyIntroductionTest, ALogInThatRestoresAnAccountEndsTheIntroductionWithAFreshLobby) {
    reachTheLogIn();
    playAsGuestNamed("Builder 1");
    // CREATE_PLAYER has not been answered, so the name entry is still open when the second log-in
    // request arrives.
    ASSERT_NE(lobby().nameEntryDialog(), nullptr);
    // A second request while the name is asked for: the log-in again, and a guest account stored
    // on this device is found.
    DataStore::write(std::string("55"), DataStore::PLAYER_GUEST_ID);
    // Both id and secret must be stored before the guest choice below; the first guest choice
    // found neither and so asked for a name.
    DataStore::write(std::string("guest-secret"), DataStore::PLAYER_GUEST_SECRET);
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::SHOW_LOGIN_DIALOG);
    advance(0.1);
    const auto logIn = std::dynamic_pointer_cast<DialogLogIn>(lobby().loginDialog());
    ASSERT_NE(logIn, nullptr);
    logIn->confirmReturnChooseFacebook(false);
    advance(0.1);
    EXPECT_EQ(BeginningAnimationSteps::currentStep, BeginningAnimationSteps::FINISHED);
    // A plain LOAD_LOBBY without NEW_PLAYER as the last request shows the lobby is loaded for the
    // restored account, not for a newcomer.
    EXPECT_NE(http.last().url.find("LOAD_LOBBY"), std::string::npos);
    EXPECT_EQ(http.last().url.find("NEW_PLAYER"), std::string::npos) << "the lobby reloads for the account";
}

TEST_F(LobbyIntroductionTest, ARefusedTokenDuringTheNameEntryGoesBackToTheLogInAndKeepsTheName) {
    reachTheLogIn();
    playAsGuestNamed("Tessa");
    // The refusal is a signed body like a success; the error fields alone set it apart.
    ASSERT_TRUE(
        http.respondTo("CREATE_PLAYER", signedBody({{"error", 1}, {"code", 1009}, {"message", "no"}})));
    advance(0.1);
    EXPECT_EQ(DataStore::readText(DataStore::TEMP_PLAYER_NAME), "Tessa");
    // The log-in comes back in place of the name entry; a guest again is asked for the name anew.
    EXPECT_EQ(lobby().nameEntryDialog(), nullptr);
    // The helper itself asserts that a log-in dialog is up and that a name entry follows, so it
    // passes only if the refusal brought the log-in back.
    playAsGuestNamed("Tessa");
    // One request was refused and one comes from the repeated entry.
    EXPECT_EQ(requestsFor("CREATE_PLAYER"), 2);
    EXPECT_EQ(http.last().field("name"), "Tessa");
}

}  // namespace
