#pragma once

#include <functional>
#include <memory>

class ObjectiveInfo;

// What the objectives widgets (stars button, objectives dialog, puzzle, piece flight) need of
// the play state that owns them. The play state holds it and fills what it answers; the widgets
// hold it weakly and check a member before calling it.
struct ObjectivesOwner {
    // The visit's objectives; the widgets read it when they are built.
    std::shared_ptr<ObjectiveInfo> objectiveInfo;
    // The stars button was tapped.
    std::function<void()> objectiveButtonTouched;
    // The objectives dialog starts closing.
    std::function<void()> dialogQuestsIsClosing;
};
