// The real game, headless: assets, a fresh data directory, the engine's systems, the App template
// and the scenes, booted into the main menu and stepped on the virtual clock.
#pragma once
#include <filesystem>
#include <string>

#include "../engine/EngineFixture.h"
#include "engine/render/RenderDevice.h"

class GameTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Boots the game as the executable does (the App template, then scene 0).
    void Boot();
    // Taps the centre of a named object through the pointer path, then steps one frame.
    void TapObject(const std::string& name);
    // Steps frames until the predicate holds or `maxSeconds` of clock pass; returns whether it held.
    template <class F> bool StepUntil(F&& pred, float maxSeconds = 10.f)
    {
        double end = engine::Time::WallTimeD() + maxSeconds;
        while (!pred()) {
            if (engine::Time::WallTimeD() > end) return false;
            Frames(1);
        }
        return true;
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::RenderDevice> device;
};

std::string TestAssetDir();
