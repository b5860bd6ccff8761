#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "interfaces/IState.h"

namespace engine {
class Button;
class TextInput;
}  // namespace engine

class Game;
struct DatabaseError;
struct MachineAssetsResult;

// The machine-asset checker (state 112): a developer types a machine id, "Go!" (or Enter) asks
// the game server for that machine's asset list and opens it over the screen. Game owns it as
// the current state; it owns the lists it opens. Its back button returns to the developer menu.
class CheckMachineState : public engine::Sprite, public IState {
public:
    static constexpr const char* DEFAULT_TEXT = "2";
    static constexpr double kFocusDelay = 0.1;

    explicit CheckMachineState(Game& game);
    static std::shared_ptr<CheckMachineState> create(Game& game);

    const std::shared_ptr<engine::TextInput>& input() const { return input_; }
    const std::shared_ptr<engine::Button>& goButton() const { return goButton_; }
    const std::shared_ptr<engine::Button>& backButton() const { return backButton_; }
    // What "Go!" does.
    void submit();

    void update() override {}
    void destroy() override;

private:
    void addBackButton();
    void addTitle();
    void addInput();
    void addGoButton();
    void setControlsEnabled(bool enabled);
    void onAssetsLoaded(const MachineAssetsResult& result);
    void onAssetsError();

    Game& game_;
    std::shared_ptr<engine::Button> backButton_;
    std::shared_ptr<engine::TextInput> input_;
    std::shared_ptr<engine::Button> goButton_;
    engine::Subscription backTap_;
    engine::Subscription goTap_;
    engine::Subscription entered_;
    engine::Lifetime lifetime_;
};
