/*
 * Turns normalised time into the progress of one easing curve and keeps no state between calls.
 * The time is clamped first, then a switch works out the chosen curve in closed form. Where an
 * in-out curve has two branches, they split at the midpoint, and both give 0.5 there.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

float EaseEvaluate(Ease ease, float t)
{
    // The circle curves rely on this clamp: with t above 1, 1 - t * t would be negative under the
    // square root.
    t = Clamp01(t);
    constexpr float c1 = EaseBackOvershoot;
    constexpr float c2 = c1 * 1.525f; // the in-out back curve overshoots on both halves
    constexpr float c3 = c1 + 1.f;
    constexpr float c4 = 2.f * PI / 3.f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
        return t * (2.f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.f * t * t : 1.f - (2.f - 2.f * t) * (2.f - 2.f * t) / 2.f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1.f - t;
        return 1.f - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.f * t * t * t;
        float u = 2.f - 2.f * t;
        return 1.f - u * u * u / 2.f;
    }
    case Ease::InSine:
        return 1.f - std::cos(t * PI / 2.f);
    case Ease::OutSine:
        return std::sin(t * PI / 2.f);
    case Ease::InOutSine:
        return (1.f - std::cos(PI * t)) / 2.f;
    case Ease::InCirc:
        return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc: {
        if (t < 0.5f) return (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f;
        float u = 2.f - 2.f * t;
        return (std::sqrt(1.f - u * u) + 1.f) / 2.f;
    }
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
        float u = t - 1.f;
        return 1.f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2.f * t;
            return u * u * ((c2 + 1.f) * u - c2) / 2.f;
        }
        float u = 2.f * t - 2.f;
        return (u * u * ((c2 + 1.f) * u + c2) + 2.f) / 2.f;
    }
    case Ease::InElastic:
        // The formula alone gives about -0.0005 at 0, so the ends are returned exactly.
        if (t <= 0.f || t >= 1.f) return t;
        return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * c4);
    case Ease::OutElastic:
        // Here the formula misses at the far end, with about 1.0005 at 1.
        if (t <= 0.f || t >= 1.f) return t;
        return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * c4) + 1.f;
    case Ease::OutBounce: {
        // n1 is d1 squared, so the first parabola reaches 1 at t = 1 / d1. Each later arc is
        // centred on its lowest point and raised to meet 1 at its edges: at 2 / d1 the second
        // gives 0.25 + 0.75.
        constexpr float n1 = 7.5625f, d1 = 2.75f;
        if (t < 1.f / d1) return n1 * t * t;
        if (t < 2.f / d1) {
            t -= 1.5f / d1;
            return n1 * t * t + 0.75f;
        }
        if (t < 2.5f / d1) {
            t -= 2.25f / d1;
            return n1 * t * t + 0.9375f;
        }
        t -= 2.625f / d1;
        return n1 * t * t + 0.984375f;
    }
    }
    // Reached only by a value that is no enumerator, which then acts as linear.
    return t;
}

} // namespace engine
