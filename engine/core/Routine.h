// Routines: resumable game logic written as C++20 coroutines. A component starts one with
// StartRoutine(); its first step runs at once, and every later step is resumed by the engine once per
// frame when what it waits for has happened. Every timed wait names its clock.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Routine;

namespace detail {
enum class WaitKind { None, Frame, ScaledUntil, RealUntil, Predicate, Child, EndOfFrame };

struct RoutinePromise;
using RoutineHandle = coro::coroutine_handle<RoutinePromise>;

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    double until = 0.0;                // clock value for timed waits
    long frame = 0;                    // frame of suspension for Frame and Predicate waits
    std::function<bool()> predicate;   // true: resume
    RoutineHandle child{};             // nested routine we wait on
    RoutineHandle parent{};            // the routine waiting on us
    bool done = false;
    bool ownedByScheduler = false;
    std::exception_ptr error;

    Routine get_return_object();
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(RoutineHandle h) noexcept { h.promise().done = true; }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};
} // namespace detail

// The return type of every routine function. Move-only; it owns the coroutine until it is started.
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    Routine() = default;
    explicit Routine(detail::RoutineHandle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            Destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_h); }
    detail::RoutineHandle Release() { return std::exchange(_h, {}); }

    // co_await a routine: it runs nested, its first step at once, and we go on when it ends.
    struct ChildAwaiter {
        detail::RoutineHandle child;
        bool await_ready();
        bool await_suspend(detail::RoutineHandle parent);
        void await_resume();
    };
    ChildAwaiter operator co_await() &&;

private:
    void Destroy()
    {
        if (_h) _h.destroy();
        _h = {};
    }
    detail::RoutineHandle _h{};
};

inline Routine detail::RoutinePromise::get_return_object() { return Routine(RoutineHandle::from_promise(*this)); }

// ---- waits -------------------------------------------------------------------------------------

struct WaitForSeconds { // scaled game time
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime { // unscaled real time
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame { // one frame
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame { // after this frame has been drawn
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const;
    void await_resume() const noexcept {}
};

// GCC 12 destroys a lambda temporary in a co_await expression twice when the lambda captures
// something with a destructor (a Ref, a shared_ptr, a std::string...). The predicates of these
// waits must therefore capture only plain values and pointers (`this`, raw pointers, numbers); read
// Refs through `this` inside the lambda. The check below makes a wrong capture a compile error.
template <class F>
constexpr bool SafeAwaitCapture = std::is_trivially_destructible_v<std::decay_t<F>>;

struct WaitUntil { // checked once per frame from the next frame on
    std::function<bool()> predicate;
    template <class F> explicit WaitUntil(F&& p) : predicate(std::forward<F>(p))
    {
        static_assert(SafeAwaitCapture<F>, "capture only pointers and plain values in a wait predicate");
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> predicate;
    template <class F> explicit WaitWhile(F&& p) : predicate(std::forward<F>(p))
    {
        static_assert(SafeAwaitCapture<F>, "capture only pointers and plain values in a wait predicate");
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h);
    void await_resume() const noexcept {}
};

class Object;
class Component;

// The engine's scheduler. Components use StartRoutine/StopAllRoutines; the loop calls the passes.
class Routines {
public:
    // Starts a routine owned by `owner` (it dies with the owner). Returns an id for StopRoutine.
    static long Start(Component* owner, Routine routine);
    static void Stop(long id);
    static void StopAll(const Component* owner);
    static int RunningCount(const Component* owner = nullptr);
    static void StepFramePass();     // after Update
    static void StepEndOfFramePass(); // after drawing
    static bool EndOfFrameWaiting();  // whether the pass has work
    static void Clear();
};

} // namespace engine
