#pragma once

namespace engine {

// An easing maps the linear progress of a tween (0 at its start, 1 at its end) to the share of
// the way its values have gone. Every easing returns exactly 0 at 0 and exactly 1 at 1; in
// between, back and elastic curves overshoot.
using Easing = float (*)(float progress);

namespace Ease {

float linear(float t);

float quadIn(float t);
// The easing of every tween that names none.
float quadOut(float t);
float quadInOut(float t);

float cubicIn(float t);
float cubicOut(float t);

float quartIn(float t);
float quartOut(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float expoIn(float t);
float expoOut(float t);

// Overshoot 1.70158: about a tenth past the end (backOut) or before the start (backIn).
float backIn(float t);
float backOut(float t);

// Amplitude 1, period 0.3 of the tween's duration.
float elasticOut(float t);

float bounceOut(float t);

}  // namespace Ease
}  // namespace engine
