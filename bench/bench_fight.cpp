// One frame of a real fight, headless: the combat scene with the hand drawn, the client in its chair
// and every widget live; update and draw-list building, no pixels.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cards/Catalogue.h"
#include "core/App.h"
#include "core/AppRunner.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/services/PrefsStore.h"
#include "progression/ProgressionSystem.h"
#include "scenes/CatalogueWiring.h"
#include "scenes/SceneBuilder.h"
#include "summon/RuneCatalogue.h"

namespace {
void BM_FightFrame(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / "quorvane-bench-fight";
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Assets::SetRoot(QUORVANE_ASSETS);
    engine::Fonts::SetFiles(engine::Assets::Path("fonts/DejaVuSans.ttf"), engine::Assets::Path("fonts/DejaVuSans-Bold.ttf"));
    Quorvane::CatalogueStore::Set(Quorvane::Catalogue::Load(QUORVANE_ASSETS));
    Quorvane::Minigame::RuneCatalogue::LoadAll();
    engine::PrefsStore::Open(data.string());
    engine::RenderDevice device;
    device.OpenOffscreen(1920, 1080);
    device.SetDrawingEnabled(false);
    engine::Input::SetScreenSize(device.ScreenSize());
    Quorvane::Core::InstallEngineSystems();
    Quorvane::Scenes::SceneBuilder::RegisterAll();
    engine::Engine::Boot(Quorvane::App::Bootstrap, 0);
    const float dt = 1.f / 60;
    for (int i = 0; i < 60; ++i) engine::Engine::Frame(dt);
    Quorvane::Progression::ProgressionSystem::Instance->BeginNewRun();
    Quorvane::Core::GameManager::Instance->BeginCombatRoutine();
    for (int i = 0; i < 60 * 6; ++i) engine::Engine::Frame(dt); // past the client's entrance: the hand is out
    for (auto _ : state) engine::Engine::Frame(dt);
    state.counters["drawItems"] = engine::RenderSystem::ItemCount();
    engine::Engine::Shutdown();
    engine::PrefsStore::Flush();
    engine::PrefsStore::Close();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
