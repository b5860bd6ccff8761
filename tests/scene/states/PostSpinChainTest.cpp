// What follows a spin on the open machine, on the manual clock: which step the spin's reply leads
// to and when the machine is ready again, the minigame's hand-over and return, auto spin going on
// after what only holds it and stopping where something cancels it, and a machine left while
// steps are still on their way.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>

#include "Game.h"
#include "SlotMachine/BalanceManager.h"
#include "SlotMachine/BalanceManagerDelegate.h"
#include "SlotMachine/MinigameHandOff.h"
#include "SlotMachine/PlayPowerups.h"
#include "SlotMachine/PostSpinChain.h"
#include "SlotMachine/SpinButton.h"
#include "SlotMachine/SpinRoad.h"
#include "UserInfo.h"
#include "common/QuillmoorEvent.h"
#include "engine/controls/Button.h"
#include "engine/events/Event.h"
#include "minigames/DialogMinigameEnded.h"
#include "minigames/Minigame.h"
#include "minigames/chestGame/ChestGame.h"
#include "minigames/chestGame/ChestGameTreasureChest.h"
#include "quests/DialogQuests.h"
#include "scene/quests/QuestsTest.h"
#include "scene/states/PlayFixture.h"

namespace {

using nlohmann::json;

// One step of the manual clock, also used as the unit for tolerances and to step just past the end
// of a movement.
constexpr double kFrame = 1.0 / 60.0;

// The first of that kind anywhere under `parent`.
template <class T>
std::shared_ptr<T> findUnder(const engine::DisplayObjectContainer& parent) {
    // Searches depth first, testing a child before going into it, so an outer match wins over one
    // nested inside it. The parent itself is not tested, and null comes back when nothing below it
    // matches.
    for (int i = 0; i < parent.numChildren(); ++i) {
        const auto child = parent.childAt(i);
        if (auto found = std::dynamic_pointer_cast<T>(child)) {
            return found;
        }
        if (const auto container = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child)) {
            if (auto found = findUnder<T>(*container)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The offer is laid over a losing spin. All three options are 300 credits, so the chest picked
// makes no difference, and the tests can answer with 4775 + 300 = 5075.
json chestOffer(int type = 1) {
    return {{"minigame",
             {{"id", 41},
              {"type", type},
              {"multiplier", 1},
              {"options", json::array({{{"type", "CREDITS"}, {"amount", 300}},
                                       {{"type", "CREDITS"}, {"amount", 300}},
                                       {{"type", "CREDITS"}, {"amount", 300}}})}}}};
}

// A win of 150 that crosses the machine's credit target of 100.
json creditStar() {
    // The overlay leaves the balance at spinReply's 4775. It needs a machine whose reply had
    // objectives too, so that the credits won go from 0 past the target.
    return {{"winnings", 150}, {"objectives", {{"credits_won", 150}, {"credit_target", 100}}}};
}

// Shared ground for the tests of the chain: pictures for the dialogs a spin can lead to, a record
// of the events raised, and short ways to read the chain's state.
class PostSpinChainTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        for (const auto& picture : QuestsTest::kPictures) {
            addPicture(picture.name, picture.width, picture.height);
        }
        for (const auto& [name, width, height] :
             {std::tuple{"chest", 100.0f, 90.0f}, std::tuple{"chest_top", 100.0f, 40.0f},
              std::tuple{"chest_bottom", 100.0f, 55.0f}}) {
            addPicture(name, width, height);
        }
        // The record runs from here to the end of the test without being cleared, so counts either
        // start from zero or are compared with an earlier count.
        events.listen({QuillmoorEvent::AUTOSPIN_CANCEL, QuillmoorEvent::SHAKE_MACHINE});
    }

    static json machineWithObjectives() {
        json reply = machineReply();
        reply["objectives"] = {{"credits_won", 0}, {"credit_target", 100}, {"win_only_target", 5}};
        return reply;
    }

    // This and the helpers below go through play(), which is null once the game is in another
    // state, so they may be called only while the machine is open.
    bool canSpin() const { return play()->canSpinMachine(); }
    // The reference points into the open screen. It is fetched anew for each check and must not be
    // kept beyond a change of state.
    const MinigameHandOff& handOff() const { return play()->screen()->postSpinChain()->handOff(); }
    std::shared_ptr<DialogQuests> objectivesDialog() const { return findUnder<DialogQuests>(*play()); }
    bool autoSpinOn() const { return play()->screen()->spinButton()->autoSpinEnabled(); }
    int cancels() const {
        return static_cast<int>(std::ranges::count(events.types(), QuillmoorEvent::AUTOSPIN_CANCEL));
    }

    void closeObjectives() {
        // The close button's event is raised directly, so no tap has to find the dialog at its
        // place on the stage. A failed assertion returns from this helper only; the calling test
        // goes on.
        const auto dialog = objectivesDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->closeButton()->dispatchEventWith(engine::Event::TRIGGERED, true);
    }

    // Plays the offered chest game to its end: the first chest, the server's yes, the results'
    // Close and their slide.
    void playChestGame(std::int64_t balance) {
        // The local name hides the fixture's game root for the rest of this method. The cast also
        // checks that the offer produced a chest game and no other kind.
        const auto game = std::dynamic_pointer_cast<ChestGame>(handOff().minigame());
        ASSERT_NE(game, nullptr);
        game->chestClicked(*game->chests().front());
        // The result is sent some time after the click, so the request is looked for only after
        // this second.
        advance(1.0);
        ASSERT_NE(http.last().url.find("SUBMIT_MINIGAME_RESULTS"), std::string::npos);
        http.respondNext(
            signedReply({{"success", true}, {"credit_balance", balance}, {"multipliers", json::array()}}));
        advance(0.5);
        const auto results = findUnder<DialogMinigameEnded>(*game);
        ASSERT_NE(results, nullptr);
        results->closeButton()->dispatchEventWith(engine::Event::TRIGGERED, true);
        // On return the game has reported its end but still covers the machine; callers must
        // advance another half second before the machine is back.
        advance(0.4);  // the results slide away; the game reports its end
    }
};

// One row of the table below. The rows are filled by position, so a new field or a change of order
// here means changing each of them.
struct ChainCase {
    const char* what;
    json spin;            // laid over a losing spin
    double readyAt;       // seconds after the reels stop; negative: not within the case's 5 s
    double objectivesAt;  // the objectives dialog opens; negative: none
    bool minigame;        // the "MINIGAME!" banner drops at the stop
};

class PostSpinChainOrder : public PostSpinChainTest, public ::testing::WithParamInterface<ChainCase> {};

// Plays one spin and then watches it for five seconds, noting the first frame on which the machine
// is ready and the first on which the objectives dialog is there. Nobody closes the dialog, so a
// case that opens it stays held to the end.
TEST_P(PostSpinChainOrder, TheSpinsReplyDecidesTheNextStepAndWhenTheMachineIsReady) {
    const ChainCase& c = GetParam();
    layOutMachine(machineWithObjectives());
    tapSpinButton();
    answerSpinAndStop(c.spin);
    const bool bannerAtStop = handOff().banner() != nullptr;
    std::optional<double> readyAt;
    std::optional<double> dialogAt;
    // The state is read before the clock moves, so something true at the stop itself is noted as
    // 0.0, as the lost spin needs. Later changes are seen on the first frame after they happen,
    // which is why the times are compared with one and a half frames of slack.
    for (double t = 0; t <= 5.0; t += kFrame) {
        if (!readyAt && canSpin()) {
            readyAt = t;
        }
        if (!dialogAt && objectivesDialog()) {
            dialogAt = t;
        }
        advance(kFrame);
    }
    EXPECT_EQ(bannerAtStop, c.minigame) << c.what;
    // A negative time turns the check round: the event must not have been seen at all during the
    // five seconds.
    if (c.readyAt < 0) {
        EXPECT_FALSE(readyAt.has_value()) << c.what << ": the machine stays held";
    } else {
        ASSERT_TRUE(readyAt.has_value()) << c.what;
        EXPECT_NEAR(*readyAt, c.readyAt, 1.5 * kFrame) << c.what;
    }
    if (c.objectivesAt < 0) {
        EXPECT_FALSE(dialogAt.has_value()) << c.what;
    } else {
        ASSERT_TRUE(dialogAt.has_value()) << c.what;
        EXPECT_NEAR(*dialogAt, c.objectivesAt, 1.5 * kFrame) << c.what;
    }
}

// A lost spin frees the machine at once and a win after 0.6 s. A star or a piece leads to the
// dialog, at 2.6 and 2.2 s, and a minigame keeps the machine for the whole watch. Type 7 is
// expected to behave just like type 1.
INSTANTIATE_TEST_SUITE_P(Replies, PostSpinChainOrder,
                         ::testing::Values(ChainCase{"a lost spin", json::object(), 0.0, -1, false},
                                           ChainCase{"a win", {{"winnings", 150}}, 0.6, -1, false},
                                           ChainCase{"a new star", creditStar(), -1, 2.6, false},
                                           ChainCase{"a collection piece",
                                                     {{"objectives",
                                                       {{"won_win_only", true}, {"win_only_quantity", 1}}}},
                                                     -1,
                                                     2.2,
                                                     false},
                                           ChainCase{"a minigame", chestOffer(), -1, -1, true},
                                           ChainCase{"an offer of type 7", chestOffer(7), -1, -1, true}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique, so the description is
                             // stripped: "an offer of type 7" becomes "anofferoftype7".
                             std::string name;
                             for (const char* letter = info.param.what; *letter != 0; ++letter) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 if (std::isalnum(static_cast<unsigned char>(*letter))) {
                                     name += *letter;
                                 }
                             }
                             return name;
                         });

}  // namespace

