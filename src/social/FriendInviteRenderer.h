#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/controls/ListItemRenderer.h"
#include "engine/events/Subscription.h"

struct Friend;

namespace engine {
class DeviceTextField;
class DisplayObject;
class Image;
class Touch;
class TouchEvent;
}  // namespace engine

// One friend in the friend picker's list: the friend's full name and a check box on the entry
// background, tinted when chosen. The list holds several choices at once; the row flips its own
// choice for a touch that began on it and ends on it without a scroll in between. The picker's
// list makes the rows through its factory and owns them.
class FriendInviteRenderer : public engine::ListItemRenderer {
public:
    static constexpr float kDefaultWidth = 340.0f;
    static constexpr float kPadding = 5.0f;
    static constexpr float kFontSize = 12.0f;
    static constexpr const char* kFontName = "Verdana";
    static constexpr std::uint32_t kNameColor = 0x575757;
    static constexpr std::uint32_t kSelectedNameColor = 0xFFFFFF;
    static constexpr std::uint32_t kSelectedTint = 0x3D527C;

    // The row is `width` wide: the list's visible width, so that the name and the check box are
    // never hidden under the scroll bar or past the list's edge.
    explicit FriendInviteRenderer(float width = kDefaultWidth);
    static std::shared_ptr<FriendInviteRenderer> create(float width = kDefaultWidth) {
        return std::make_shared<FriendInviteRenderer>(width);
    }

    // Null while the row shows no friend.
    const Friend* friendShown() const;

    // A disabled row takes no touches and lets go of the one it followed.
    void setEnabled(bool enabled);
    // The id of the touch the row follows, -1 for none.
    int followedTouch() const { return touchId_; }

    const std::shared_ptr<engine::Image>& backgroundSkin() const { return backgroundSkin_; }
    const std::shared_ptr<engine::Image>& checkboxBox() const { return checkboxBox_; }
    const std::shared_ptr<engine::Image>& checkboxCheck() const { return checkboxCheck_; }
    const std::shared_ptr<engine::DeviceTextField>& nameField() const { return nameField_; }

    void destroy() override;

protected:
    void dataChanged() override;
    void selectionChanged() override;

private:
    void build();
    void showName(const std::string& name);
    void onTouch(engine::TouchEvent& event);
    void onTouchEnded(const engine::Touch& touch);
    void dropTouch();

    float rowWidth_;
    bool enabled_ = true;
    int touchId_ = -1;
    bool scrolledSinceTouch_ = false;
    std::shared_ptr<engine::Image> backgroundSkin_;
    std::shared_ptr<engine::Image> checkboxBox_;
    std::shared_ptr<engine::Image> checkboxCheck_;
    std::shared_ptr<engine::DeviceTextField> nameField_;
    engine::Subscription touchSubscription_;
    engine::Subscription leftStage_;
};
