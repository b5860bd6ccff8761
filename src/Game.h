#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "CloudCurtain.h"
#include "common/EventSubscription.h"
#include "dialogs/TimedDialog.h"
#include "engine/display/Sprite.h"
#include "engine/runtime/Lifetime.h"

namespace engine {
class AdNetwork;
class Analytics;
class DisplayObject;
class Image;
class Texture;
}  // namespace engine

class IState;
class LoadingBar;
struct MachineInfo;

// The root of the display tree and the owner of the current game state. It shows the loading
// screen while the packaged assets load, sets the game up once, then switches between the
// numbered states beneath its modal layer and the cloud curtain.
class Game : public engine::Sprite {
public:
    static constexpr int PLAY_STATE = 0;
    static constexpr int LOBBY_STATE = 1;
    static constexpr int ADMIN_STATE = 111;
    static constexpr int ADMIN_CHECK_MACHINE_STATE = 112;
    static constexpr int FONT_TEST_STATE = 113;

    // Builds the state of a number, or nothing for a number the game does not know.
    using StateFactory = std::function<std::shared_ptr<IState>(int state, Game& game)>;
    // Hands a machine record and its picture to the play state that the factory built.
    using MachineEntry = std::function<void(IState& playState, const MachineInfo& machine,
                                            std::shared_ptr<engine::DisplayObject> picture)>;
    // The states by number. Game knows a state only as IState: Main hands in the game's own
    // table (states/GameStateTable), tests hand in small ones. Without one no state is built.
    struct StateTable {
        StateFactory build = nullptr;
        MachineEntry enterMachine = nullptr;
    };

    Game();
    explicit Game(StateTable states);
    ~Game() override;
    static std::shared_ptr<Game> create() { return std::make_shared<Game>(); }
    static std::shared_ptr<Game> create(StateTable states) {
        return std::make_shared<Game>(std::move(states));
    }

    // Shows the loading screen over `background` and starts loading the packaged assets. The
    // bar's pictures are those packaged inside the program.
    void start(std::shared_ptr<engine::Texture> background, std::shared_ptr<engine::Texture> barBackground,
               std::shared_ptr<engine::Texture> barFill);

    void changeState(int state);
    void changeStateToSlotMachine(const MachineInfo& machine, std::shared_ptr<engine::DisplayObject> picture);
    // The current state and its number; null and nullopt when none is current.
    IState* currentState() const { return state_; }
    std::optional<int> currentStateNumber() const { return stateNumber_; }

    // Adds on top of the modal layer; the caller removes it again.
    void addItemToModalLayer(std::shared_ptr<engine::DisplayObject> item);
    const std::shared_ptr<engine::Sprite>& modalLayer() const { return modalLayer_; }

    void moveCloudsIn(double delay = 0.0, double duration = 2.0);
    void moveCloudsOut(double delay = 0.0, double duration = 2.0);
    void setLogoVisibility(bool visible);
    CloudCurtain* curtain() const { return curtain_.get(); }

    // Once per frame: the current state's update.
    void update();
    // Ends the run the way the player closing the window does; Main hands in how. Without a
    // handler nothing happens.
    void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }
    void quit();
    // Shows or hides the engine's performance statistics over the game; Main hands in how.
    // Without a handler nothing happens.
    void setStatsToggle(std::function<void()> toggle) { statsToggle_ = std::move(toggle); }
    void toggleStats();
    // The application left the foreground: every sound stops (and stays stopped on return).
    void onDeactivate();

    // Whether the packaged assets are still on their way in (the loading bar has not seen 1), or
    // any loader's files: the open machine's, the tower's pictures, the sounds.
    bool isLoadingAssets() const;
    // Whether the one-time set-up has run.
    bool isInitialized() const { return initialized_; }

    // The ad network and analytics service that the set-up starts; logging stand-ins unless
    // replaced before `start`.
    void setExtensions(std::unique_ptr<engine::AdNetwork> ads, std::unique_ptr<engine::Analytics> analytics);

    // Replaces how states are built (tests build small ones).
    void setStateFactory(StateFactory factory) { states_.build = std::move(factory); }

    void destroy() override;

private:
    void init();
    void showDeveloperToast(const std::string& text);
    void showToast(const std::string& text, std::optional<TimedDialog::Size> box = std::nullopt);
    void leaveCurrentState();

    std::shared_ptr<engine::Image> loadingImage_;
    std::shared_ptr<IState> stateHolder_;
    IState* state_ = nullptr;
    std::optional<int> stateNumber_;
    std::unique_ptr<LoadingBar> loadingBar_;
    std::shared_ptr<engine::Sprite> modalLayer_;
    std::unique_ptr<CloudCurtain> curtain_;
    StateTable states_;
    std::unique_ptr<engine::AdNetwork> ads_;
    std::unique_ptr<engine::Analytics> analytics_;
    EventSubscription developerLogSubscription_;
    EventSubscription storageFailureSubscription_;
    std::function<void()> quitHandler_;
    std::function<void()> statsToggle_;
    bool initialized_ = false;
};
