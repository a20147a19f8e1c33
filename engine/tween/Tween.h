// Tweens: a value of any float, vector or colour driven from its current value to an end value over
// time, through a getter/setter pair bound to a target object. A Tween is a cheap handle; copies share
// one tween, and an empty handle ignores every call. Tweens run in TweenManager::Update.
//
//   Tween::To(card, getX, setX, 3.f, 0.5f).SetEase(Ease::OutCirc).SetLoops(2, LoopType::Yoyo);
//
// What a caller must know:
// - The start value is read from the getter at the tween's first update after its delay, so setters
//   chained right after creation take effect. A new tween gets its first update in the next
//   TweenManager::Update call.
// - A tween whose target is destroyed (or marked dead) ends quietly: no more sets, no OnComplete.
// - Time left over when a loop ends carries into the next loop, so loops never drift from the clock.
// - A tween added to a Sequence belongs to it: the sequence drives it, and Kill/SetDelay/SetLoops on
//   the tween itself are refused (logged); its IsActive/IsComplete report its sequence's.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Sequence;
namespace detail {
class TweenCore;
struct TweenAccess;
} // namespace detail

enum class LoopType {
    Restart, // every loop plays from the start
    Yoyo,    // every second loop plays backwards
};

class Tween {
public:
    Tween() = default;

    static Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
    static Tween To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                    float duration);
    static Tween To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                    float duration);
    static Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                    float duration);

    // Shakes around the start value: int(vibrato × duration) segments (at least 2), each turning about
    // 180° ± randomness degrees in the XY plane (z swings with x). With fadeOut the swing falls linearly
    // to nothing; the last segment always returns to the start. snapping rounds to whole units.
    // Without SetEase the segments follow each other linearly in time.
    static Tween Shake(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                       Vec3 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                       bool fadeOut = true);
    // Swings to start + punch, back past the start by elasticity (0..1) of the swing, and so on with
    // a linearly decaying swing, ending at the start. Segments as for Shake.
    static Tween Punch(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch,
                       float duration, int vibrato = 10, float elasticity = 1);
    // Calls fn once `delay` seconds have passed (at the end of every loop when looped).
    static Tween DelayedCall(Object* target, float delay, std::function<void()> fn);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds); // before the first update only; on a sequence: a leading interval
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1 endless, 0 counts as 1
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetUnscaled(bool unscaled); // true: driven by real (unscaled) time
    Tween& From();                     // play from the given end value to the current value instead
    Tween& SetSnapping(bool snapping); // round float/vector values to whole units

    bool IsActive() const;   // alive and neither finished nor killed
    bool IsComplete() const; // reached its end (and ran OnComplete)
    float Duration() const;  // one loop, without the delay
    float Elapsed() const;   // seconds played since the delay, every loop counted
    Object* Target() const;  // null when none was given or the target is gone
    bool Valid() const { return static_cast<bool>(_core); }
    explicit operator bool() const { return Valid(); }
    bool operator==(const Tween& o) const { return _core == o._core; }

    // complete=true first jumps to the end value (of the current loop when endless) and runs
    // OnComplete. A kill asked for during TweenManager::Update stops the tween at once; its jump to the
    // end runs at the end of that update.
    void Kill(bool complete = false);

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> _core;
    friend struct detail::TweenAccess;
};

} // namespace engine
