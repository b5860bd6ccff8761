/*
 * The field's own text is the only record of progress: each tick reads its length to choose the
 * next step, so other code should not write to the field while the dots run.
 */
#include "dialogs/LoadingDots.h"

#include <string>
#include <string_view>

#include "common/GameServices.h"
#include "engine/animation/Juggler.h"
#include "engine/text/TextField.h"

namespace {

constexpr std::string_view kLoading = "Loading";
constexpr std::size_t kLongestLoading = 10;  // "Loading..."

}  // namespace

LoadingDots::LoadingDots(double periodSeconds) : periodSeconds_(periodSeconds) {}

void LoadingDots::start(const std::shared_ptr<engine::TextField>& field) {
    // Ends the beat of an earlier start, which would otherwise add dots alongside the new one.
    ticks_.invalidate();
    field_ = field;
    field->setText(std::string(kLoading));
    tick();
    // One repeating call keeps the beat exact, where re-arming each step would lose a frame.
    GameServices::juggler().repeatingCall(ticks_.token(), periodSeconds_, [this] { tick(); });
}

void LoadingDots::tick() {
    const auto field = field_.lock();
    if (!field) {
        ticks_.invalidate();
        return;
    }
    const std::string& text = field->text();
    // "Loading" has 7 characters, so dots are added at lengths 7, 8 and 9; at 10 the text drops
    // back to no dots, making a cycle of four steps.
    field->setText(text.size() < kLongestLoading ? text + "." : std::string(kLoading));
}

void LoadingDots::stop() {
    ticks_.invalidate();
}
