#include "GameFixture.h"

#include <random>

#include "core/App.h"
#include "core/AppRunner.h"
#include "engine/input/Input.h"
#include "engine/platform/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/render/Text.h"
#include "engine/services/PrefsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "scenes/CatalogueWiring.h"
#include "scenes/SceneBuilder.h"

namespace fs = std::filesystem;

std::string TestAssetDir() { return QUORVANE_ASSETS; }

void GameTest::SetUp()
{
    EngineTest::SetUp();
    engine::TweenManager::Clear();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::Assets::SetRoot(TestAssetDir());
    engine::Fonts::SetFiles(engine::Assets::Path("fonts/DejaVuSans.ttf"), engine::Assets::Path("fonts/DejaVuSans-Bold.ttf"));
    static const auto catalogue = Quorvane::Catalogue::Load(TestAssetDir()); // once per test program
    Quorvane::CatalogueStore::Set(catalogue);
    std::random_device rd;
    dataDir = fs::temp_directory_path() / ("quorvane-test-" + std::to_string(rd()));
    fs::create_directories(dataDir);
    engine::PrefsStore::Open(dataDir.string());
    device = std::make_unique<engine::RenderDevice>();
    device->OpenOffscreen(1920, 1080);
    device->SetDrawingEnabled(false);
    engine::Input::SetScreenSize(device->ScreenSize());
    Quorvane::Core::InstallEngineSystems();
    Quorvane::Scenes::SceneBuilder::RegisterAll();
}

void GameTest::TearDown()
{
    EngineTest::TearDown();
    engine::TweenManager::Clear();
    engine::PrefsStore::Flush();
    engine::PrefsStore::Close();
    device.reset();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

void GameTest::Boot()
{
    engine::Engine::Boot(Quorvane::App::Bootstrap, 0);
    Frames(1);
}

void GameTest::TapObject(const std::string& name)
{
    engine::GameObject* g = engine::FindObjectByName(name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_NE(g->transform().rect(), nullptr) << name;
    engine::Vec2 c = g->transform().rect()->ScreenCenter();
    using K = engine::Input::Event::Kind;
    engine::Input::Push({K::Move, c});
    engine::Input::Push({K::Down, c});
    engine::Input::Push({K::Up, c});
    Frames(1);
}
