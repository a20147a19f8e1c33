/*
 * Starts the program, runs its frames and resets the engine. Installed systems sit in one list
 * tagged by phase, and Frame weaves those phases between fixed calls to the scene manager,
 * lifecycle and routines. A quit request is only a flag: Frame does not read it, so whoever calls
 * Frame has to ask.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
struct System {
    Phase phase;
    std::string name;
    std::function<void()> fn;
};
std::vector<System>& Systems()
{
    static std::vector<System> s;
    return s;
}
// Cleared by Boot, not by Shutdown, so a request stays readable after the engine has been reset.
bool g_quit = false;

void RunPhase(Phase p)
{
    for (size_t i = 0; i < Systems().size(); ++i)
        if (Systems()[i].phase == p) Systems()[i].fn();
}
} // namespace

void Engine::Boot(const std::function<void()>& bootstrap, int firstScene)
{
    g_quit = false;
    // The scene is prepared before the hook and built after it, so templates and systems the hook
    // registers are there when building begins. An empty hook is skipped.
    SceneManager::PrepareFirstScene(firstScene);
    if (bootstrap) bootstrap();
    SceneManager::BuildFirstScene();
}

void Engine::Frame(float realDelta)
{
    // The clock moves first, so the rest of the frame works with the new time.
    Time::Advance(realDelta);
    if (SceneManager::PendingOperations() > 0) RunPhase(Phase::Settle);
    SceneManager::ProcessOperations();
    RunPhase(Phase::Input);
    Lifecycle::RunStarts();
    Lifecycle::RunUpdates();
    Routines::StepFramePass();
    RunPhase(Phase::AfterRoutines);
    Lifecycle::RunLateUpdates();
    RunPhase(Phase::AfterLateUpdate);
    Lifecycle::ProcessDestroys(false);
    RunPhase(Phase::Render);
    if (Routines::EndOfFrameWaiting() || Lifecycle::DestroysDue() || SceneManager::PendingOperations() > 0)
        RunPhase(Phase::Settle);
    Routines::StepEndOfFramePass();
    RunPhase(Phase::EndOfFrame);
    // Asked again because end-of-frame routines and systems may have scheduled destroys since the
    // check above.
    if (Lifecycle::DestroysDue()) RunPhase(Phase::Settle);
    Lifecycle::ProcessDestroys(true);
}

void Engine::AddSystem(Phase phase, const std::string& name, std::function<void()> fn)
{
    // A name is held by one system at a time. Adding it again replaces the old one and moves it to
    // the end of the order, even within the same phase.
    RemoveSystem(name);
    Systems().push_back({phase, name, std::move(fn)});
}

bool Engine::HasSystem(const std::string& name)
{
    for (const System& s : Systems())
        if (s.name == name) return true;
    return false;
}

void Engine::RemoveSystem(const std::string& name)
{
    auto& s = Systems();
    s.erase(std::remove_if(s.begin(), s.end(), [&](const System& x) { return x.name == name; }), s.end());
}

void Engine::Shutdown()
{
    // Routines and scenes go before the destroy pass, while the clock, input, systems and
    // templates are reset after it, so an OnDestroy still finds them in place.
    Routines::Clear();
    SceneManager::Clear();
    Lifecycle::ProcessDestroys(true);
    Lifecycle::Clear();
    TweenManager::Clear(); // after the destroys: an OnDestroy may still start one
    Input::Reset();
    EventSystem::Reset();
    Time::Reset();
    Log::ResetCounts();
    // What the program installed goes too: the next start installs its own.
    Systems().clear();
    Resources::Clear();
    SceneManager::ForgetScenes();
}

bool Engine::QuitRequested() { return g_quit; }
void Engine::RequestQuit() { g_quit = true; }

} // namespace engine