namespace {

// Follows one offer along a single timeline from the stop: the banner lands at 0.2 s, the layers
// slide from 3.2 to 3.7 s, and the banner goes at 6.2 s. The advances add up, so changing one of
// them shifts all the later checks.
TEST_F(PostSpinChainTest, AMinigameTakesTheMachineOverAndHandsItBackReadyWithItsPrizeShown) {
    layOutMachine();
    tapSpinButton();
    answerSpinAndStop(chestOffer());
    const auto& machineLayer = play()->screen()->machineLayer();
    const auto banner = handOff().banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->parent(), machineLayer.get());
    EXPECT_EQ(machineLayer->getChildIndex(banner.get()), machineLayer->numChildren() - 1) << "on top";
    EXPECT_FLOAT_EQ(banner->scaleX(), 3.0f);
    EXPECT_FALSE(canSpin());
    const auto chest = std::dynamic_pointer_cast<ChestGame>(handOff().minigame());
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->machineId, 7) << "the results are sent for this machine";
    EXPECT_FLOAT_EQ(handOff().gameLayer()->y(), -320.0f) << "waiting above the screen";

    advance(0.2 + kFrame);
    // The banner comes to rest at 480 / 2 - 108 = 132 across and at half the height, shrunk from
    // three times its size to its own. The sound and the shake belong to this landing and must
    // come once.
    EXPECT_FLOAT_EQ(banner->x(), 480.0f / 2 - 108);
    EXPECT_FLOAT_EQ(banner->y(), 320.0f / 2);
    EXPECT_FLOAT_EQ(banner->scaleX(), 1.0f);
    EXPECT_EQ(std::ranges::count(effects, "thud"), 1);
    EXPECT_EQ(std::ranges::count(events.types(), QuillmoorEvent::SHAKE_MACHINE), 1);

    // The home button while the banner shows: only auto spin is stopped.
    play()->homeButtonTouched();
    EXPECT_EQ(cancels(), 1);
    advance(2.9);  // 3.1 s after the stop
    EXPECT_EQ(game->currentStateNumber(), Game::PLAY_STATE);
    EXPECT_FLOAT_EQ(handOff().gameLayer()->y(), -320.0f);
    EXPECT_FLOAT_EQ(machineLayer->y(), 0.0f);
    advance(0.65);  // the slides of 0.5 s from 3.2 s have ended
    EXPECT_FLOAT_EQ(handOff().gameLayer()->y(), 0.0f);
    // The machine is pushed down by the screen's height of 320 and 80 more, to 400, while the game
    // comes down from -320 to 0.
    EXPECT_FLOAT_EQ(machineLayer->y(), 320.0f + 80.0f);
    ASSERT_NE(handOff().banner(), nullptr);
    advance(2.6);
    EXPECT_EQ(handOff().banner(), nullptr) << "6 s after it landed";

    // Fixes the balance the prize is added to, so that the 5075 answered next is this plus the 300
    // from the chest.
    UserInfo::getInstance().creditBalance = 4775;
    playChestGame(5075);
    EXPECT_FALSE(canSpin()) << "the game slides away first";
    const std::size_t refreshes = requestsTo("REFRESH_LEADERBOARD");
    advance(0.5 + kFrame);
    EXPECT_EQ(handOff().gameLayer(), nullptr);
    EXPECT_EQ(handOff().minigame(), nullptr);
    // The test's own pointer keeps the object alive, so it can still be asked after the hand-off
    // has let go of it.
    EXPECT_TRUE(chest->isDestroyed());
    EXPECT_FLOAT_EQ(machineLayer->y(), 0.0f);
    EXPECT_EQ(requestsTo("REFRESH_LEADERBOARD"), refreshes + 1) << "the tournament's standings";
    EXPECT_FALSE(play()->spinRoad()->minigameInfo().has_value()) << "the offer is forgotten";
    EXPECT_TRUE(canSpin());
    advance(0.6);
    EXPECT_EQ(HeadlessPlaySteps::settledBalance(*game), 5075) << "the prize rolled into the bar";
    tapSpinButton();
    EXPECT_EQ(requestsTo("PULL_HANDLE"), 2u) << "the machine spins again";
    answerSpinAndStop();
    play()->homeButtonTouched();
    advance(1.5);
    // The same touch that only stopped auto spin during the banner now leaves, which shows that
    // the hand-over has been fully undone.
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE) << "and the home button leaves it again";
}

