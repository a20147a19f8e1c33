/*
 * Runs coroutines step by step on one shared task list. Start takes over a coroutine, lists it and
 * runs its first step; later the frame and end-of-frame passes pick the tasks whose wait is over
 * and resume them. A task that finishes or is stopped is only marked dead, and Sweep destroys its
 * coroutine frame once no resume is in progress. An awaited routine is a task of its own, and if
 * it outlasts its first step, its end resumes the parent directly.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Task {
    long id;
    detail::RoutineHandle handle;
    Component* owner;
    std::weak_ptr<const LifeToken> life;
    bool dead = false;
};
struct Scheduler {
    std::vector<Task> tasks; // top-level and nested routines alike
    long nextId = 1;
    int depth = 0; // resumes in progress
};
Scheduler& S()
{
    static Scheduler s;
    return s;
}

// Returns null for a dead task, so a handle can be looked up again after other routines have run.
// The pointer holds only until the task list grows or is swept.
Task* FindTask(detail::RoutineHandle h)
{
    for (auto& t : S().tasks)
        if (t.handle == h && !t.dead) return &t;
    return nullptr;
}

// The token may be gone with the object, or still there with alive set to false; both count as
// dead.
bool OwnerAlive(const Task& t)
{
    auto l = t.life.lock();
    return l && l->alive;
}

// Only marks and does not destroy, because the routine may be the one running right now, as when
// it stops itself.
void KillTask(Task& t)
{
    if (t.dead) return;
    t.dead = true;
    // A nested routine dies with its parent.
    auto child = t.handle.promise().child;
    if (child)
        if (Task* c = FindTask(child)) KillTask(*c);
}

void Resume(detail::RoutineHandle h);

// After a routine finishes, the routine that awaited it goes on at once.
void Finish(Task& t)
{
    auto parent = t.handle.promise().parent;
    if (t.handle.promise().error) {
        try {
            // Rethrowing is how the message is read out of the stored exception. The error ends
            // here: a waiting parent still goes on.
            std::rethrow_exception(t.handle.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine failed on ") +
                       (t.owner && OwnerAlive(t) && t.owner->gameObject() ? t.owner->gameObject()->name : "?") +
                       ": " + e.what());
        } catch (...) {
            Log::Error("Routine failed with an unknown error");
        }
    }
    t.dead = true;
    if (parent) {
        if (Task* p = FindTask(parent)) {
            p->handle.promise().child = {};
            p->handle.promise().wait = detail::WaitKind::None;
            if (OwnerAlive(*p)) Resume(parent);
        }
    }
}

void Resume(detail::RoutineHandle h)
{
    Task* t = FindTask(h);
    if (!t) return;
    auto& p = h.promise();
    p.wait = detail::WaitKind::None;
    ++S().depth;
    h.resume();
    --S().depth;
    t = FindTask(h); // the vector may have grown
    // A routine that was stopped during its own step is dead by now, so it is not found and skips
    // Finish.
    if (t && p.done) Finish(*t);
}

void Sweep()
{
    auto& s = S();
    // A coroutine on the call stack must not be destroyed, so the cleanup waits for a Sweep
    // outside any resume.
    if (s.depth > 0) return;
    for (auto& t : s.tasks)
        if (t.dead && t.handle) {
            t.handle.destroy();
            t.handle = {};
        }
    s.tasks.erase(std::remove_if(s.tasks.begin(), s.tasks.end(), [](const Task& t) { return !t.handle; }),
                  s.tasks.end());
}

long Register(Component* owner, detail::RoutineHandle h)
{
    auto& s = S();
    long id = s.nextId++;
    s.tasks.push_back({id, h, owner, owner ? owner->Life() : std::weak_ptr<const LifeToken>{}});
    if (!owner) {
        // An ownerless routine lives until it ends.
        static auto forever = std::make_shared<LifeToken>();
        s.tasks.back().life = forever;
    }
    return id;
}

Component* g_currentOwner = nullptr;
} // namespace

long Routines::Start(Component* owner, Routine routine)
{
    // Release empties the Routine, whose destructor would otherwise destroy the coroutine. Ids
    // start at 1, so 0 means nothing was started.
    auto h = routine.Release();
    if (!h) return 0;
    if (owner && !owner->IsAlive()) {
        h.destroy();
        return 0;
    }
    long id = Register(owner, h);
    Component* prev = g_currentOwner;
    g_currentOwner = owner;
    Resume(h); // the first step runs at once
    g_currentOwner = prev;
    Sweep();
    return id;
}

void Routines::Stop(long id)
{
    for (auto& t : S().tasks)
        if (t.id == id) KillTask(t);
    Sweep();
}

void Routines::StopAll(const Component* owner)
{
    bool any = false;
    for (auto& t : S().tasks)
        if (t.owner == owner && !t.dead) {
            KillTask(t);
            any = true;
        }
    if (any) Sweep();
}

int Routines::RunningCount(const Component* owner)
{
    int n = 0;
    for (auto& t : S().tasks)
        if (!t.dead && (!owner || t.owner == owner)) ++n;
    return n;
}

namespace {
bool Ready(detail::RoutinePromise& p)
{
    using detail::WaitKind;
    switch (p.wait) {
    case WaitKind::None: return true;
    // Suspended in frame 10, this fails in frame 10's pass and succeeds in frame 11's. The timed
    // waits have no such frame check.
    case WaitKind::Frame: return Time::FrameCount() > p.frame;
    case WaitKind::ScaledUntil: return Time::GameTimeD() >= p.until;
    case WaitKind::RealUntil: return Time::RealTimeD() >= p.until;
    case WaitKind::Predicate: return Time::FrameCount() > p.frame && p.predicate && p.predicate();
    case WaitKind::Child: return false;
    case WaitKind::EndOfFrame: return false;
    }
    return false;
}
} // namespace

void Routines::StepFramePass()
{
    auto& s = S();
    size_t n = s.tasks.size();
    std::vector<detail::RoutineHandle> ready;
    for (size_t i = 0; i < n; ++i) {
        Task& t = s.tasks[i];
        if (t.dead) continue;
        if (!OwnerAlive(t)) {
            KillTask(t);
            continue;
        }
        auto& p = t.handle.promise();
        bool ok = false;
        try {
            ok = Ready(p);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine wait condition failed: ") + e.what());
            KillTask(t);
            continue;
        }
        if (ok) ready.push_back(t.handle);
    }
    // Resumed from a separate list because a step may start routines and so move the task vector.
    // Each handle is looked up again, since an earlier step may have stopped it.
    for (auto h : ready) {
        Task* t = FindTask(h);
        if (!t || !OwnerAlive(*t) || h.promise().wait == detail::WaitKind::Child) continue;
        g_currentOwner = t->owner;
        Resume(h);
        g_currentOwner = nullptr;
    }
    Sweep();
}

void Routines::StepEndOfFramePass()
{
    auto& s = S();
    std::vector<detail::RoutineHandle> ready;
    for (auto& t : s.tasks)
        if (!t.dead && t.handle.promise().wait == detail::WaitKind::EndOfFrame) {
            if (OwnerAlive(t))
                ready.push_back(t.handle);
            else
                KillTask(t);
        }
    // The list was fixed beforehand, so a routine that waits for the end of the frame again runs
    // in the next such pass.
    for (auto h : ready) Resume(h);
    Sweep();
}

bool Routines::EndOfFrameWaiting()
{
    for (auto& t : S().tasks)
        if (!t.dead && t.handle.promise().wait == detail::WaitKind::EndOfFrame) return true;
    return false;
}

void Routines::Clear()
{
    for (auto& t : S().tasks) KillTask(t);
    Sweep();
}

// ---- awaitables ----------------------------------------------------------------------------------

void WaitForSeconds::await_suspend(detail::RoutineHandle h) const
{
    h.promise().wait = detail::WaitKind::ScaledUntil;
    // Counted from now, in double: at 12.0 a wait of 0.5 is due at 12.5 and resumes in the first
    // frame pass at or after that. In a loop of waits, each late resume therefore adds to the
    // total.
    h.promise().until = Time::GameTimeD() + seconds;
}

void WaitForSecondsRealtime::await_suspend(detail::RoutineHandle h) const
{
    h.promise().wait = detail::WaitKind::RealUntil;
    h.promise().until = Time::RealTimeD() + seconds;
}

void NextFrame::await_suspend(detail::RoutineHandle h) const
{
    h.promise().wait = detail::WaitKind::Frame;
    h.promise().frame = Time::FrameCount();
}

void WaitForEndOfFrame::await_suspend(detail::RoutineHandle h) const { h.promise().wait = detail::WaitKind::EndOfFrame; }

void WaitUntil::await_suspend(detail::RoutineHandle h)
{
    h.promise().wait = detail::WaitKind::Predicate;
    h.promise().frame = Time::FrameCount();
    h.promise().predicate = std::move(predicate);
}

void WaitWhile::await_suspend(detail::RoutineHandle h)
{
    h.promise().wait = detail::WaitKind::Predicate;
    h.promise().frame = Time::FrameCount();
    auto p = std::move(predicate);
    // Stored negated, so Ready needs a single predicate kind for both waits.
    h.promise().predicate = [p] { return !p(); };
}

Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{Release()}; }

bool Routine::ChildAwaiter::await_ready() { return !child; }

bool Routine::ChildAwaiter::await_suspend(detail::RoutineHandle parent)
{
    // The child belongs to the same owner as the parent.
    Task* pt = FindTask(parent);
    // Owner and life are copied before push_back, which may move the tasks and leave pt dangling.
    Component* owner = pt ? pt->owner : g_currentOwner;
    auto life = pt ? pt->life : std::weak_ptr<const LifeToken>{};
    auto& s = S();
    long id = s.nextId++;
    s.tasks.push_back({id, child, owner, life});
    auto c = child;
    child = {};
    ++s.depth;
    c.resume(); // its first step at once
    --s.depth;
    // The parent link is not set yet, so Finish does not resume a parent that is still inside this
    // call.
    if (c.promise().done) {
        if (Task* ct = FindTask(c)) Finish(*ct);
        return false; // finished within its first step: the parent goes straight on
    }
    parent.promise().wait = detail::WaitKind::Child;
    parent.promise().child = c;
    c.promise().parent = parent;
    return true;
}

void Routine::ChildAwaiter::await_resume() {}

} // namespace engine
