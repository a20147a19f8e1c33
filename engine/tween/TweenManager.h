// Runs every tween once per frame. The engine loop calls Update after the components' Update; a
// tween made during this frame gets its first update in the next call.
#pragma once

namespace engine {

class Object;

class TweenManager {
public:
    // Advances every tween by its clock: scaledDt, or unscaledDt for SetUnscaled(true) tweens.
    static void Update(float scaledDt, float unscaledDt);
    // Kills every running tween and sequence bound to target (null: those bound to nothing); returns
    // how many were killed. Tweens inside a sequence go with their sequence.
    static int KillAll(const Object* target, bool complete = false);
    static int ActiveCount();
    static bool IsTweening(const Object* target);
    // Drops every tween without completing it (scene teardown, tests).
    static void Clear();
};

} // namespace engine
