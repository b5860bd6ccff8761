#pragma once

#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class TextField;
}  // namespace engine

// The small progress bar of the objectives dialog and the quest popups: a track, a fill that
// grows to the right, and optionally a number over it that counts up with the fill. Owned by the
// dialog or popup that shows it; its tween dies with it.
class QuestProgressBar : public engine::Sprite {
public:
    static constexpr double kDefaultDelay = 0.5;
    static constexpr double kDefaultDuration = 1.0;
    static constexpr float kTrackDrop = 22.0f;

    // Fractions above 1 draw a full bar; numbers above the target show as the target.
    explicit QuestProgressBar(double startProgress, bool showNumber = false, double startNumber = 0,
                              double endNumber = 0, double targetNumber = 0);
    static std::shared_ptr<QuestProgressBar> create(double startProgress, bool showNumber = false,
                                                    double startNumber = 0, double endNumber = 0,
                                                    double targetNumber = 0) {
        return std::make_shared<QuestProgressBar>(startProgress, showNumber, startNumber, endNumber,
                                                  targetNumber);
    }

    // Always tweens, whatever `animated` says: the popups count on the count-up.
    void setProgress(double progress, bool animated = true, double delay = kDefaultDelay,
                     double duration = kDefaultDuration);

    double startProgress() const { return startProgress_; }
    double endProgress = 0;
    // The fill's shown fraction now.
    float shownFraction() const;
    // The number shown now; empty without a number.
    std::string shownNumber() const;
    // The track's right end, where the owners put a check mark.
    float trackRight() const;
    float trackCentreY() const;
    float trackHeight() const;

    void destroy() override;

private:
    void showNumberOf(double number);

    double startProgress_;
    bool showNumber_;
    double startNumber_;
    double endNumber_;
    double targetNumber_;
    std::shared_ptr<engine::Image> track_;
    std::shared_ptr<engine::Image> fill_;
    std::shared_ptr<engine::TextField> label_;
};
