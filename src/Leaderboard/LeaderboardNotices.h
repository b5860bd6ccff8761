#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace engine
class LeaderboardNotification;

// The play state's two notices over the tournament panel, at most one of each: shown over the
// middle of the list with a fade up, removed with a fade down. The play state owns it and calls
// `removeAll` when the player leaves the machine.
class LeaderboardNotices {
public:
    static constexpr double kFadeSeconds = 0.3;
    static constexpr float kBelowPanel = 170.0f;
    static constexpr float kSlide = 20.0f;

    // Nothing when one of the type is shown; `answer` runs on the notice's one tap.
    void show(const std::string& type, const engine::DisplayObject& panel, std::function<void()> answer);
    // A notice already fading out is left to finish.
    void remove(const std::string& type);
    bool isShown(const std::string& type) const;
    LeaderboardNotification* shown(const std::string& type) const;
    void removeAll();

private:
    std::shared_ptr<LeaderboardNotification>& slotFor(const std::string& type);

    std::shared_ptr<LeaderboardNotification> tourneyOver_;
    std::shared_ptr<LeaderboardNotification> refresh_;
};
