// Engine-internal: the state behind Tween and Sequence handles. Game code uses Tween.h/Sequence.h.
//
// Every tween is rendered from a position on its own time line (Goto): the manager advances top-level
// tweens by their clock, a sequence positions its elements on its time line. Rendering from a
// position rather than stepping by deltas is what carries leftover time over loop ends and lets a
// sequence play its elements backwards for yoyo loops.
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

// Float clocks add up a hair short of round numbers (3 × 0.1f < 0.3f); closer than this counts as there.
constexpr double TimeEpsilon = 1e-5;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // ---- set up by the builders and setters
    Object* target = nullptr;
    std::weak_ptr<const LifeToken> life;
    const LifeToken* lifeRaw = nullptr; // read only while `life` has not expired
    float delay = 0.f;
    float duration = 0.f; // one loop
    int loops = 1;        // -1 endless, 0 counts as 1
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    bool unscaled = false;
    bool from = false;
    bool snapping = false;
    std::function<void()> onComplete;

    // ---- state
    double time = 0.0;    // playhead, delay included
    double wrapped = 0.0; // seconds an endless tween has folded out of `time`
    int loopsDone = 0;    // loop ends seen so far
    bool started = false; // had its first update
    bool captured = false;
    bool complete = false;      // a top-level tween that reached its end
    bool completeFired = false; // OnComplete ran for the current pass
    bool killed = false;
    bool killRequested = false; // killed during an update; settled at its end
    bool completing = false;    // inside Kill(true)'s jump
    bool nested = false;        // belongs to a sequence
    std::weak_ptr<TweenCore> parent;

    void BindTarget(Object* t);
    bool TargetAlive() const { return !target || (!life.expired() && lifeRaw->alive); }
    bool Halted() const { return killed || killRequested; }
    // One loop; a sequence keeps its own in double so its end never falls short of its last element.
    virtual double LoopLength() const { return duration; }
    int EffectiveLoops() const; // -1 endless
    double FullDuration() const;
    double ElapsedSeconds() const;

    // Advances a tween the manager drives by dt seconds of its clock.
    void Advance(double dt);
    // Renders the tween at position t of its own time line and runs the callbacks passed on the way.
    virtual void Goto(double t);
    // Back to the state before its start (a restart loop of the enclosing sequence).
    virtual void Rewind();
    // Kill(true): straight to the end of the last loop (or of the current one when endless).
    virtual void JumpToEnd();
    virtual void SetDelay(float seconds);

protected:
    virtual void Capture() {}
    virtual void Apply(float progress) { (void)progress; }
    virtual void OnLoopEnd() {}
    virtual void Refold(int loopsFolded) { (void)loopsFolded; }
    void FireComplete();
};

// Snapping rounds to whole units; colours are left alone.
inline float Snap(float v) { return std::round(v); }
inline Vec2 Snap(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vec3 Snap(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color Snap(Color v) { return v; }

template <class T>
class ValueCore final : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    T endValue{};

protected:
    void Capture() override
    {
        T current = get ? get() : T{};
        _a = from ? endValue : current;
        _b = from ? current : endValue;
    }
    void Apply(float progress) override
    {
        if (!set) return;
        T v = progress <= 0.f ? _a : progress >= 1.f ? _b : Lerp(_a, _b, EaseEvaluate(ease, progress));
        set(snapping ? Snap(v) : v);
    }

private:
    T _a{}, _b{};
};

// Shakes and punches: offsets through precomputed way-points, added to the value at the start.
class WaypointCore final : public TweenCore {
public:
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    std::vector<Vec3> points; // offsets; the last is zero
    bool isShake = true;
    Vec3 strength;
    float randomness = 90.f;
    bool fadeOut = true;

    static int SegmentCount(int vibrato, float duration);
    void BuildPunch(Vec3 punch, float elasticity);

protected:
    void Capture() override;
    void Apply(float progress) override;

private:
    void BuildShake();
    Vec3 _start;
};

class CallCore final : public TweenCore {
public:
    std::function<void()> fn;

protected:
    void OnLoopEnd() override
    {
        if (fn) fn();
    }
};

class SequenceCore final : public TweenCore {
public:
    struct Element {
        double pos = 0.0; // from the end of the leading interval
        double len = 0.0;
        std::shared_ptr<TweenCore> core; // null for a callback
        std::function<void()> callback;
        bool reached = false; // touched since the last rewind
    };

    ~SequenceCore() override;

    // Timeline building; each refuses (logged) once the sequence has started or been nested.
    bool CanChange(const char* what) const;
    void Add(double pos, std::shared_ptr<TweenCore> core);
    void AddCallback(double pos, std::function<void()> fn);
    void Extend(double end);
    void Prepend(double seconds);
    double Content() const { return _content; }
    double LastStart() const { return _lastStart; }
    void SetLastStart(double t) { _lastStart = t; }

    double LoopLength() const override { return _lead + _content; }
    void Goto(double t) override;
    void Rewind() override;
    void JumpToEnd() override;
    void SetDelay(float seconds) override;

protected:
    void Refold(int loopsFolded) override { _curLoop -= loopsFolded; }

private:
    void SyncDuration() { duration = static_cast<float>(_lead + _content); }
    void Begin();
    double ContentPos(int loop, double local) const;
    void StepTo(double pos);
    void Step(double from, double to, bool first);
    void Touch(Element& e, double to);
    void RewindChildren();

    std::vector<Element> _elements;
    std::vector<std::size_t> _order; // elements by start position, fixed at the first update
    double _lead = 0.0, _content = 0.0, _lastStart = 0.0;
    bool _begun = false, _firstStep = true;
    int _curLoop = 0;
    double _curPos = 0.0; // last rendered position on the content time line
};

// Manager entry points for the handles.
void RegisterTween(std::shared_ptr<TweenCore> core);
void KillTween(const std::shared_ptr<TweenCore>& core, bool complete);
bool CoreIsActive(const TweenCore& core);
bool CoreIsComplete(const TweenCore& core);

struct TweenAccess {
    static Tween Wrap(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }
    static const std::shared_ptr<TweenCore>& Core(const Tween& t) { return t._core; }
};

} // namespace engine::detail
