/*
 * Takes a Game through its start-up in simulated time and checks which state it enters, what the
 * ad and analytics fakes were told and what the player sees. The fixture hands over the fakes and
 * a state factory before start() runs, and its frame hook updates the game as advance() moves
 * time. The tests step to either side of the 0.15 s wait, or pause the juggler to stretch it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game.h"
#include "common/DataStore.h"
#include "dialogs/TimedDialog.h"
#include "engine/display/Stage.h"
#include "engine/ext/AdNetwork.h"
#include "engine/ext/Analytics.h"
#include "engine/runtime/Log.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/text/TextField.h"
#include "interfaces/IState.h"
#include "support/GameTest.h"
#include "support/TestTexture.h"

namespace {

class EmptyState : public engine::Sprite, public IState {
public:
    void update() override {}
    void destroy() override { engine::Sprite::destroy(); }
};

// The game on a stage with services but no renderer: the packaged set cannot load, so the
// loading screen hears 1 at once and the set-up follows 0.15 s later.
struct GameStartUpFixture : GameTest {
    GameStartUpFixture() : GameTest({.stageWidth = 568}) {
        auto ads = std::make_unique<engine::FakeAdNetwork>();
        auto analytics = std::make_unique<engine::FakeAnalytics>();
        // The raw pointers are taken before the move below; afterwards the game owns both fakes
        // and the tests just look at them.
        adsSeen = ads.get();
        analyticsSeen = analytics.get();
        game->setExtensions(std::move(ads), std::move(analytics));
        game->setStateFactory([this](int state, Game&) -> std::shared_ptr<IState> {
            // Whatever number comes is recorded and answered with a state, so a wrong number shows
            // up in enteredStates.
            enteredStates.push_back(state);
            return std::make_shared<EmptyState>();
        });
        stage->addChild(game);
        setFrameHook([this](double) { game->update(); });
    }
    // A derived destructor runs before its base's, so the game is torn down while the members here
    // and in GameTest still exist.
    ~GameStartUpFixture() override { game->destroy(); }
    void start() {
        game->start(TestTexture::make(480, 320), TestTexture::make(91, 20), TestTexture::make(88, 18));
    }

    // Declared before the game, so it is already capturing when Game::create() runs.
    engine::LogCapture log;
    std::shared_ptr<Game> game = Game::create();
    engine::FakeAdNetwork* adsSeen = nullptr;
    engine::FakeAnalytics* analyticsSeen = nullptr;
    std::vector<int> enteredStates;
};

TEST_F(GameStartUpFixture, SetsUpOnce015SecondsAfterTheLoadAndEntersTheLobby) {
    start();
    EXPECT_EQ(game->numChildren(), 2) << "the loading image and the bar";
    // 0.1 s falls short of the 0.15 s wait; the second step makes 0.2 s and passes it.
    advance(0.1);
    EXPECT_FALSE(game->isInitialized());
    advance(0.1);
    ASSERT_TRUE(game->isInitialized());

    EXPECT_EQ(enteredStates, (std::vector<int>{Game::LOBBY_STATE}));
    // The state lies beneath the modal layer; the loading image and the bar are gone.
    ASSERT_EQ(game->numChildren(), 2);
    EXPECT_EQ(game->childAt(1), game->modalLayer());
    EXPECT_NE(game->curtain(), nullptr);

    ASSERT_EQ(adsSeen->starts.size(), 1u);
    EXPECT_EQ(adsSeen->starts[0].appId, settings->text("GOOGLE_PLAY_STORE_AD_APP_ID"));
    EXPECT_EQ(analyticsSeen->apiKey, settings->text("GOOGLE_PLAY_STORE_ANALYTICS_API_KEY"));
    EXPECT_EQ(analyticsSeen->calls, "key;start;");
    EXPECT_TRUE(log.contains("CURRENT APP_STORE: GOOGLE_PLAY_STORE"));

    advance(1);
    EXPECT_EQ(enteredStates.size(), 1u) << "the set-up runs once";
}

TEST_F(GameStartUpFixture, WithoutAdNetworkSupportAnalyticsStillStartsWithoutAKey) {
    // Set before start(), so the set-up already finds the network unsupported.
    adsSeen->supported = false;
    start();
    advance(0.2);
    ASSERT_TRUE(game->isInitialized());
    EXPECT_TRUE(adsSeen->starts.empty());
    EXPECT_EQ(analyticsSeen->calls, "start;");
}

TEST_F(GameStartUpFixture, ABackgroundedGameHoldsItsSetUp) {
    start();
    juggler->pause();
    // 5 s is far beyond the 0.15 s wait, so it is the pause that holds the set-up back.
    advance(5);
    EXPECT_FALSE(game->isInitialized());
    juggler->resume();
    advance(0.2);
    EXPECT_TRUE(game->isInitialized());
}

TEST_F(GameStartUpFixture, ARefusedStoreWriteIsToldToThePlayerOnceInAToast) {
    start();
    const auto toasts = [this] {
        std::vector<std::shared_ptr<TimedDialog>> found;
        for (const auto& child : game->children()) {
            if (auto toast = std::dynamic_pointer_cast<TimedDialog>(child)) {
                found.push_back(toast);
            }
        }
        return found;
    };
    auto* store = dynamic_cast<engine::MemoryCredentialStore*>(credentials.get());
    ASSERT_NE(store, nullptr);
    store->failWrites = true;
    DataStore::write(std::string("secret"), DataStore::PLAYER_SECRET);
    // Both writes are refused before the set-up has run, and the toast is looked for after it: two
    // refusals, one toast.
    DataStore::write(std::string("secret-2"), DataStore::PLAYER_SECRET);
    advance(0.2);
    ASSERT_EQ(toasts().size(), 1u) << "not a developer's notice: every player hears of it, once";
    EXPECT_NE(toasts()[0]->messageField()->text().find("cannot save"), std::string::npos);
    advance(3);
    EXPECT_TRUE(toasts().empty()) << "a toast goes by itself";
}

}  // namespace
