/*
 * Counts a shown number up or down by letting the shared juggler drive one float, from which each
 * step derives the value and rewrites the text. increment stores the two ends and starts the
 * tween, whose setter calls showProgress. destroy takes the tween off before the field goes.
 */
#include "widgets/IncrementingTextField.h"

#include <cmath>

#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/animation/Juggler.h"

namespace {

constexpr engine::PropertyKey kCount{"count"};

}  // namespace

IncrementingTextField::IncrementingTextField(int width, int height, std::string text, std::string fontName,
                                             float fontSize, std::uint32_t color, bool /*bold*/)
    : TextField(static_cast<float>(width), static_cast<float>(height), std::move(text), std::move(fontName),
                fontSize, color) {}

void IncrementingTextField::increment(std::int64_t from, std::int64_t to, double duration, double delay) {
    currentValue = from;
    from_ = from;
    to_ = to;
    // The tween's getter reads this, so a share left at 1 by an earlier count would leave nothing
    // to move.
    progress_ = 0.0f;
    auto self = std::static_pointer_cast<IncrementingTextField>(shared_from_this());
    // The tween moves a share from 0 to 1 and the value is worked out from it in 64 bits, so
    // large amounts land exactly instead of on the nearest float.
    GameServices::juggler()
        .tween(self, duration)
        .delay(delay)
        .animate(
            kCount, [](IncrementingTextField& field) { return field.progress_; },
            [](IncrementingTextField& field, float progress) { field.showProgress(progress); }, 1.0f);
}

void IncrementingTextField::showProgress(float progress) {
    progress_ = progress;
    if (progress >= 1.0f) {
        currentValue = to_;
    } else {
        // Truncating towards zero works for both directions: 100 to 201 at 0.5 gives 50.5, cut to
        // 50, and shows 150; 201 to 100 shows 151.
        const double span = static_cast<double>(to_ - from_);
        currentValue = from_ + static_cast<std::int64_t>(std::trunc(span * progress));
    }
    setText(prefix + GameHelpers::AddCommas(static_cast<double>(currentValue)));
}

void IncrementingTextField::destroy() {
    GameServices::juggler().removeTweens(weak_from_this());
    if (parent() != nullptr) {
        removeFromParent();
    }
    TextField::destroy();
}
