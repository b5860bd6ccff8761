#pragma once

#include <memory>
#include <vector>

#include "engine/events/Subscription.h"
#include "minigames/Minigame.h"
#include "minigames/OptionGrid.h"

namespace engine {
class Button;
class DisplayObject;
class TextField;
}  // namespace engine
class SwapGameItem;
struct SwapGameDelegate;

// Minigame type 4 (and every type without a game of its own), "Shell Game!": after "Start!" the
// offer's rewards show on shells for three seconds and hide. Each search names a reward still in
// play, swaps two shells and waits for a pick; a right pick wins that reward, the first wrong one
// (or finding them all) ends the game. A pick is judged by the reward under the shell, so of two
// shells hiding equal rewards the tapped one leaves play and the other can still be found.
class SwapGame : public Minigame {
public:
    static constexpr float kTitleY = 80.0f;
    static constexpr float kTitleHeight = 40.0f;
    static constexpr float kPlayTitleY = 50.0f;
    static constexpr float kStartY = 160.0f;
    static constexpr float kStartFontSize = 25.0f;
    static constexpr float kFirstLeftOfCentre = 202.0f;
    static constexpr float kFirstBaseLine = 187.5f;
    static constexpr OptionGrid kShellGrid{
        .perRow = 3, .columnSpacing = 150.0f, .rowSpacing = 105.0f, .rowShift = 75.0f};
    static constexpr float kFindTitleLeftOfCentre = 40.0f;
    static constexpr float kRequiredRightOfTitle = 100.0f;
    static constexpr double kStartFadeSeconds = 0.3;
    static constexpr double kTitleMoveSeconds = 0.5;
    static constexpr double kLayoutDelay = 0.6;
    static constexpr double kMemorizeSeconds = 3.0;
    static constexpr double kSwapSeconds = 1.0;
    static constexpr double kNextSearchDelay = 1.2;
    static constexpr double kSubmitDelay = 1.0;
    // Where shells may stand: under the title, inside the frame.
    static constexpr float kShellAreaTop = 75.0f;
    static constexpr float kShellAreaInset = 8.0f;

    explicit SwapGame(const MinigameInfo& minigameInfo);
    static std::shared_ptr<SwapGame> create(const MinigameInfo& minigameInfo);

    void hitStart();
    void setUpGame();
    void startMemorize();
    void moveItems();
    void pullRequirement();
    void chestClicked(SwapGameItem& shell);
    void removeItemFromAvailable(const SwapGameItem& shell);
    void evalGameOver();
    void setCanInteract(bool flag);

    // Every shell, in the order of the shuffled options; empty until the layout.
    const std::vector<std::shared_ptr<SwapGameItem>>& shells() const { return shells_; }
    const std::vector<std::shared_ptr<SwapGameItem>>& pool() const { return pool_; }
    std::shared_ptr<SwapGameItem> requiredShell() const { return required_.lock(); }
    const std::shared_ptr<engine::Button>& startButton() const { return startButton_; }
    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::DisplayObject>& requiredPicture() const { return requiredPicture_; }
    const std::shared_ptr<engine::Sprite>& shellLayer() const { return shellLayer_; }
    bool canInteract() const { return canInteract_; }
    bool isGameOver() const { return gameOver_; }

    void destroy() override;

private:
    void addStartButton();
    void placeTitle(const std::string& text, float centreX);
    void showRequired(const SwapGameItem& shell);
    void swapFirstTwo();
    void winShell(SwapGameItem& shell);

    std::shared_ptr<SwapGameDelegate> delegate_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::Button> startButton_;
    std::shared_ptr<engine::Sprite> shellLayer_;
    std::shared_ptr<engine::DisplayObject> requiredPicture_;
    std::vector<std::shared_ptr<SwapGameItem>> shells_;
    std::vector<std::shared_ptr<SwapGameItem>> pool_;
    std::vector<std::shared_ptr<SwapGameItem>> used_;
    std::weak_ptr<SwapGameItem> required_;
    engine::Subscription startTapped_;
    bool started_ = false;
    bool canInteract_ = false;
    bool gameOver_ = false;
};