// The count of PULL_HANDLE requests is the measure throughout: one for the start, then one more
// for each spin that auto spin sends by itself.
TEST_F(PostSpinChainTest, AutoSpinGoesOnAfterWhatOnlyHoldsItAndNeverSpinsWithoutTheCreditsForTheBet) {
    layOutMachine();
    startAutoSpin();
    ASSERT_TRUE(autoSpinOn());
    answerSpinAndStop();
    EXPECT_EQ(requestsTo("PULL_HANDLE"), 2u) << "a lost spin: the next one starts at the stop";

    answerSpinAndStop({{"winnings", 150}});
    // The next spin is due 0.6 s after the stop; the checks at 0.55 and 0.65 s close in on it from
    // both sides.
    advance(0.55);
    EXPECT_EQ(requestsTo("PULL_HANDLE"), 2u) << "the win is shown first";
    advance(0.1);
    EXPECT_EQ(requestsTo("PULL_HANDLE"), 3u) << "0.6 s after the results";

    answerSpinAndStop(chestOffer());
    // By four seconds the slides are over and the game stands on the screen, ready to be played.
    advance(4);
    EXPECT_TRUE(autoSpinOn()) << "the game holds auto spin";
    playChestGame(5075);
    EXPECT_EQ(requestsTo("PULL_HANDLE"), 3u);
    advance(0.5 + kFrame);
    EXPECT_EQ(requestsTo("PULL_HANDLE"), 4u) << "and it goes on once the machine is back";

    // The next spin would cost 225 of the 100 left: no spin, auto spin ends.
    const int cancelsBefore = cancels();
    // This spin still ends normally; the 100 credits it leaves are fewer than the 25 on 9 lines
    // that the next would cost. The refusal ends auto spin but must leave the machine free for a
    // smaller bet.
    answerSpinAndStop({{"credit_balance", 100}});
    advance(1);
    EXPECT_EQ(requestsTo("PULL_HANDLE"), 4u);
    EXPECT_FALSE(autoSpinOn());
    EXPECT_GT(cancels(), cancelsBefore);
    EXPECT_TRUE(canSpin());
}

