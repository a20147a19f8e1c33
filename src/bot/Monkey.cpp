#include "bot/Monkey.h"

#include <algorithm>
#include <functional>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"

namespace Quorvane::Bot {

using engine::Input;
using engine::Vec2;
using K = engine::Input::Event::Kind;

namespace {

// The live raycast targets of the last drawn frame, as (object, centre).
template <class F> void ForEachPick(F&& f)
{
    for (const engine::PickEntry& p : engine::RenderSystem::Current().picks) {
        auto life = p.life.lock();
        if (!life || !life->alive) continue;
        Vec2 c{0, 0};
        for (const Vec2& v : p.corners) c = c + v * 0.25f;
        f(p.object, c);
    }
}

// Whether a press there could do anything: a button that takes presses, or anything else that
// listens to the pointer (cards, sliders, the rune). A bare blocker image is not.
bool Interactable(engine::GameObject* g)
{
    for (engine::GameObject* t = g; t; t = t->transform().parent()) {
        if (auto* b = t->GetComponent<engine::Button>()) return b->IsInteractable();
        if (!t->GetComponents<engine::IPointerDownHandler>().empty() || !t->GetComponents<engine::IPointerClickHandler>().empty() ||
            !t->GetComponents<engine::IDragHandler>().empty())
            return true;
    }
    return false;
}

} // namespace

Monkey::Monkey(unsigned long long seed, long events) : _rng(seed), _budget(events) {}

void Monkey::Push(double at, K kind, Vec2 where)
{
    _queue.push_back({at, Input::Event{kind, where}});
    ++_sent;
}

Vec2 Monkey::RandomPoint()
{
    const Vec2 s = Input::ScreenSize();
    std::uniform_real_distribution<float> u(0.f, 1.f);
    return {u(_rng) * s.x, u(_rng) * s.y};
}

void Monkey::Gesture(double now)
{
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_real_distribution<double> gap(0.0, 0.2);
    const int k = kind(_rng);
    if (k < 30) { // a tap anywhere
        const Vec2 p = RandomPoint();
        Push(now, K::Move, p);
        Push(now, K::Down, p);
        Push(now + 1.0 / 30, K::Up, p);
    } else if (k < 50) { // a stroke: press, wander, lift
        Vec2 p = RandomPoint();
        Push(now, K::Down, p);
        const int steps = std::uniform_int_distribution<int>(2, 12)(_rng);
        for (int i = 1; i <= steps; ++i) {
            const Vec2 q = RandomPoint();
            p = p + (q - p) * 0.3f;
            Push(now + i / 60.0, K::Move, p);
        }
        Push(now + (steps + 1) / 60.0, K::Up, p);
    } else if (k < 65) { // a straight drag, slow or fast
        const Vec2 from = RandomPoint(), to = RandomPoint();
        const double duration = std::uniform_real_distribution<double>(0.02, 1.0)(_rng);
        const int steps = std::max(2, static_cast<int>(duration * 60));
        Push(now, K::Move, from);
        Push(now, K::Down, from);
        for (int i = 1; i <= steps; ++i) Push(now + duration * i / steps, K::Move, from + (to - from) * (float(i) / steps));
        Push(now + duration, K::Up, to);
    } else if (k < 75) { // a burst: many presses and lifts inside one frame, in any order
        const int n = std::uniform_int_distribution<int>(3, 20)(_rng);
        for (int i = 0; i < n; ++i) {
            const int e = std::uniform_int_distribution<int>(0, 2)(_rng);
            Push(now, e == 0 ? K::Down : (e == 1 ? K::Up : K::Move), RandomPoint());
        }
    } else { // a tap on one of the elements on the screen
        std::vector<Vec2> centres;
        ForEachPick([&](engine::GameObject*, Vec2 c) { centres.push_back(c); });
        const Vec2 p = centres.empty() ? RandomPoint()
                                       : centres[std::uniform_int_distribution<size_t>(0, centres.size() - 1)(_rng)];
        Push(now, K::Move, p);
        Push(now, K::Down, p);
        Push(now + 1.0 / 30, K::Up, p);
    }
    _nextGesture = now + 2.0 / 30 + gap(_rng);
}

void Monkey::Watch(double now)
{
    // Reading the screen builds the frame's pick list; twice a second is plenty for a minute's watch.
    if (now < _nextLook) return;
    _nextLook = now + 0.5;
    // What a player could notice: the state, the scene, and which elements can be pressed.
    std::uint64_t look = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) { look = (look ^ v) * 1099511628211ull; };
    auto* gm = Core::GameManager::Instance.Get();
    mix(gm ? static_cast<std::uint64_t>(gm->State()) : 99);
    mix(static_cast<std::uint64_t>(engine::SceneManager::ActiveSceneBuildIndex() + 1));
    bool anyInteractable = false;
    ForEachPick([&](engine::GameObject* g, Vec2) {
        if (!Interactable(g)) return;
        anyInteractable = true;
        mix(std::hash<std::string>{}(g->name));
    });
    if (anyInteractable || look != _lastLook) _stillSince = now;
    _lastLook = look;
    _longestStill = std::max(_longestStill, now - _stillSince);
    if (now - _stillSince >= StuckSeconds && _stuck.empty()) {
        _stuck = std::string("nothing to press and no change for ") + std::to_string(StuckSeconds) + " s in state " +
                 (gm ? Core::GameManager::StateName(gm->State()) : std::string("none")) + ", scene " +
                 std::to_string(engine::SceneManager::ActiveSceneBuildIndex()) + ", at " + std::to_string(now) + " s";
        engine::Log::Error("Monkey: stuck: " + _stuck);
        _done = true;
    }
}

void Monkey::Feed(double now)
{
    while (!_queue.empty() && _queue.front().first <= now + 1e-9) {
        Input::Push(_queue.front().second);
        _queue.pop_front();
    }
    Watch(now);
    if (_done) return;
    if (_sent >= _budget) {
        _done = _queue.empty();
        return;
    }
    if (now >= _nextGesture) Gesture(now);
}

nlohmann::json Monkey::Report() const
{
    return {{"events", _sent},
            {"longestStillSeconds", _longestStill},
            {"stuck", _stuck.empty() ? nlohmann::json() : nlohmann::json(_stuck)},
            {"warnings", engine::Log::WarningCount()},
            {"errors", engine::Log::ErrorCount()}};
}

} // namespace Quorvane::Bot
