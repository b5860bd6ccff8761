/*
 * Builds the services a game test runs against and moves their time by hand. The constructor
 * clears the game's global state, adds the test pictures and faces, then installs services whose
 * callbacks point back into this object; the destructor clears that state again before its members
 * go. Fake replies wait on the main queue until it is drained, and advance() moves the clock frame
 * by frame. The options are kept, so the services can be installed again when a test changes the
 * width or a service.
 */
#include "support/GameTestWorld.h"

#include "Database.h"
#include "Game.h"
#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "common/GameServices.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "support/DrainUntil.h"
#include "support/GameReset.h"
#include "support/TestFont.h"
#include "support/TestTexture.h"

namespace game_testing {
namespace {

// What the dialogs, widgets and the shell ask for by name.
constexpr const char* kPackagedPictures[] = {"modal_square", "dialog_bg_wide",    "dialog_bg_square",
                                             "button_blank", "button_blank_wide", "fb_connecting_spinner2",
                                             "icon_coin",    "powerup_bg",        "powerup_bg_border",
                                             "level_bar_bg", "level_bar",         "scale_black_rounded_20"};
constexpr const char* kPackagedFaces[] = {
    "CandalShadow", "CandalShadowSmall", "CandalShadowStroke", "CandalShadowStrokeNormal",
    "CandalTiny",   "Helvetica",         "Helvetica_20",       "Verdana"};

// Reads the file afresh on each call, so a value one test sets never shows up in another world.
std::shared_ptr<engine::Settings> developmentSettings() {
    return std::make_shared<engine::Settings>(
        engine::Settings::fromFile(VANTORRA_SOURCE_DIR "/config/dev.json"));
}

}  // namespace

// Members are built in the order the header declares them: `stage` and `credentials` read
// `options` before `options_` moves it away, so `options_` has to stay declared after them.
GameTestWorld::GameTestWorld(WorldOptions options)
    : settings(developmentSettings()),
      credentials(options.credentials ? options.credentials
                                      : std::make_shared<engine::MemoryCredentialStore>()),
      stage(engine::Stage::create(options.stageWidth, 320.0f)),
      options_(std::move(options)),
      frame_(queue, *juggler, stage),
      finger_(stage, [this](double seconds) { advance(seconds); }) {
    // This comes before the setup below because it clears the shared font registry, the installed
    // services and the HTTP client.
    resetGameForTests();
    if (options_.testPackagedSet) {
        for (const char* name : kPackagedPictures) {
            addPicture(name, 100.0f, 60.0f);
        }
        for (const char* face : kPackagedFaces) {
            engine::FontRegistry::shared().registerFont(makeTestFont(face));
        }
    }
    // Both must exist before install(), which dereferences them.
    if (options_.assetLoaders) {
        target.emplace(engine::RenderTarget::offscreen(4, 4));
        audioDevice.emplace(queue);
    }
    install();
    Database::setHttpClient(&http);
}

GameTestWorld::~GameTestWorld() {
    // Whatever the game still holds (loaded sounds, pictures, the player model) goes while the
    // renderer, the audio device and the juggler it was made with still exist.
    resetGameForTests();
    juggler->purge();
}

void GameTestWorld::install() {
    GameServices::Parts parts{.clock = clock,
                              .juggler = juggler,
                              .settings = settings,
                              .storageFolder = storage.path(),
                              .credentials = credentials,
                              .random = [this] { return nextRandom(); },
                              .billing = billing,
                              .social = social,
                              .links = links,
                              .applicationFolder = application.path(),
                              .contentScaleFactor = options_.contentScaleFactor,
                              .stageWidth = options_.stageWidth,
                              .stageHeight = 320.0f};
    if (options_.assetLoaders) {
        parts.assets = {target->renderer(), &*audioDevice, &http, &queue, &fonts};
    } else {
        // Plain fetches (the lobby's machine pictures) reach the fake server too; without a
        // renderer the loaders still load nothing.
        parts.assets.http = &http;
    }
    if (options_.testPackagedSet) {
        // Looks the name up at call time, so a picture added after install() is found too; an
        // unknown name gives null.
        parts.packagedTexture = [this](const std::string& name) -> std::shared_ptr<engine::Texture> {
            const auto found = pictures.find(name);
            return found == pictures.end() ? nullptr : found->second;
        };
        parts.playEffect = [this](const std::string& name) { effects.push_back(name); };
    }
    GameServices::install(std::move(parts));
}

// Leaves the random source, the pictures and the HTTP client as they are: draws carry on where
// they stood.
void GameTestWorld::reinstall() {
    install();
}

void GameTestWorld::setStageWidth(float stageWidth) {
    // Stored first, because install() reads the width from the options.
    options_.stageWidth = stageWidth;
    stage->setStageSize(stageWidth, stage->stageHeight());
    install();
}

double GameTestWorld::nextRandom() {
    if (draws_.empty()) {
        return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    }
    // The front draw goes to the back, so {0.1, 0.7} answers 0.1, 0.7, 0.1 and so on.
    const double draw = draws_.front();
    draws_.pop_front();
    draws_.push_back(draw);
    return draw;
}

void GameTestWorld::advance(double seconds) {
    constexpr double kFrame = engine::FrameStep::kStepSeconds;
    if (seconds <= 0.0) {
        drain();
        return;
    }
    // With 1/60 s frames, advance(0.04) makes two full steps and one of about 0.0067 s. The 1e-9
    // margin keeps a rounding remainder from running as an extra frame, which would upset calls
    // that count frames.
    for (double left = seconds; left > 1e-9; left -= kFrame) {
        const double step = left < kFrame ? left : kFrame;
        // Queued answers run at the old time; the clock then moves so that the step sees the new
        // one.
        frame_.drainQueue();
        clock->advance(step);
        frame_.step(step);
    }
}

bool GameTestWorld::drainUntil(const std::function<bool()>& done) {
    // Qualified, since the plain name would find this member. The clock stands still here, so
    // `done` must not wait for game time.
    return engine::testing::drainUntil(queue, done);
}

std::shared_ptr<engine::DisplayObjectContainer> GameTestWorld::modalLayer() const {
    for (int i = 0; i < stage->numChildren(); ++i) {
        // A game whose modal layer is still null is passed over.
        if (const auto game = std::dynamic_pointer_cast<Game>(stage->childAt(i));
            game && game->modalLayer()) {
            return game->modalLayer();
        }
    }
    return stage;
}

std::string GameTestWorld::signedReply(nlohmann::json reply) {
    ProtocolSignature::TextFields fields;
    // Gathered before `hash` is added, so the signature does not cover itself.
    for (const auto& [key, value] : reply.items()) {
        fields.emplace_back(key, ProtocolText::of(value));
    }
    // The salt comes from the file, not from this world's `settings`, so changes a test makes
    // there do not reach it.
    reply["hash"] = ProtocolSignature::sign(std::move(fields), developmentSettings()->text("RECEIVING_SALT"));
    return reply.dump();
}

void GameTestWorld::addPicture(const std::string& name, float width, float height) {
    pictures[name] = TestTexture::make(width, height);
}

}  // namespace game_testing
