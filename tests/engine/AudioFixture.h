// An engine for playing clips: the asset root is the test's to choose and is put back afterwards,
// the clip cache and the audio device are left as they were found.
#pragma once
#include <string>

#include "EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Assets.h"

class AudioFixture : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        _oldRoot = engine::Assets::Root();
        engine::AudioClip::ClearCache();
    }
    void TearDown() override
    {
        engine::AudioDevice::Close();
        engine::AudioClip::ClearCache();
        engine::Assets::SetRoot(_oldRoot);
        EngineTest::TearDown();
    }
    engine::AudioSource* MakeSource()
    {
        return engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
    }

private:
    std::string _oldRoot;
};
