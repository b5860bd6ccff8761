#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

// The step forward after the objectives dialog closed: "New Floor Ready!" when the stars reach
// the next floor (with the player's star total on a turning star), "Machine Mastered!" when the
// machine's last objective is met (three stars). "To Tower" runs `completionBlock` (the play state
// takes the player back to the tower) as the slide-out starts; "Stay Here" only closes. The play
// state keeps at most one and adds it on top of itself; the screen under it stays undimmed.
class DialogMoveOn : public ModalDialog {
public:
    static constexpr int FLOOR_READY = 1;
    static constexpr int MACHINE_MASTERED = 2;

    static constexpr float kTitleY = -80.0f;
    static constexpr float kBuilderX = -150.0f;
    static constexpr float kStarsX = 140.0f;
    static constexpr float kStarScale = 0.7f;
    static constexpr float kStarPivotBelowCentre = 5.0f;
    static constexpr double kStarTurnSeconds = 6.0;
    static constexpr float kMasteredTopY = -20.0f;
    static constexpr float kMasteredStepX = 14.0f;
    static constexpr float kMasteredStepY = 28.0f;
    static constexpr float kMasteredStepDegrees = 15.0f;
    static constexpr float kButtonGap = 10.0f;

    explicit DialogMoveOn(int reason, int clientStarsEarned = 0);
    static std::shared_ptr<DialogMoveOn> create(int reason, int clientStarsEarned = 0) {
        return std::make_shared<DialogMoveOn>(reason, clientStarsEarned);
    }

    int reason() const { return reason_; }
    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::TextField>& text() const { return text_; }
    const std::vector<std::shared_ptr<engine::Image>>& stars() const { return stars_; }
    // The star total on the floor variant's star; null otherwise.
    const std::shared_ptr<engine::TextField>& starCount() const { return starCount_; }
    const std::shared_ptr<engine::Button>& toTowerButton() const { return toTower_; }
    const std::shared_ptr<engine::Button>& stayHereButton() const { return stayHere_; }

    std::function<void()> completionBlock;

    void destroy() override;

private:
    void addTexts(float backgroundWidth);
    void addTurningStar(int clientStarsEarned);
    void addMasteredStars();
    std::shared_ptr<engine::Image> addStar(float x, float y, float degrees);
    void addButtons(float backgroundHeight);
    void close(bool toTower);

    int reason_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> text_;
    std::vector<std::shared_ptr<engine::Image>> stars_;
    std::shared_ptr<engine::TextField> starCount_;
    std::shared_ptr<engine::Button> toTower_;
    std::shared_ptr<engine::Button> stayHere_;
    engine::Subscription toTowerPressed_;
    engine::Subscription stayHerePressed_;
};
