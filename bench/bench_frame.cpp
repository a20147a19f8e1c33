// One engine frame, headless: 1,000 objects with a component each and a sprite, 500 tweens running,
// update and draw-list building included.
#include <benchmark/benchmark.h>

#include "core/StartUp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

void BM_FrameWithObjectsAndTweens(benchmark::State& state)
{
    using namespace engine;
    // The benchmark library may call this function several times while it settles the iteration
    // count, so each call shuts the engine down first and builds its own scene.
    Engine::Shutdown();
    Quorvane::Core::StartUp::InstallSystems({1920, 1080});
    GameObject::Create("cam")->AddComponent<Camera>();
    auto sprite = std::make_shared<Sprite>();
    sprite->Path = "svg/ui/white.svg";
    sprite->SizePixels = {64, 64};
    for (int i = 0; i < 1000; ++i) {
        GameObject* g = GameObject::Create("obj" + std::to_string(i));
        // A grid of 40 columns and 25 rows, 0.4 apart: object 0 lies at (-8, -5), object 999 in
        // column 39 and row 24 at (7.6, 4.6).
        g->transform().localPosition = {static_cast<float>(i % 40) * 0.4f - 8, static_cast<float>(i / 40) * 0.4f - 5};
        g->AddComponent<Spinner>();
        g->AddComponent<SpriteRenderer>()->sprite = sprite;
        if (i < 500) {
            Transform* t = &g->transform();
            // The first 500 objects also turn to 360 degrees and back without end, so the number
            // of running tweens does not fall while frames are timed.
            Tween::To(g, [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; }, 360.f, 2.f)
                .SetLoops(-1, LoopType::Yoyo);
        }
    }
    // Three frames run untimed, which keeps work done only in the first frames out of the figure.
    for (int i = 0; i < 3; ++i) Engine::Frame(1.f / 60);
    for (auto _ : state) Engine::Frame(1.f / 60);
    state.counters["tweens"] = TweenManager::ActiveCount();
    Engine::Shutdown();
}
BENCHMARK(BM_FrameWithObjectsAndTweens)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
