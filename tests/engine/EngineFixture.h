// A clean engine per test, stepped on the virtual clock.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

class EngineTest : public ::testing::Test {
protected:
    static constexpr float Step = 1.f / 60.f;
    void SetUp() override
    {
        engine::Engine::Shutdown();
        engine::Log::SetEcho(false, false);
    }
    void TearDown() override { engine::Engine::Shutdown(); }
    void Frames(int n, float dt = Step)
    {
        for (int i = 0; i < n; ++i) engine::Engine::Frame(dt);
    }
    // Steps until the virtual clock has moved `seconds` (real time) further.
    void Seconds(float seconds, float dt = Step)
    {
        double end = engine::Time::WallTimeD() + seconds - 1e-6;
        while (engine::Time::WallTimeD() < end) engine::Engine::Frame(dt);
    }
};
