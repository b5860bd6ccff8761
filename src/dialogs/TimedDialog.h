#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"

namespace engine {
class DisplayObjectContainer;
class Texture;
class TextField;
}  // namespace engine

// A short notice (a toast): white text on a rounded dark backing, centred on its own origin. From
// its arrival on the stage it fades in, shows, fades out and removes itself: 2.75 s with the
// stock durations. Taken off the stage earlier, it goes at once. A toast given a picture shows
// only the picture and stays until its owner removes it.
class TimedDialog : public engine::Sprite {
public:
    struct Size {
        float width = 100.0f;
        float height = 20.0f;
    };

    explicit TimedDialog(std::shared_ptr<engine::Texture> image, const std::string& message = {},
                         float fontSize = 12.0f, std::optional<Size> size = std::nullopt);
    static std::shared_ptr<TimedDialog> create(std::shared_ptr<engine::Texture> image,
                                               const std::string& message = {}, float fontSize = 12.0f,
                                               std::optional<Size> size = std::nullopt) {
        return std::make_shared<TimedDialog>(std::move(image), message, fontSize, size);
    }

    // A text toast over `container` (which lies at the screen's origin), centred across the screen
    // with its middle that far below the top edge.
    static std::shared_ptr<TimedDialog> showNearTop(engine::DisplayObjectContainer& container,
                                                    const std::string& message, float fontSize, Size size,
                                                    float centreFromTop);

    // Seconds; read when the toast reaches the stage.
    double fadeInDuration = 0.25;
    double displayDuration = 2.5;
    double fadeOutDuration = 0.25;

    // Null for a picture toast.
    const std::shared_ptr<engine::TextField>& messageField() const { return message_; }
    bool isDestroyed() const { return destroyed_; }

    void destroy() override;

private:
    void onArrival();
    void onDeparture();
    // Ends its timing and lets go of its message; the caller decides what becomes of the children.
    void releaseContent();

    std::shared_ptr<engine::TextField> message_;
    bool arrived_ = false;
    bool destroyed_ = false;
    engine::Subscription arrival_;
    engine::Subscription departure_;
};
