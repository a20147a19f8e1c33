/*
 * Plays tweens and callbacks laid out on one time line, as a tween that can itself be nested.
 * Building calls pass CanChange and then store elements with a position and a length; the first
 * Begin closes building and fixes the playing order. From then on Goto turns total time into a
 * loop and a position in it, and Step hands that position to the elements the move passes over.
 * Since callbacks and children may halt the sequence in the middle of a step, playing checks
 * Halted after each one.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace detail {

// ---- building ----------------------------------------------------------------------------------

SequenceCore::~SequenceCore()
{
    // Handles to our elements outlive us: they report how we ended.
    for (auto& e : _elements) {
        if (!e.core) continue;
        if (complete)
            e.core->complete = true;
        else
            e.core->killed = true;
    }
}

// A nested sequence is refused too, because its parent stored its length when it was added and
// would not notice it growing.
bool SequenceCore::CanChange(const char* what) const
{
    if (started || nested || Halted() || complete) {
        Log::Error(std::string("Sequence: cannot ") + what + " once the sequence has started");
        return false;
    }
    return true;
}

// Takes over a tween that has not run yet. Appending 2 seconds to a content of 3 gives position 3
// and length 2, moves the content end to 5 and lets a following Join start at 3.
void SequenceCore::Add(double pos, std::shared_ptr<TweenCore> core)
{
    const char* refusal = nullptr;
    if (!core)
        refusal = "Sequence: cannot add an empty tween";
    else if (core.get() == this)
        refusal = "Sequence: cannot add a sequence to itself";
    else if (core->nested)
        refusal = "Sequence: the tween is already in a sequence";
    else if (core->started || core->Halted() || core->complete)
        refusal = "Sequence: the tween has already started on its own";
    if (refusal) {
        Log::Error(refusal);
        return;
    }
    if (core->EffectiveLoops() < 0) {
        Log::Warning("Sequence: an endless tween inside a sequence plays once");
        // Must come before FullDuration is read below, as an endless tween has no finite length to
        // place.
        core->loops = 1;
    }
    core->nested = true;
    // The parent link is weak because the element owns the child; a shared pointer both ways would
    // keep the two alive forever.
    core->parent = weak_from_this();
    Element e;
    e.pos = std::max(0.0, pos);
    e.len = core->FullDuration();
    e.core = std::move(core);
    Extend(e.pos + e.len);
    _lastStart = e.pos;
    _elements.push_back(std::move(e));
}

// A callback is an element of length 0, so it moves the content end only when placed beyond it. A
// Join that follows starts at the callback's position.
void SequenceCore::AddCallback(double pos, std::function<void()> fn)
{
    Element e;
    e.pos = std::max(0.0, pos);
    e.callback = std::move(fn);
    Extend(e.pos);
    _lastStart = e.pos;
    _elements.push_back(std::move(e));
}

// The content end only moves outwards: an element that ends inside the present content leaves the
// length as it was.
void SequenceCore::Extend(double end)
{
    _content = std::max(_content, end);
    SyncDuration();
}

// Elements at 0 and 2 with a content of 3 become 1 and 3 with a content of 4 after one second is
// prepended. A following Join starts at 0, together with the new interval.
void SequenceCore::Prepend(double seconds)
{
    for (auto& e : _elements) e.pos += seconds;
    _content += seconds;
    _lastStart = 0.0;
    SyncDuration();
}

void SequenceCore::SetDelay(float seconds)
{
    if (!CanChange("change the delay")) return;
    // The delay is kept apart from element positions and added only while playing, so it can be
    // set before or after elements are added.
    _lead = std::max(0.f, seconds);
    SyncDuration();
}

// ---- playing -----------------------------------------------------------------------------------

void SequenceCore::Begin()
{
    if (!started) {
        started = true;
        // Sorting indices leaves the elements in place, and the stable sort keeps those with equal
        // positions in the order they were added.
        _order.resize(_elements.size());
        for (std::size_t i = 0; i < _order.size(); ++i) _order[i] = i;
        std::stable_sort(_order.begin(), _order.end(),
                         [this](std::size_t a, std::size_t b) { return _elements[a].pos < _elements[b].pos; });
    }
    // Separate from `started`: Rewind clears this flag to play from the top again, while the order
    // stays valid and building stays closed.
    if (!_begun) {
        _begun = true;
        _curLoop = 0;
        _curPos = 0.0;
        _firstStep = true;
    }
}

// Maps time within a loop to a position on the time line. With a length of 4, local time 1 in an
// odd yoyo loop is mirrored from 0.25 to 0.75 and gives 3. An unset ease means linear here, and a
// curve that overshoots is cut to the ends.
double SequenceCore::ContentPos(int loop, double local) const
{
    const double d = LoopLength();
    if (d <= 0.0) return 0.0;
    double u = std::clamp(local / d, 0.0, 1.0);
    if (loopType == LoopType::Yoyo && (loop & 1)) u = 1.0 - u;
    if (ease != Ease::Unset && ease != Ease::Linear && u > 0.0 && u < 1.0)
        u = Clamp01(EaseEvaluate(ease, static_cast<float>(u)));
    return u * d;
}

void SequenceCore::Touch(Element& e, double to)
{
    e.reached = true;
    if (e.core) {
        // A step beyond the element's end still gives the child exactly its end, so a long frame
        // cannot leave it short.
        e.core->Goto(std::clamp(to - (_lead + e.pos), 0.0, e.len));
    } else if (e.callback) {
        e.callback(); // the time line is frozen by now, so the callback cannot disturb `_elements`
    }
}

// Renders every element the step from `from` to `to` passes over, in time order (reverse order when
// playing backwards) so that of two elements on one value the later one wins.
void SequenceCore::Step(double from, double to, bool first)
{
    if (to >= from) {
        for (std::size_t idx : _order) {
            Element& e = _elements[idx];
            if (e.core && e.core->killed) continue;
            const double p = _lead + e.pos, end = p + e.len;
            if (p > to) continue;
            // An element ending exactly at `from` was handled by the previous step, so a callback
            // at 2 runs on the step from 1 to 2 and not again from 2 to 3. The first step has no
            // predecessor and must include it, or a callback at 0 would never run.
            if (end > from || (first && end >= from)) Touch(e, to);
            if (Halted()) return;
        }
    } else {
        for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
            Element& e = _elements[*it];
            if (e.core && e.core->killed) continue;
            const double p = _lead + e.pos, end = p + e.len;
            // The mirrored rule: an element starting exactly at `from` is left out, one ending
            // exactly at `to` is included.
            if (p < from && end >= to) Touch(e, to);
            if (Halted()) return;
        }
    }
}

void SequenceCore::StepTo(double pos)
{
    Step(_curPos, pos, _firstStep);
    _curPos = pos;
    _firstStep = false;
}

void SequenceCore::RewindChildren()
{
    // Later elements are undone before earlier ones, and those never reached are left untouched.
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        Element& e = _elements[*it];
        if (!e.reached) continue;
        e.reached = false;
        if (e.core && !e.core->killed) e.core->Rewind();
    }
}

// `t` counts across all loops. The loops between the current one and the wanted one are stepped
// through one by one, so a long frame does not lose their callbacks.
void SequenceCore::Goto(double t)
{
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    Begin();
    time = t;
    const double d = LoopLength();
    const int l = EffectiveLoops();
    if (d <= 0.0) {
        // Nothing but callbacks at time 0: every loop at once.
        if (completeFired) return;
        for (int k = 0; k < l; ++k) {
            if (k > 0) {
                RewindChildren();
                _firstStep = true;
                _curPos = 0.0;
            }
            StepTo(0.0);
            if (Halted()) return;
        }
        FireComplete();
        return;
    }
    bool atEnd = false;
    int loop = 0;
    double local = 0.0;
    // The end belongs to the last loop: with 3 loops of 2 seconds, t = 6 is loop 2 at local time
    // 2, not the start of a loop 3.
    if (l > 0 && t >= d * l - TimeEpsilon) {
        atEnd = true;
        loop = l - 1;
        local = d;
    } else {
        // The epsilon counts a time just short of a boundary as the next loop; the clamp below
        // then turns the slightly negative local time into 0.
        loop = static_cast<int>(std::floor((std::max(0.0, t) + TimeEpsilon) / d));
        local = std::max(0.0, t - loop * d);
    }
    while (_curLoop < loop) {
        StepTo(ContentPos(_curLoop, d));
        if (Halted()) return;
        ++_curLoop;
        // Restart jumps back to 0 with fresh children. Yoyo needs no jump, since the next loop
        // begins where this one ended.
        if (loopType == LoopType::Restart) {
            RewindChildren();
            _curPos = 0.0;
            _firstStep = true;
        }
    }
    while (_curLoop > loop) { // only when an enclosing sequence plays us backwards
        StepTo(ContentPos(_curLoop, 0.0));
        if (Halted()) return;
        --_curLoop;
        // The earlier loop is played forward to its end first, so that going backwards continues
        // from there.
        if (loopType == LoopType::Restart) {
            _curPos = 0.0;
            _firstStep = true;
            StepTo(ContentPos(_curLoop, d));
            if (Halted()) return;
        }
    }
    StepTo(ContentPos(_curLoop, local));
    if (Halted()) return;
    if (atEnd)
        FireComplete();
    else
        completeFired = false;
}

void SequenceCore::Rewind()
{
    // Has to run while the `reached` marks from playing are still set, as they select the children
    // to rewind.
    RewindChildren();
    _begun = false;
    time = 0.0;
    loopsDone = 0;
    completeFired = false;
}

void SequenceCore::JumpToEnd()
{
    Begin();
    // An endless sequence gets an end by making the current loop its last.
    if (EffectiveLoops() < 0) loops = _curLoop + 1;
    const int last = EffectiveLoops() - 1;
    // Loops jumped over are not played through: their callbacks do not run.
    if (_curLoop < last && LoopLength() > 0.0) {
        if (loopType == LoopType::Restart) {
            RewindChildren();
            _curPos = 0.0;
            _firstStep = true;
        } else {
            // Yoyo moves straight to where the last loop starts: 0 for an even loop index, the
            // loop's full length for an odd one.
            StepTo(ContentPos(last, 0.0));
            if (Halted()) return;
        }
        // With the loop already set, Goto has none left to step through and only plays the last
        // one to its end.
        _curLoop = last;
    }
    Goto(FullDuration());
}

} // namespace detail

using detail::SequenceCore;
using detail::TweenAccess;

namespace {
// The cast is unchecked and relies on the handle holding a SequenceCore, as Create makes it.
SequenceCore* Core(const std::shared_ptr<detail::TweenCore>& c) { return static_cast<SequenceCore*>(c.get()); }
} // namespace

Sequence Sequence::Create(Object* target)
{
    auto c = std::make_shared<SequenceCore>();
    c->BindTarget(target);
    detail::RegisterTween(c);
    return Sequence(std::move(c));
}

Sequence& Sequence::Append(const Tween& tween)
{
    if (_core && Core(_core)->CanChange("append")) Core(_core)->Add(Core(_core)->Content(), TweenAccess::Core(tween));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    if (_core && Core(_core)->CanChange("join")) Core(_core)->Add(Core(_core)->LastStart(), TweenAccess::Core(tween));
    return *this;
}

// `time` is measured from the start of the content, without the delay; Add raises a negative one
// to 0.
Sequence& Sequence::Insert(float time, const Tween& tween)
{
    if (_core && Core(_core)->CanChange("insert")) Core(_core)->Add(time, TweenAccess::Core(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (!_core || !Core(_core)->CanChange("append an interval")) return *this;
    SequenceCore* c = Core(_core);
    const double start = c->Content();
    c->Extend(start + std::max(0.f, seconds));
    // No element is stored for the gap, so the start is set by hand: a following Join begins with
    // the interval, not after it.
    c->SetLastStart(start);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (_core && Core(_core)->CanChange("prepend an interval")) Core(_core)->Prepend(std::max(0.f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn)
{
    if (_core && Core(_core)->CanChange("append a callback"))
        Core(_core)->AddCallback(Core(_core)->Content(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn)
{
    if (_core && Core(_core)->CanChange("insert a callback")) Core(_core)->AddCallback(time, std::move(fn));
    return *this;
}

} // namespace engine
