/*
 * Shows the fixed message through TimedDialog::showNearTop with its own size and height; the toast
 * then times and removes itself.
 */
#include "dialogs/TokenRefusedNotice.h"

#include "dialogs/TimedDialog.h"

namespace {

constexpr float kFontSize = 16.0f;
constexpr TimedDialog::Size kBox{200.0f, 30.0f};
constexpr float kCentreFromTop = 30.0f;

}  // namespace

void TokenRefusedNotice::showOver(engine::DisplayObjectContainer& container) {
    TimedDialog::showNearTop(container, MESSAGE, kFontSize, kBox, kCentreFromTop);
}
