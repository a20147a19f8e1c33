/*
 * Sets up a headless game for each test and takes it down again: the assets, a preference store in
 * a new temporary folder, then the systems, sized to an offscreen 1920 by 1080 device. Boot and
 * TapObject each step one frame before they return.
 */
#include "GameFixture.h"

#include <random>

#include "core/StartUp.h"
#include "engine/input/Input.h"
#include "engine/services/PrefsStore.h"
#include "engine/ui/UI.h"

namespace fs = std::filesystem;

std::string TestAssetDir() { return QUORVANE_ASSETS; }

void GameTest::SetUp()
{
    EngineTest::SetUp();
    Quorvane::Core::StartUp::LoadAssets(TestAssetDir());
    std::random_device rd;
    dataDir = fs::temp_directory_path() / ("quorvane-test-" + std::to_string(rd()));
    fs::create_directories(dataDir);
    engine::PrefsStore::Open(dataDir.string());
    device = std::make_unique<engine::RenderDevice>();
    device->OpenOffscreen(1920, 1080);
    device->SetDrawingEnabled(false);
    Quorvane::Core::StartUp::InstallSystems(device->ScreenSize());
}

void GameTest::TearDown()
{
    EngineTest::TearDown();
    engine::PrefsStore::Flush();
    engine::PrefsStore::Close();
    device.reset();
    // The error code keeps remove_all from throwing, so a folder that will not go does not fail
    // the test.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
}

void GameTest::Boot()
{
    Quorvane::Core::StartUp::Boot();
    Frames(1);
}

void GameTest::TapObject(const std::string& name)
{
    engine::GameObject* g = engine::FindObjectByName(name);
    // A failed assertion returns from this method only; the calling test runs on.
    ASSERT_NE(g, nullptr) << name;
    ASSERT_NE(g->transform().rect(), nullptr) << name;
    engine::Vec2 c = g->transform().rect()->ScreenCenter();
    using K = engine::Input::Event::Kind;
    engine::Input::Push({K::Move, c});
    engine::Input::Push({K::Down, c});
    engine::Input::Push({K::Up, c});
    Frames(1);
}
