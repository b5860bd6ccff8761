/*
 * Draws one row of the list, either a request with picture, two texts and a button or the ask row,
 * and turns a touch on it into a tap report. One of the two init methods has to fill the row,
 * since the constructor only subscribes to touches. The row does not act on a tap itself: it hands
 * itself to the handler in requestsPanel_, and the outcome comes back through its claimed and
 * accepting state. The parts are placed by the background's size, so the background is made first.
 */
#include "dialogs/DialogRequestsEntry.h"

#include <cmath>

#include "Assets.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "QuillmoorFBAppRequestData.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "social/SenderPicture.h"

namespace {

constexpr int kRequestCredits = 301;
constexpr float kTextX = 52.0f;
constexpr float kTextWidth = 138.0f;
constexpr float kTitleY = 6.0f;
constexpr float kTitleHeight = 20.0f;
constexpr float kTitleSize = 15.0f;
constexpr float kLineY = 26.0f;
constexpr float kLineHeight = 18.0f;
constexpr float kLineSize = 12.0f;
constexpr std::uint32_t kTitleColor = 0x2B3A55;
constexpr std::uint32_t kLineColor = 0x3C3C3C;
constexpr float kButtonRightInset = 44.0f;  // from the row's right end to the button's centre
constexpr float kButtonScale = 0.78f;
constexpr float kButtonCaptionSize = 16.0f;
constexpr float kAskCaptionSize = 17.0f;

}  // namespace

DialogRequestsEntry::DialogRequestsEntry() {
    touch_ = addEventListener<engine::TouchEvent>(engine::TouchEvent::TOUCH,
                                                  [this](engine::TouchEvent& event) { onTouch(event); });
}

DialogRequestsEntry::~DialogRequestsEntry() = default;

// The ask row has no request and gives false, the same as a plea, so a caller has to tell it apart
// first.
bool DialogRequestsEntry::isSentCredits() const {
    return requestData_ && requestData_->requestType != kRequestCredits;
}

// "one two" gives "one". Without a space find() returns npos and the whole name is kept; a name
// that starts with a space gives an empty string.
std::string DialogRequestsEntry::firstName(const std::string& senderName) {
    return senderName.substr(0, senderName.find(' '));
}

void DialogRequestsEntry::initWithRequestData(std::shared_ptr<QuillmoorFBAppRequestData> data, bool claimed) {
    requestData_ = std::move(data);
    addBackground();
    addPicture();
    const std::string first = firstName(requestData_->senderName);
    if (isSentCredits()) {
        addTexts("You Got Credits!", first + " gave you credits!");
        addActionButton("Ok", "button_blank", background_->width() - kButtonRightInset);
    } else {
        addTexts("Help " + first, first + " asks you to send credits!");
        addActionButton("Send", "button_blank", background_->width() - kButtonRightInset);
    }
    button_->setScale(kButtonScale);
    // Last, because a claimed row changes the caption of the button made above; false leaves it
    // alone.
    setHasBeenClaimed(claimed);
}

void DialogRequestsEntry::initWithAskButton() {
    isAskButton_ = true;
    addBackground();
    addActionButton("Ask for Credits", "button_blank_wide", background_->width() / 2.0f);
    // Set after addActionButton(), which gives the button the blue and the size 16 that this row
    // replaces.
    button_->setColor(GameConstants::COLOR_GREEN_BRIGHT);
    button_->setFontSize(kAskCaptionSize);
}

void DialogRequestsEntry::setHasBeenClaimed(bool claimed) {
    // A claim is one-way: false does not undo it, and a second claim changes nothing.
    if (!claimed || hasBeenClaimed_) {
        return;
    }
    hasBeenClaimed_ = true;
    accepting_ = false;
    if (button_) {
        button_->setText("Done!");
        button_->setColor(GameConstants::COLOR_GREEN_BRIGHT);
    }
}

void DialogRequestsEntry::addBackground() {
    background_ = engine::Image::create(Assets::GetTexture("result_bg"));
    addChild(background_);
}

