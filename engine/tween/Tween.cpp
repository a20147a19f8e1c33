/*
 * Advances tweens by rendering them from a position on their own time line, and builds the handles
 * callers hold. A builder fills a core, binds the target's life token, registers the core with the
 * manager and returns a handle sharing it. Advance moves the playhead and passes it to Goto, which
 * captures the start value once, counts loop ends, applies the eased progress and fires
 * completion. Setter calls write straight into the shared core, so they matter only as far as Goto
 * has not yet used the value. Callbacks can kill the tween mid-step, which is why Halted is
 * checked again after they run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace detail {

// ---- TweenCore ---------------------------------------------------------------------------------

void TweenCore::BindTarget(Object* t)
{
    target = t;
    // Without a target the life token stays unset, and TargetAlive then reports true, so such a
    // tween runs until it ends or is killed.
    if (t) {
        life = t->Life();
        lifeRaw = life.lock().get();
    }
}

int TweenCore::EffectiveLoops() const
{
    int l = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    // An endless loop of nothing would never let a frame end.
    if (l < 0 && LoopLength() <= 0.0) l = 1;
    return l;
}

double TweenCore::FullDuration() const
{
    const int l = EffectiveLoops();
    if (l < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 0.5, duration 1 and 3 loops give 3.5 seconds.
    return static_cast<double>(delay) + LoopLength() * l;
}

double TweenCore::ElapsedSeconds() const
{
    const double t = std::min(time, FullDuration());
    return std::max(0.0, t - delay) + wrapped;
}

void TweenCore::Advance(double dt)
{
    // The negated test also turns a NaN step into zero. A zero step still reaches Goto, so a
    // paused clock can start and capture a tween.
    if (!(dt > 0.0)) dt = 0.0;
    Goto(std::min(time + dt, FullDuration()));
    // Endless tweens fold whole pairs of loops out of the playhead (pairs keep the yoyo direction), so
    // the position keeps its precision however long the tween runs.
    if (EffectiveLoops() < 0 && !Halted()) {
        // With 0.5 s loops, no delay and time 2.3, the period is 1, so two pairs fold: time
        // becomes 0.3, wrapped grows by 2 and loopsDone drops from 4 to 0. Refold lets a sequence
        // shift its own loop counter by the same amount. The period cannot be zero, because
        // EffectiveLoops never reports an empty loop as endless.
        const double period = 2.0 * LoopLength();
        const double active = time - delay;
        if (active >= period) {
            const double pairs = std::floor(active / period);
            time -= pairs * period;
            wrapped += pairs * period;
            const int folded = static_cast<int>(pairs) * 2;
            loopsDone -= folded;
            Refold(folded);
        }
    }
}

void TweenCore::Goto(double t)
{
    // Checked before anything else, so neither the getter, the setter nor a callback runs for a
    // dead target.
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    started = true;
    time = t;
    if (t < delay - TimeEpsilon) {
        // A from-tween shows its from-value through the delay; a rewound one goes back to its start.
        if (from && !captured) {
            Capture();
            captured = true;
        }
        if (captured) Apply(0.f);
        loopsDone = 0;
        completeFired = false;
        return;
    }
    if (!captured) {
        Capture();
        captured = true;
    }
    const int l = EffectiveLoops();
    const double active = std::max(0.0, t - delay);
    const double d = LoopLength();
    bool atEnd = false;
    int loop = 0;
    double local = 0.0;
    // An empty loop has no position to divide by, so it counts as finished at once; l is at least
    // 1 here.
    if (d <= 0.0) {
        atEnd = true;
        loop = l - 1;
    } else if (l > 0 && active >= d * l - TimeEpsilon) {
        atEnd = true;
        loop = l - 1;
        // The end belongs to the last loop. With two 1 s loops, active 2.0 gives loop 1 at local
        // 1; the division below would give loop 2 at local 0 and show the start value.
        local = d;
    } else {
        loop = static_cast<int>(std::floor((active + TimeEpsilon) / d));
        local = std::max(0.0, active - loop * d);
    }
    const int done = atEnd ? l : loop;
    // A step may cross several loop ends, and each gets its call: 0.1 s loops advanced from 0 to
    // 0.35 make three. If one of them kills the tween, nothing more is applied.
    while (loopsDone < done) {
        ++loopsDone;
        OnLoopEnd();
        if (Halted()) return;
    }
    // Lowers the count when the playhead has moved backwards, so those loop ends are reported
    // again on the next forward pass.
    loopsDone = done;
    float p = d > 0.0 ? static_cast<float>(local / d) : 1.f;
    // Odd loops are mirrored, so local progress 0.25 renders 0.75, and a yoyo with two loops
    // finishes on its start value.
    if (loopType == LoopType::Yoyo && (loop & 1)) p = 1.f - p;
    Apply(p);
    if (atEnd)
        FireComplete();
    else
        completeFired = false;
}

void TweenCore::Rewind()
{
    // Before capture there is no start value to restore, so only the counters are reset and the
    // target is left untouched.
    if (captured) {
        Goto(0.0);
        return;
    }
    time = 0.0;
    loopsDone = 0;
    completeFired = false;
}

void TweenCore::JumpToEnd()
{
    // Makes the current loop the last: with 3 loops done, loops becomes 4 and FullDuration is
    // finite, which the Goto below needs.
    if (EffectiveLoops() < 0) loops = loopsDone + 1;
    // The loops jumped over run no loop-end calls; the last one does.
    loopsDone = std::max(loopsDone, EffectiveLoops() - 1);
    Goto(FullDuration());
}

void TweenCore::SetDelay(float seconds)
{
    if (nested) {
        Log::Error("Tween: a tween inside a sequence cannot change its delay");
        return;
    }
    // The playhead includes the delay, so changing it midway would shift the position within the
    // loop.
    if (started) {
        Log::Error("Tween: the delay cannot change once the tween has started");
        return;
    }
    delay = std::max(0.f, seconds);
}

void TweenCore::FireComplete()
{
    if (completeFired) return;
    completeFired = true;
    // Set before the callback, so IsComplete is already true inside it. A nested tween stays
    // unmarked, since its sequence may play it again.
    if (!nested) complete = true;
    if (!onComplete) return;
    // Moved out for the call: the callback may replace its own slot.
    std::function<void()> fn = std::move(onComplete);
    fn();
    // Put back unless the callback installed a new one, so a later pass can fire it again.
    if (!onComplete) onComplete = std::move(fn);
}

// ---- shakes and punches ------------------------------------------------------------------------

int WaypointCore::SegmentCount(int vibrato, float duration)
{
    // A hair of slack so that 10 × 0.7 s counts as 7 segments, not 6.
    const float v = static_cast<float>(vibrato) * duration + 1e-3f;
    // NaN also lands here, and the cap below is tested before the cast so that a huge product
    // cannot overflow the int.
    if (!(v >= 2.f)) return 2;
    if (v > 10000.f) return 10000; // past this a shake is noise, and memory
    return static_cast<int>(v);
}

void WaypointCore::BuildPunch(Vec3 punch, float elasticity)
{
    const std::size_t n = points.size();
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // With 4 points and elasticity 0.5, the offsets are punch, -1/3 punch, +1/3 punch and
        // zero. The loop bound keeps n - 1 at 1 or more, so the division is defined.
        const float m = static_cast<float>(n - 1 - k) / static_cast<float>(n - 1);
        points[k] = (k % 2 == 0) ? punch * m : punch * (-m * elasticity);
    }
    if (n) points[n - 1] = Vec3{};
}

void WaypointCore::BuildShake()
{
    const std::size_t n = points.size();
    float angle = LookRandom::Range(0.f, 360.f);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // The first swing takes a random direction; later ones turn back by half a circle, give or
        // take randomness. At randomness 0 the shake stays on one line.
        if (k > 0) angle += 180.f + LookRandom::Range(-randomness, randomness);
        const float m = fadeOut ? static_cast<float>(n - 1 - k) / static_cast<float>(n - 1) : 1.f;
        const float rad = angle * PI / 180.f;
        const float c = std::cos(rad), s = std::sin(rad);
        points[k] = Vec3(strength.x * c * m, strength.y * s * m, strength.z * c * m);
    }
    if (n) points[n - 1] = Vec3{};
}

void WaypointCore::Capture()
{
    _start = get ? get() : Vec3{};
    // Shake points are drawn here rather than in the builder. Goto captures only while captured is
    // false, so later loops replay the same path.
    if (isShake) BuildShake();
}

void WaypointCore::Apply(float progress)
{
    // Clamped because an ease may overshoot 0..1, which would index outside the points.
    const float e = Clamp01(ease == Ease::Unset ? progress : EaseEvaluate(ease, progress));
    Vec3 v = _start;
    const std::size_t n = points.size();
    // Both ends skip the offsets and set the exact start value, unsnapped.
    if (e > 0.f && e < 1.f && n) {
        // With 4 points and e = 0.375, x is 1.5: halfway in time from points[0] to points[1].
        // Segment 0 leaves from a zero offset.
        const float x = e * static_cast<float>(n);
        const std::size_t i = std::min(static_cast<std::size_t>(x), n - 1);
        const float s = x - static_cast<float>(i);
        const Vec3 a = i ? points[i - 1] : Vec3{};
        v = _start + Lerp(a, points[i], EaseEvaluate(Ease::OutQuad, s));
        if (snapping) v = Snap(v);
    }
    if (set) set(v);
}

// ---- builders ----------------------------------------------------------------------------------

template <class T>
Tween MakeTo(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration)
{
    auto c = std::make_shared<ValueCore<T>>();
    c->BindTarget(target);
    c->get = std::move(get);
    c->set = std::move(set);
    c->endValue = end;
    c->duration = std::max(0.f, duration);
    // The manager's shared copy keeps the tween running even if the caller drops the handle.
    RegisterTween(c);
    return TweenAccess::Wrap(std::move(c));
}

} // namespace detail

using detail::TweenAccess;

Tween Tween::To(Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                float duration)
{
    return detail::MakeTo<float>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                float duration)
{
    return detail::MakeTo<Vec2>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                float duration)
{
    return detail::MakeTo<Vec3>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                float duration)
{
    return detail::MakeTo<Color>(target, std::move(get), std::move(set), end, duration);
}

Tween Tween::Shake(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, float duration,
                   Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
{
    auto c = std::make_shared<detail::WaypointCore>();
    c->BindTarget(target);
    c->get = std::move(get);
    c->set = std::move(set);
    c->duration = std::max(0.f, duration);
    c->isShake = true;
    c->strength = strength;
    c->randomness = Clamp(randomness, 0.f, 180.f);
    c->snapping = snapping;
    c->fadeOut = fadeOut;
    // Only sized here; the offsets are filled in at capture.
    c->points.resize(static_cast<std::size_t>(detail::WaypointCore::SegmentCount(vibrato, c->duration)));
    detail::RegisterTween(c);
    return TweenAccess::Wrap(std::move(c));
}

Tween Tween::Punch(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch,
                   float duration, int vibrato, float elasticity)
{
    auto c = std::make_shared<detail::WaypointCore>();
    c->BindTarget(target);
    c->get = std::move(get);
    c->set = std::move(set);
    c->duration = std::max(0.f, duration);
    c->isShake = false;
    c->points.resize(static_cast<std::size_t>(detail::WaypointCore::SegmentCount(vibrato, c->duration)));
    // Punch offsets hold no randomness and are relative to the start, so they can be built before
    // the start value is known.
    c->BuildPunch(punch, Clamp01(elasticity));
    detail::RegisterTween(c);
    return TweenAccess::Wrap(std::move(c));
}

Tween Tween::DelayedCall(Object* target, float delay, std::function<void()> fn)
{
    auto c = std::make_shared<detail::CallCore>();
    c->BindTarget(target);
    // The wait is stored as the loop length, not as a delay, so looping repeats it: 2 s with 3
    // loops calls fn at 2, 4 and 6 s.
    c->duration = std::max(0.f, delay);
    c->fn = std::move(fn);
    detail::RegisterTween(c);
    return TweenAccess::Wrap(std::move(c));
}

// ---- handle ------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease)
{
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    if (_core) _core->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type)
{
    if (!_core) return *this;
    if (_core->nested) {
        Log::Error("Tween: a tween inside a sequence cannot change its loops");
        return *this;
    }
    _core->loops = loops < 0 ? -1 : loops;
    _core->loopType = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn)
{
    if (_core) _core->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled)
{
    if (_core) _core->unscaled = unscaled;
    return *this;
}

Tween& Tween::From()
{
    // Capture decides which end is which, so the direction is fixed from then on.
    if (_core && !_core->captured) _core->from = true;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping)
{
    if (_core) _core->snapping = snapping;
    return *this;
}

bool Tween::IsActive() const { return _core && detail::CoreIsActive(*_core); }
bool Tween::IsComplete() const { return _core && detail::CoreIsComplete(*_core); }
float Tween::Duration() const { return _core ? static_cast<float>(_core->LoopLength()) : 0.f; }
float Tween::Elapsed() const { return _core ? static_cast<float>(_core->ElapsedSeconds()) : 0.f; }

Object* Tween::Target() const
{
    // The life check comes before the pointer is handed out, so a destroyed target yields null
    // instead of a dangling address.
    if (!_core || !_core->target || !_core->TargetAlive()) return nullptr;
    return _core->target;
}

void Tween::Kill(bool complete)
{
    if (_core) detail::KillTween(_core, complete);
}

} // namespace engine