// The cases share one machine and run one after another, so each has to leave it ready with auto
// spin off; the closing checks of one are the starting conditions of the next.
TEST_F(PostSpinChainTest, AutoSpinStopsWhereverItIsCancelledAndTheMachineIsLeftReady) {
    layOutMachine(machineWithObjectives());
    const struct {
        const char* what;
        std::function<void()> duringTheSpin;
        std::string reply;
    } cases[] = {
        // A refused powerup: no dialog comes up to cancel it instead.
        {"a failed spin", [] {}, json{{"error", 1}, {"code", 1004}, {"message", "no"}}.dump()},
        {"the home button while the reels turn", [this] { play()->homeButtonTouched(); },
         signedReply(spinReply())},
        {"the objectives dialog a new star opens", [] {}, signedReply(spinReply(creditStar()))},
        {"the balance bar's collect",
         [this] { play()->screen()->balanceManager()->delegate()->collectButtonClicked(); },
         signedReply(spinReply())},
        {"the powerup button", [this] { play()->screen()->powerups()->powerupButtonTouched(); },
         signedReply(spinReply())},
    };
    for (const auto& c : cases) {
        // Straight on the button: a dialog an earlier case left open would take the taps.
        play()->screen()->spinButton()->hitSpin();
        // The second press falls inside the double-tap time, which turns the spin just started
        // into auto spin.
        advance(0.1);
        play()->screen()->spinButton()->hitSpin();
        ASSERT_TRUE(autoSpinOn()) << c.what;
        const std::size_t spins = requestsTo("PULL_HANDLE");
        // Runs after the spin was sent and before it is answered, so the cancelling comes while
        // the reels turn. Cases with nothing to do here rely on their reply to stop auto spin.
        c.duringTheSpin();
        http.respondTo("PULL_HANDLE", c.reply);
        // Long enough for the reels to stop and for another spin to go out if auto spin were still
        // on.
        advance(8);
        if (const auto dialog = objectivesDialog()) {
            EXPECT_FALSE(canSpin()) << c.what << ": the dialog holds the machine";
            closeObjectives();
            advance(1);
        }
        EXPECT_FALSE(autoSpinOn()) << c.what;
        EXPECT_EQ(requestsTo("PULL_HANDLE"), spins) << c.what << ": no further spin";
        EXPECT_TRUE(canSpin()) << c.what;
        EXPECT_EQ(game->currentStateNumber(), Game::PLAY_STATE) << c.what;
    }
}

