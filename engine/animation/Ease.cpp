/*
 * Reshapes the linear progress of a tween with stateless functions, so one function pointer can
 * serve many tweens. Where a curve has both forms, Out is In mirrored: 1 - in(1 - t). Several
 * curves extrapolate outside 0..1, so progress should be clamped before it gets here.
 */
#include "engine/animation/Ease.h"

#include <cmath>
#include <numbers>

namespace engine::Ease {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

}  // namespace

float linear(float t) {
    return t;
}

float quadIn(float t) {
    return t * t;
}

float quadOut(float t) {
    return t * (2.0f - t);
}

// Two half-size parabolas meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float quadInOut(float t) {
    if (t < 0.5f) {
        return 2.0f * t * t;
    }
    const float u = 1.0f - t;
    return 1.0f - 2.0f * u * u;
}

float cubicIn(float t) {
    return t * t * t;
}

float cubicOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

float quartIn(float t) {
    return t * t * t * t;
}

float quartOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u * u;
}

// The trigonometric and exponential curves do not land on 0 and 1 exactly in float arithmetic,
// so their end points are pinned: a tween must end on its target value, not a hair beside it.
float sineIn(float t) {
    if (t >= 1.0f) {
        return 1.0f;
    }
    return 1.0f - std::cos(t * kPi / 2.0f);
}

float sineOut(float t) {
    if (t >= 1.0f) {
        return 1.0f;
    }
    return std::sin(t * kPi / 2.0f);
}

float sineInOut(float t) {
    if (t >= 1.0f) {
        return 1.0f;
    }
    return 0.5f * (1.0f - std::cos(kPi * t));
}

float expoIn(float t) {
    // Without the pin, the curve would start at 2^-10, about 0.001, and a tween would jump on its
    // first frame.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return std::exp2(10.0f * (t - 1.0f));
}

float expoOut(float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return 1.0f - std::exp2(-10.0f * t);
}

float backIn(float t) {
    if (t >= 1.0f) {
        return 1.0f;
    }
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float backOut(float t) {
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

float elasticOut(float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // With amplitude 1 the phase shift is a quarter period.
    const float shift = kElasticPeriod / 4.0f;
    // The shift makes the sine -1 at t = 0, so the curve starts at 0. It first crosses 1 at t =
    // 0.075 and reaches about 1.35 at t = 0.15.
    return std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * kPi / kElasticPeriod) + 1.0f;
}

float bounceOut(float t) {
    // k is d squared, so the first arc reaches 1 at t = 1 / d. Each later arc is the same
    // parabola, centred on its bounce and raised so that it meets its neighbours at 1: half a unit
    // of 1 / d from the centre adds 0.25 to 0.75.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return k * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

}  // namespace engine::Ease
