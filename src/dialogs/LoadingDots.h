#pragma once

#include <memory>

#include "engine/runtime/Lifetime.h"

namespace engine {
class TextField;
}  // namespace engine

// "Loading" on a text field with one dot at once, then one more every period up to three, and
// over again, while a dialog waits for something. The dialog owns it as a member; the field is
// held weakly, and the dots end with `stop`, with the field or with this, whichever comes first.
class LoadingDots {
public:
    explicit LoadingDots(double periodSeconds);
    LoadingDots(const LoadingDots&) = delete;
    LoadingDots& operator=(const LoadingDots&) = delete;

    void start(const std::shared_ptr<engine::TextField>& field);
    void stop();

private:
    void tick();

    double periodSeconds_;
    std::weak_ptr<engine::TextField> field_;
    engine::Lifetime ticks_;
};
