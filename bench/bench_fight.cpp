// One frame of a real fight, headless: the combat scene with the hand drawn, the client in its chair
// and every widget live; update and draw-list building (read every frame, as a drawn frame reads
// it), no pixels. The second case keeps a card's effect spreading over the client's sprites all the
// time, the busiest frame a fight has; it also reports the draw calls of one such frame presented
// for real. The pixels case draws every frame with the software renderer at 1080p, the cost a
// window pays where there is no GPU, whole or only where it changed, and reports its draw calls;
// and whole with the small pictures on atlas pages, as a GPU renderer draws them (its draw calls
// and those a GPU renderer of SDL makes of them, gpuDraws, are the figures there: the software
// renderer draws a page's batch as copies one by one all the same).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "combat/CombatManager.h"
#include "combat/characters/Enemy.h"
#include "combat_ui/DisperseFXAmongRenderers.h"
#include "core/StartUp.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/services/PrefsStore.h"
#include "hand/HandManager.h"
#include "progression/ProgressionSystem.h"

namespace {

// The game booted, a new run begun and its first fight under way with the hand out.
struct Fight {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "quorvane-bench-fight";
    engine::RenderDevice device;
    static constexpr float dt = 1.f / 60;

    Fight()
    {
        namespace fs = std::filesystem;
        fs::remove_all(data);
        fs::create_directories(data);
        Quorvane::Core::StartUp::LoadAssets(QUORVANE_ASSETS);
        engine::PrefsStore::Open(data.string());
        device.OpenOffscreen(1920, 1080);
        device.SetDrawingEnabled(false);
        Quorvane::Core::StartUp::InstallSystems(device.ScreenSize());
        Quorvane::Core::StartUp::Boot();
        for (int i = 0; i < 60; ++i) engine::Engine::Frame(dt);
        Quorvane::Progression::ProgressionSystem::Instance->BeginNewRun();
        Quorvane::Core::GameManager::Instance->BeginCombatRoutine();
        for (int i = 0; i < 60 * 6; ++i) engine::Engine::Frame(dt); // past the client's entrance: the hand is out
    }
    ~Fight()
    {
        engine::Engine::Shutdown();
        engine::PrefsStore::Flush();
        engine::PrefsStore::Close();
    }
};

void BM_FightFrame(benchmark::State& state)
{
    Fight fight;
    for (auto _ : state) {
        engine::Engine::Frame(Fight::dt);
        benchmark::DoNotOptimize(engine::RenderSystem::Current().items.data());
    }
    state.counters["drawItems"] = engine::RenderSystem::ItemCount();
    fight.device.SetDrawingEnabled(true);
    engine::Engine::Frame(Fight::dt);
    state.counters["drawCalls"] = fight.device.DrawCallCount();
    fight.device.SetDrawingEnabled(false);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

void BM_FightFrameWithParticles(benchmark::State& state)
{
    using Quorvane::Combat::UI::DisperseFXAmongRenderers;
    using Quorvane::Combat::UI::ParticleType;
    Fight fight;
    auto* enemy = engine::FindObjectOfType<Quorvane::Combat::CharacterSystem::Enemy>();
    auto* fx = enemy ? enemy->gameObject()->GetComponent<DisperseFXAmongRenderers>() : nullptr;
    if (!fx) {
        state.SkipWithError("no client in the fight");
        return;
    }
    // The richest effects one after another, so copies of the last one are still alive when the
    // next starts; frames in the half-second gaps still draw the older copies' particles.
    const ParticleType heavy[] = {ParticleType::EnemyHit, ParticleType::Burn, ParticleType::Status, ParticleType::Rinse};
    size_t next = 0;
    auto keepBusy = [&] {
        if (fx->QueuedCount() == 0) fx->PlayFX(heavy[next++ % 4]);
    };
    // Arg 0 is the same fight without effects: the anchor, measured the same way. Every frame's
    // draw list is read, so its building is part of the figure even where nothing else reads it.
    const bool busy = state.range(0) != 0;
    for (int i = 0; i < 60; ++i) {
        if (busy) keepBusy();
        engine::Engine::Frame(Fight::dt);
    }
    for (auto _ : state) {
        if (busy) keepBusy();
        engine::Engine::Frame(Fight::dt);
        benchmark::DoNotOptimize(engine::RenderSystem::Current().items.data());
    }
    state.counters["drawItems"] = engine::RenderSystem::ItemCount();
    long particles = 0;
    for (auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>()) particles += ps->particleCount();
    state.counters["particles"] = static_cast<double>(particles);
    // One frame drawn for real: what the device is asked to do with it.
    fight.device.SetDrawingEnabled(true);
    engine::Engine::Frame(Fight::dt);
    state.counters["drawCalls"] = fight.device.DrawCallCount();
    int particleBatches = 0; // textured geometry: the particles' own draw calls in that frame
    for (const engine::DrawItem& d : engine::RenderSystem::Current().items)
        particleBatches += d.kind == engine::DrawItem::Kind::Geometry && d.sprite ? 1 : 0;
    state.counters["particleCalls"] = particleBatches;
    fight.device.SetDrawingEnabled(false);
}
BENCHMARK(BM_FightFrameWithParticles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a turn's start adds to its frame: nothing (0), the fight stored for a resume (1), or the
// upkeep's draw of a new hand (2), each beside one ordinary frame.
void BM_TurnStart(benchmark::State& state)
{
    Fight fight;
    auto* combat = Quorvane::Combat::CombatManager::Instance.Get();
    auto* hand = engine::FindObjectOfType<Quorvane::Deck::Card::HandManager>();
    if (!combat || !hand) {
        state.SkipWithError("no fight");
        return;
    }
    for (auto _ : state) {
        if (state.range(0) == 1) combat->TurnStarts();
        if (state.range(0) == 2) {
            hand->RemoveAllCards();
            hand->NewTurn();
        }
        engine::Engine::Frame(Fight::dt);
    }
}
BENCHMARK(BM_TurnStart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Arg 1: the target keeps its pixels, as a software window's surface does, and each frame is
// drawn again only where it changed. Arg 2: drawn whole, small pictures on atlas pages.
void BM_FightFramePixels(benchmark::State& state)
{
    Fight fight;
    fight.device.SetDrawingEnabled(true);
    fight.device.SetKeepPixels(state.range(0) == 1);
    fight.device.SetAtlas(state.range(0) == 2);
    // The pictures of the fight uploaded, and those at rest made again at their exact size.
    for (int i = 0; i < 4 * engine::TextureCache::SettleFrames; ++i) engine::Engine::Frame(Fight::dt);
    long calls = 0, gpuDraws = 0, frames = 0;
    for (auto _ : state) {
        engine::Engine::Frame(Fight::dt);
        calls += fight.device.DrawCallCount();
        gpuDraws += fight.device.GpuDrawCount();
        ++frames;
    }
    state.counters["drawCalls"] = frames ? static_cast<double>(calls) / frames : 0.0;
    state.counters["gpuDraws"] = frames ? static_cast<double>(gpuDraws) / frames : 0.0;
    state.counters["atlasPages"] = fight.device.AtlasPages();
    state.counters["drawItems"] = engine::RenderSystem::ItemCount();
    state.counters["textureMiB"] = static_cast<double>(fight.device.Textures().BytesUsed()) / (1 << 20);
    state.counters["textureBudgetMiB"] = static_cast<double>(fight.device.Textures().BudgetBytes()) / (1 << 20);
    fight.device.SetDrawingEnabled(false);
}
BENCHMARK(BM_FightFramePixels)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