// The times are points on the chain's timeline: at 1.0 s the banner has landed but the slide at
// 3.2 s is to come, at 4.0 s the game is in place, and a star's dialog opens only at 2.6 s.
struct LeftCase {
    const char* what;
    json spin;
    double leaveAfter;  // seconds after the reels stopped
};

class LeavingWithStepsUnderWay : public PostSpinChainTest, public ::testing::WithParamInterface<LeftCase> {};

// The player leaves by whatever way while the chain still has steps to come: none of them runs
// (the sanitizer build would catch one reaching the destroyed state) and nothing is sent.
TEST_P(LeavingWithStepsUnderWay, NothingOfTheLeftMachineRunsLater) {
    const LeftCase& c = GetParam();
    layOutMachine(machineWithObjectives());
    tapSpinButton();
    answerSpinAndStop(c.spin);
    advance(c.leaveAfter);
    const std::size_t sent = http.requests().size();
    // The state is changed directly, since the home button would not leave a machine that the
    // chain still holds.
    game->changeState(Game::LOBBY_STATE);
    // Outlasts the whole timeline, whose last step, the banner's removal, falls at 6.2 s.
    advance(10);
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE) << c.what;
    // The search covers the whole stage, because the play state is gone and anything left over
    // might hang elsewhere.
    EXPECT_EQ(findUnder<DialogQuests>(*stage), nullptr) << c.what;
    EXPECT_EQ(findUnder<Minigame>(*stage), nullptr) << c.what;
    EXPECT_EQ(findUnder<DialogMinigameEnded>(*stage), nullptr) << c.what;
    // The lobby may send requests of its own, so only the two commands that belong to the chain
    // are ruled out.
    for (std::size_t i = sent; i < http.requests().size(); ++i) {
        EXPECT_EQ(http.requests()[i].url.find("SUBMIT_MINIGAME_RESULTS"), std::string::npos) << c.what;
        EXPECT_EQ(http.requests()[i].url.find("REFRESH_LEADERBOARD"), std::string::npos) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, LeavingWithStepsUnderWay,
                         ::testing::Values(LeftCase{"the banner and the slide to come", chestOffer(), 1.0},
                                           LeftCase{"the game on the screen", chestOffer(), 4.0},
                                           LeftCase{"the objectives dialog to come", creditStar(), 1.0}));

// Two ways back are asked for and then overtaken by a direct change of state at 0.5 s. That change
// accounts for the single new lobby request; a timer that outlived the state would add another
// within the three seconds that follow.
TEST_F(PostSpinChainTest, TheWayBackRunsOnceEvenWhenTheStateIsGoneBeforeItsTime) {
    layOutMachine();
    const std::size_t lobbies = requestsTo("LOAD_LOBBY");
    play()->homeButtonTouched();
    play()->goBackToLobbyWithTransition();
    advance(0.5);
    game->changeState(Game::LOBBY_STATE);  // the state is destroyed before the 1.4 s are up
    advance(3);
    EXPECT_EQ(game->currentStateNumber(), Game::LOBBY_STATE);
    EXPECT_EQ(requestsTo("LOAD_LOBBY"), lobbies + 1) << "one lobby, not a second change of state";
}

}  // namespace
