#pragma once

#include <memory>

class ReelItemDefinitions;

// What one quest popup shows: the kind of objective, its value before and after the spin and
// its target, as bar fractions. Built by the star evaluation after a spin, read by QuestPopup.
class QuestInfo {
public:
    explicit QuestInfo(int type = 0, double target = 1, double startNumber = 0, double endNumber = 0);

    int questType() const { return questType_; }
    double target() const { return target_; }
    // startNumber / target and endNumber / target. An objective without a target (0 or less)
    // counts as reached, so its bar shows full instead of dividing by nothing.
    double progressStartValue() const { return progressStartValue_; }
    double progressEndValue() const { return progressEndValue_; }

    double startNumber;
    double endNumber;
    // The machine's own list for reel-item popups (shared, so the popup sees the spin's counts);
    // null for the others.
    std::shared_ptr<const ReelItemDefinitions> reelItemDefinitions;

private:
    int questType_;
    double target_;
    double progressStartValue_;
    double progressEndValue_;
};

// A fraction of a target for a bar; a target of 0 or less gives a full bar.
double fractionOfTarget(double value, double target);
