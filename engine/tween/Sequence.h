// Sequences: tweens, intervals and callbacks laid out on one time line and played as one tween.
//
//   auto seq = Sequence::Create(caption);
//   seq.Append(fadeIn).AppendInterval(1.f).Append(fadeOut).SetLoops(2, LoopType::Yoyo);
//
// What a caller must know:
// - Append places at the current end; Join at the start time of the element added last; Insert at an
//   absolute time (the time line grows to cover it). Intervals and callbacks count as elements.
// - A tween added here is driven by the sequence only, and captures its start value when the
//   sequence reaches it. A tween that has already started on its own, or sits in another sequence,
//   is refused (logged). Endless loops inside a sequence play once.
// - Once the sequence has started (or has been put inside another sequence) it cannot change: the
//   call is logged as an error and ignored.
// - SetDelay on a sequence is a leading interval of every loop. Without SetEase a sequence plays its
//   time line linearly.
// - A Sequence is a Tween: IsActive, Kill, OnComplete, SetLoops, SetUnscaled work the same way.
#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create(Object* target = nullptr);

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds); // shifts everything already placed
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

    // The Tween setters, returning the sequence for chaining.
    Sequence& SetEase(Ease ease)
    {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetDelay(float seconds)
    {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart)
    {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn)
    {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled)
    {
        Tween::SetUnscaled(unscaled);
        return *this;
    }

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

} // namespace engine
