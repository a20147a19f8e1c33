#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace engine {
namespace {

struct ManagerState {
    std::vector<std::shared_ptr<detail::TweenCore>> live;
    std::vector<std::shared_ptr<detail::TweenCore>> pendingComplete; // Kill(true) asked for during Update
    std::vector<std::shared_ptr<detail::TweenCore>> graveyard;       // Clear() during Update frees here
    bool updating = false;
    bool clearedInUpdate = false; // tweens made after such a Clear() still wait for the next update
    ManagerState()
    {
        live.reserve(512);
        pendingComplete.reserve(16);
    }
};

ManagerState& State()
{
    static ManagerState s;
    return s;
}

bool Running(const detail::TweenCore& c) { return !c.nested && !c.Halted() && !c.complete; }

void CompleteNow(detail::TweenCore& c)
{
    if (!c.TargetAlive()) return; // a dead target is never touched, not even to finish
    c.completing = true;
    c.JumpToEnd();
    c.completing = false;
}

struct UpdatingScope {
    ManagerState& s;
    explicit UpdatingScope(ManagerState& st) : s(st) { s.updating = true; }
    ~UpdatingScope() { s.updating = false; }
};

} // namespace

namespace detail {

void RegisterTween(std::shared_ptr<TweenCore> core) { State().live.push_back(std::move(core)); }

void KillTween(const std::shared_ptr<TweenCore>& core, bool complete)
{
    if (!core || core->killed) return;
    if (core->nested) {
        Log::Error("Tween: a tween inside a sequence is killed through its sequence");
        return;
    }
    if (core->complete || core->completing) {
        core->killed = true;
        return;
    }
    ManagerState& s = State();
    if (s.updating) {
        if (core->killRequested) return;
        core->killRequested = true;
        if (complete) s.pendingComplete.push_back(core);
        return;
    }
    if (complete) CompleteNow(*core);
    core->killed = true;
}

bool CoreIsActive(const TweenCore& core)
{
    if (core.nested) {
        if (core.killed) return false;
        if (auto p = core.parent.lock()) return CoreIsActive(*p);
        return !core.complete;
    }
    return !core.Halted() && !core.complete;
}

bool CoreIsComplete(const TweenCore& core)
{
    if (core.nested) {
        if (auto p = core.parent.lock()) return CoreIsComplete(*p);
    }
    return core.complete;
}

} // namespace detail

void TweenManager::Update(float scaledDt, float unscaledDt)
{
    ManagerState& s = State();
    if (s.updating) {
        Log::Error("TweenManager: Update called from inside a tween callback; ignored");
        return;
    }
    UpdatingScope scope(s);
    s.clearedInUpdate = false;
    // Tweens made by callbacks land behind `n` and wait for the next frame. Clear() from a callback
    // empties `live` and ends the pass; the cores themselves wait in the graveyard.
    const std::size_t n = s.live.size();
    for (std::size_t i = 0; i < n && !s.clearedInUpdate; ++i) {
        detail::TweenCore* c = s.live[i].get();
        if (!Running(*c)) continue;
        c->Advance(c->unscaled ? unscaledDt : scaledDt);
    }
    // Kill(true) asked for during the update: jump to the end now that no tween is mid-step. Their
    // callbacks may ask for more; those join the queue.
    for (std::size_t i = 0; i < s.pendingComplete.size(); ++i) {
        std::shared_ptr<detail::TweenCore> c = s.pendingComplete[i];
        c->killRequested = false;
        if (!c->killed) CompleteNow(*c);
        c->killed = true;
    }
    s.pendingComplete.clear();
    s.live.erase(std::remove_if(s.live.begin(), s.live.end(),
                                [](const std::shared_ptr<detail::TweenCore>& c) {
                                    if (c->killRequested) c->killed = true;
                                    return c->killed || c->complete || c->nested;
                                }),
                 s.live.end());
    s.graveyard.clear();
}

int TweenManager::KillAll(const Object* target, bool complete)
{
    ManagerState& s = State();
    int count = 0;
    for (std::size_t i = 0; i < s.live.size(); ++i) {
        std::shared_ptr<detail::TweenCore> c = s.live[i]; // a completion callback may reshape `live`
        if (!Running(*c) || c->target != target) continue;
        if (!c->TargetAlive()) {
            // Same address, but the object it was made for is gone: not this target's tween.
            c->killed = true;
            continue;
        }
        ++count;
        detail::KillTween(c, complete);
    }
    return count;
}

int TweenManager::ActiveCount()
{
    int count = 0;
    for (const auto& c : State().live)
        if (Running(*c) && c->TargetAlive()) ++count;
    return count;
}

bool TweenManager::IsTweening(const Object* target)
{
    for (const auto& c : State().live)
        if (Running(*c) && c->target == target && c->TargetAlive()) return true;
    return false;
}

void TweenManager::Clear()
{
    ManagerState& s = State();
    for (auto& c : s.live) c->killed = true;
    for (auto& c : s.pendingComplete) c->killed = true;
    if (s.updating) {
        s.clearedInUpdate = true;
        s.graveyard.insert(s.graveyard.end(), s.live.begin(), s.live.end());
        s.graveyard.insert(s.graveyard.end(), s.pendingComplete.begin(), s.pendingComplete.end());
    }
    s.live.clear();
    s.pendingComplete.clear();
}

} // namespace engine
