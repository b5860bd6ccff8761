#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"

class SenderPicture;
struct QuillmoorFBAppRequestData;

namespace engine {
class Button;
class Image;
class TextField;
class Texture;
class TouchEvent;
}  // namespace engine

// One row of the gift center: a friend's plea for credits (301) or gift of credits (302 and any
// other type), with the sender's picture, a title, a line and the button that shows what a tap
// does; or the ask row at the end, one wide "Ask for Credits" button. The whole row takes the
// touch and decides itself whether a touch was a tap, so dragging the list never triggers a row;
// a tap goes to its gift center. The gift center builds and owns its rows.
class DialogRequestsEntry : public engine::Sprite {
public:
    // A touch is a tap when it ends closer than this to where it began (points, on the screen).
    static constexpr float kTapToleranceX = 10.0f;
    static constexpr float kTapToleranceY = 4.0f;
    static constexpr float kPictureSize = 40.0f;
    static constexpr float kPictureX = 6.0f;
    // Where the coins of an accepted gift appear, from the row's top left corner.
    static constexpr engine::Point kCoinOrigin{20.0f, 25.0f};

    DialogRequestsEntry();
    ~DialogRequestsEntry() override;
    static std::shared_ptr<DialogRequestsEntry> create() { return std::make_shared<DialogRequestsEntry>(); }

    void initWithRequestData(std::shared_ptr<QuillmoorFBAppRequestData> data, bool claimed);
    void initWithAskButton();

    // The gift center's ear for the row's taps, bound to the gift center.
    using TapHandler = std::function<void(const std::shared_ptr<DialogRequestsEntry>& entry)>;
    void setRequestsPanel(TapHandler panel) { requestsPanel_ = std::move(panel); }

    bool isAskButton() const { return isAskButton_; }
    bool isSentCredits() const;
    const std::shared_ptr<QuillmoorFBAppRequestData>& requestData() const { return requestData_; }
    bool hasBeenClaimed() const { return hasBeenClaimed_; }
    // Only ever from false to true: the button becomes a green "Done!".
    void setHasBeenClaimed(bool claimed);
    // A gift whose acceptance is on its way to the server ignores taps until the answer.
    bool isAccepting() const { return accepting_; }
    void setAccepting(bool accepting) { accepting_ = accepting; }

    // The sender's name up to its first blank.
    static std::string firstName(const std::string& senderName);

    const std::shared_ptr<engine::TextField>& title() const { return title_; }
    const std::shared_ptr<engine::TextField>& line() const { return line_; }
    const std::shared_ptr<engine::Button>& button() const { return button_; }
    const std::shared_ptr<engine::Image>& picture() const { return picture_; }
    // Whether the sender's own picture has replaced the placeholder.
    bool showsSenderPicture() const { return showsSenderPicture_; }

    void destroy() override;

private:
    void addBackground();
    void addTexts(const std::string& title, const std::string& line);
    void addActionButton(const std::string& caption, const char* face, float centreX);
    void addPicture();
    void showSenderPicture(const std::shared_ptr<engine::Texture>& picture);
    void onTouch(engine::TouchEvent& event);

    std::shared_ptr<QuillmoorFBAppRequestData> requestData_;
    TapHandler requestsPanel_;
    bool isAskButton_ = false;
    bool hasBeenClaimed_ = false;
    bool accepting_ = false;
    bool showsSenderPicture_ = false;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> picture_;
    std::shared_ptr<engine::TextField> title_;
    std::shared_ptr<engine::TextField> line_;
    std::shared_ptr<engine::Button> button_;
    std::unique_ptr<SenderPicture> pictureLoader_;
    engine::Point touchStart_;
    int touchId_ = -1;
    engine::Subscription touch_;
};
