/*
 * Construction lays down only the backdrop; the bar and the dialog wait for the first arrival on
 * the stage, when a one-shot listener runs build. The bar is made first because the dialog is
 * handed it, and it is added first, so the dialog lies over it. The teardown lets go of both and
 * leaves the children to the base sprite.
 */
#include "dialogs/GiftCenterPreview.h"

#include <cstdint>
#include <vector>

#include "GameDisplayHelpers.h"
#include "QuillmoorFBAppRequestData.h"
#include "SlotMachine/BalanceManager.h"
#include "UserInfo.h"
#include "dialogs/DialogRequests.h"
#include "engine/display/Quad.h"
#include "engine/events/Event.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;
constexpr float kBarY = 20.0f;
constexpr double kDemoBalance = 25000.0;

std::vector<std::shared_ptr<QuillmoorFBAppRequestData>> sampleMailbox() {
    const auto request = [](const char* id, int type, const char* sender, const char* name) {
        return std::make_shared<QuillmoorFBAppRequestData>(id, type, sender, name, "");
    };
    return {request("9001_1", 302, "10001", "Alexandra Rivera"), request("9001_2", 301, "10002", "Sam"),
            request("9001_3", 0, "10003", "Jordan Okafor-Lindqvist"),
            request("9001_4", 302, "10004", "Priya Natarajan")};
}

}  // namespace

GiftCenterPreview::GiftCenterPreview(bool empty) : empty_(empty) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
}

std::shared_ptr<GiftCenterPreview> GiftCenterPreview::create(const std::string& name) {
    // Only this exact name empties the mailbox; another name gets the sample requests and is not
    // refused.
    auto preview = std::make_shared<GiftCenterPreview>(name == "gift-center-empty");
    // Built on the stage, where the bar takes its first tick as it is added.
    preview->shown_ =
        preview->addEventListener(engine::Event::ADDED_TO_STAGE, [raw = preview.get()](engine::Event&) {
            // Cancelled before building, so a second arrival on the stage cannot add another bar
            // and dialog.
            raw->shown_.cancel();
            raw->build();
        });
    return preview;
}

void GiftCenterPreview::build() {
    // This writes to the shared user record, not to the preview, and comes before the bar is
    // created so that the demo amount is already in place.
    UserInfo::getInstance().creditBalance = kDemoBalance;
    bar_ = BalanceManager::create();
    bar_->setPosition(GameDisplayHelpers::ScreenSize().width * 0.5f - 10.0f, kBarY);
    addChild(bar_);
    dialog_ = DialogRequests::create(
        empty_ ? std::vector<std::shared_ptr<QuillmoorFBAppRequestData>>{} : sampleMailbox(), bar_);
    addChild(dialog_);
}

void GiftCenterPreview::destroy() {
    shown_.cancel();
    dialog_.reset();
    bar_.reset();
    engine::Sprite::destroy();
}