void DialogRequestsEntry::addPicture() {
    picture_ = engine::Image::create(Assets::GetTexture("profile-pic-default"));
    picture_->setWidth(kPictureSize);
    picture_->setHeight(kPictureSize);
    picture_->setPosition(kPictureX, (background_->height() - kPictureSize) / 2.0f);
    picture_->setTouchable(false);
    addChild(picture_);
    // Made after picture_, which its callback fills. The callback holds a plain this, so destroy()
    // drops the loader before the picture.
    pictureLoader_ = std::make_unique<SenderPicture>(
        requestData_->senderId,
        [this](std::shared_ptr<engine::Texture> picture) { showSenderPicture(picture); });
}

// In the placeholder's place and at its size, whatever size the network sent.
void DialogRequestsEntry::showSenderPicture(const std::shared_ptr<engine::Texture>& picture) {
    if (!picture_) {
        return;
    }
    picture_->setTexture(picture);
    // Takes over the new texture's own size, so width and height have to be set again after it.
    picture_->readjustSize();
    picture_->setWidth(kPictureSize);
    picture_->setHeight(kPictureSize);
    showsSenderPicture_ = true;
}

void DialogRequestsEntry::addTexts(const std::string& title, const std::string& line) {
    const auto text = [this](float y, float height, const std::string& words, float size,
                             std::uint32_t color) {
        auto field = engine::TextField::create(kTextWidth, height, words,
                                               std::string(GameConstants::FONT_HELVETICA), size, color);
        field->setHorizontalAlign(engine::HorizontalAlign::Left);
        field->setAutoScale(true);
        field->setTouchable(false);
        field->setPosition(kTextX, y);
        addChild(field);
        return field;
    };
    // The title spans y 6 to 26, where the second line begins; auto scale shrinks a long name into
    // the width of 138.
    title_ = text(kTitleY, kTitleHeight, title, kTitleSize, kTitleColor);
    line_ = text(kLineY, kLineHeight, line, kLineSize, kLineColor);
}

// The button only shows what a tap on the row does: the row takes the touch.
void DialogRequestsEntry::addActionButton(const std::string& caption, const char* face, float centreX) {
    button_ = engine::Button::create(Assets::GetTexture(face), caption);
    button_->setColor(GameConstants::COLOR_FACEBOOK_BLUE);
    button_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    button_->setFontSize(kButtonCaptionSize);
    button_->setFontColor(GameConstants::COLOR_PLATINUM);
    button_->setTouchable(false);
    GameDisplayHelpers::SetPivotPointToCenter(*button_);
    button_->setPosition(centreX, background_->height() / 2.0f);
    addChild(button_);
}

void DialogRequestsEntry::onTouch(engine::TouchEvent& event) {
    // A later press on the row replaces the one being followed, whose end then no longer matches
    // touchId_.
    if (const auto began = event.getTouch(this, engine::TouchPhase::Began)) {
        touchId_ = began->id();
        touchStart_ = began->globalLocation();
        return;
    }
    const auto ended = event.getTouch(this, engine::TouchPhase::Ended, touchId_);
    // touchId_ is negative once a press has been dealt with, so an end without a new press is no
    // tap.
    if (!ended || touchId_ < 0) {
        return;
    }
    touchId_ = -1;
    const engine::Point end = ended->globalLocation();
    // Compared in global coordinates, because the row moves along with a scrolling band and a drag
    // could look still in its own. Reaching the limit on either axis already counts as a drag.
    if (std::abs(end.x - touchStart_.x) >= kTapToleranceX ||
        std::abs(end.y - touchStart_.y) >= kTapToleranceY) {
        return;
    }
    // Run from a copy: the handler may lead to destroy(), which clears requestsPanel_.
    if (const auto panel = requestsPanel_) {
        panel(std::static_pointer_cast<DialogRequestsEntry>(shared_from_this()));
    }
}

void DialogRequestsEntry::destroy() {
    // Touches and the loader stop first, as both call into this row and use the parts dropped
    // below.
    touch_.cancel();
    pictureLoader_.reset();
    requestsPanel_ = nullptr;
    removeChildren(true);
    background_.reset();
    picture_.reset();
    title_.reset();
    line_.reset();
    button_.reset();
    engine::Sprite::destroy();
}
