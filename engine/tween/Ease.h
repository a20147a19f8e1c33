// Easing curves: pure functions from normalised time to normalised progress. Unset stands for the
// engine's default curve (out-quad), so a tween that names no curve still decelerates into place.
#pragma once

namespace engine {

enum class Ease {
    Unset,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    OutBounce,
};

// The back curves overshoot by this much (about 10% past the end).
constexpr float EaseBackOvershoot = 1.70158f;

// t is clamped to [0, 1]; every curve gives 0 at 0 and 1 at 1 (back and elastic leave [0, 1] between).
float EaseEvaluate(Ease ease, float t);

} // namespace engine
