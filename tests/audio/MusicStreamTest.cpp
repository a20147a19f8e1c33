// The menu music as the game plays it: a long streamed loop that starts before the audio device
// opens. It needs the real generated track, so it runs with the game's tests, not the engine's.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "../engine/AudioFixture.h"

using namespace engine;

namespace {
class MusicStreamTest : public AudioFixture {
protected:
    void SetUp() override
    {
        AudioFixture::SetUp();
        Assets::SetRoot(QUORVANE_ASSETS);
    }
};
} // namespace

TEST_F(MusicStreamTest, AStreamedLoopStartedBeforeTheDeviceOpensIsHeardFromItsPlace)
{
    // The game opens the device after its first frame, when the menu music has already started on
    // the game clock; the stream must join in then, and hold still while the app is away.
    AudioSource* music = MakeSource();
    music->clip = AudioClip::Load("sounds/music_menu.ogg");
    ASSERT_TRUE(music->clip);
    EXPECT_GT(music->clip->Length(), 60.f) << "measured from its pages, nothing decoded";
    music->loop = true;
    music->stream = true;
    music->Play();
    Seconds(0.5f);

    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool opened = AudioDevice::Open();
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0) << "a stream takes no channel";
    AudioDevice::Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    AudioDevice::Resume();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    music->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}
