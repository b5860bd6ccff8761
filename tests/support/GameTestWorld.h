#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Juggler.h"
#include "engine/app/FrameStep.h"
#include "engine/app/ScriptedFinger.h"
#include "engine/audio/AudioDevice.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/ext/billing/BillingServices.h"
#include "engine/ext/social/FakeSocialExtension.h"
#include "engine/net/FakeHttpClient.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/LinkOpener.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainQueue.h"
#include "engine/runtime/Settings.h"
#include "engine/storage/CredentialStore.h"
#include "engine/text/FontRegistry.h"
#include "engine/textures/Texture.h"
#include "support/EventRecorder.h"
#include "unit/engine/storage/TemporaryFolder.h"

namespace game_testing {

struct WorldOptions {
    // The stage in design points; 320 high, as on every device.
    float stageWidth = 480.0f;
    double contentScaleFactor = 1.0;
    // A memory credential store when left out.
    std::shared_ptr<engine::CredentialStore> credentials = nullptr;
    // The packaged pictures and font faces are the world's own, by name, and one-shot sounds are
    // written down instead of played. Off, the real packaged set answers (asset tests load it).
    bool testPackagedSet = true;
    // An off-screen renderer, the dummy audio device and a font registry of the world's own, so
    // the packaged loaders really load from the world's application folder.
    bool assetLoaders = false;
};

// The one world every game test starts from, owned by the test (directly or through a thin
// fixture). It installs the game's services: a ManualClock with the game's juggler, the
// development settings, a temporary storage folder, a memory credential store and a seeded random
// source; a stage of the design size; a FakeHttpClient on the server client whose answers arrive
// on the next drain of the main queue, as a real reply does. Time moves only through advance(),
// which runs the engine's own frame step; taps and drags are the headless script's.
class GameTestWorld {
public:
    explicit GameTestWorld(WorldOptions options = {});
    ~GameTestWorld();
    GameTestWorld(const GameTestWorld&) = delete;
    GameTestWorld& operator=(const GameTestWorld&) = delete;

    // A restart of the program: the same folders and credentials, the services installed afresh
    // (the local store reopens).
    void reinstall();
    // Another device: the stage and every layout that reads the services take the new width.
    void setStageWidth(float stageWidth);

    // Frames of 1/60 s as the game runs them: each drains the main queue, moves the clock, then
    // steps the frame hook, the juggler and the stage's enter-frame event. A time that is not a
    // whole number of frames ends with a shorter one; advance(0) only drains.
    void advance(double seconds);
    // Runs what reached the main queue (answers, loaded files) without any time passing.
    void drain() { frame_.drainQueue(); }
    // For work on real threads (decoding, a local server): drains until `done`, within limits.
    bool drainUntil(const std::function<bool()>& done);
    void setFrameHook(engine::FrameStep::Hook hook) { frame_.setHook(std::move(hook)); }

    void tap(float x, float y) { finger_.tap(x, y); }
    void drag(float fromX, float fromY, float toX, float toY) { finger_.drag(fromX, fromY, toX, toY); }
    void pinch(float x, float y, float factor) { finger_.pinch(x, y, factor); }

    // The game's modal layer when a set-up game is on the stage; the stage itself otherwise
    // (dialog tests put their dialogs straight on it).
    std::shared_ptr<engine::DisplayObjectContainer> modalLayer() const;
    // The topmost child of that kind on the modal layer; null when there is none.
    template <class T>
    std::shared_ptr<T> findOnModalLayer() const {
        const auto layer = modalLayer();
        for (int i = layer->numChildren() - 1; i >= 0; --i) {
            if (auto found = std::dynamic_pointer_cast<T>(layer->childAt(i))) {
                return found;
            }
        }
        return nullptr;
    }

    // A reply body signed with the development settings' receiving salt, as the server signs it.
    static std::string signedReply(nlohmann::json reply);

    // A packaged picture of that size by name (testPackagedSet only).
    void addPicture(const std::string& name, float width, float height);
    // The random source answers these in turn, round and round, instead of the seeded draws.
    void setRandomDraws(std::vector<double> draws) { draws_.assign(draws.begin(), draws.end()); }

    engine::LogCapture log;  // keeps request traces out of the output; tests may read it
    engine::testing::TemporaryFolder storage;
    engine::testing::TemporaryFolder application;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::Juggler> juggler = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::Settings> settings;
    std::shared_ptr<engine::CredentialStore> credentials;
    // The device's billing services; none unless a test installs some (then reinstall()).
    std::shared_ptr<engine::BillingServices> billing;
    // The social network's extension: it answers only when the test makes it (null it and
    // reinstall() for a device without one).
    std::shared_ptr<engine::FakeSocialExtension> social = std::make_shared<engine::FakeSocialExtension>();
    // Links the game opens outside itself, written down.
    std::shared_ptr<engine::LinkOpener> links =
        std::make_shared<engine::LinkOpener>(engine::LinkOpener::Mode::Record);
    engine::MainQueue queue;
    engine::FakeHttpClient http{queue};
    std::shared_ptr<engine::Stage> stage;
    // The packaged pictures by name, and the one-shot sounds played, in order.
    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
    std::vector<std::string> effects;
    EventRecorder events;

private:
    void install();
    double nextRandom();

    WorldOptions options_;
    std::mt19937_64 random_{20261227};
    std::deque<double> draws_;
    engine::FrameStep frame_;
    engine::ScriptedFinger finger_;

public:
    // With assetLoaders only: what the packaged loaders stand on; their fonts go to `fonts`.
    std::optional<engine::RenderTarget> target;
    std::optional<engine::AudioDevice> audioDevice;
    engine::FontRegistry fonts;
};

}  // namespace game_testing
