// Waiting in a routine until a tween (or sequence) has completed or been killed:
//     co_await engine::WaitForCompletion(tween);
#pragma once
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

struct WaitForCompletion {
    Tween tween;
    explicit WaitForCompletion(Tween t) : tween(std::move(t)) {}
    bool await_ready() const { return !tween.IsActive(); }
    void await_suspend(detail::RoutineHandle h) const
    {
        // The predicate is made here, outside the coroutine, so it may hold the handle.
        h.promise().wait = detail::WaitKind::Predicate;
        h.promise().frame = Time::FrameCount();
        Tween copy = tween;
        h.promise().predicate = [copy] { return !copy.IsActive(); };
    }
    void await_resume() const noexcept {}
};

} // namespace engine
