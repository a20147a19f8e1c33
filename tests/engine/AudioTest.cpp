// Clips and sources. Most cases run with no audio device, as headless runs and servers do; one case
// opens SDL's dummy audio driver to go through the real mixer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "TempDir.h"

using namespace engine;

namespace {

void PutLe(std::string& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(i < 8 ? (v >> (8 * i)) & 0xFF : 0)); // wider fields are zero-padded
}

// A 16-bit PCM WAV of a quiet square wave.
void WriteWav(const std::string& path, int rate, int channels, int frames)
{
    std::string data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            PutLe(data, static_cast<std::uint16_t>((i / 20) % 2 ? 3000 : -3000), 2);
    std::string f = "RIFF";
    PutLe(f, 36 + data.size(), 4);
    f += "WAVEfmt ";
    PutLe(f, 16, 4);
    PutLe(f, 1, 2);
    PutLe(f, static_cast<std::uint64_t>(channels), 2);
    PutLe(f, static_cast<std::uint64_t>(rate), 4);
    PutLe(f, static_cast<std::uint64_t>(rate * channels * 2), 4);
    PutLe(f, static_cast<std::uint64_t>(channels * 2), 2);
    PutLe(f, 16, 2);
    f += "data";
    PutLe(f, data.size(), 4);
    f += data;
    std::ofstream(path, std::ios::binary) << f;
}

// The pages an Ogg Vorbis stream's length is read from: the identification header on the first
// page, the final granule position on the last. (Enough for measuring; no audio in it.)
void WriteOggHeaders(const std::string& path, std::uint32_t rate, std::uint64_t finalGranule)
{
    auto page = [](std::string& out, int type, std::uint64_t granule, const std::string& packet) {
        out += "OggS";
        out.push_back(0);
        out.push_back(static_cast<char>(type));
        PutLe(out, granule, 8);
        PutLe(out, 0x51, 4); // serial
        PutLe(out, 0, 4);    // sequence
        PutLe(out, 0, 4);    // checksum, not checked when measuring
        out.push_back(1);
        out.push_back(static_cast<char>(packet.size()));
        out += packet;
    };
    std::string ident;
    ident.push_back(1);
    ident += "vorbis";
    PutLe(ident, 0, 4);
    ident.push_back(2);
    PutLe(ident, rate, 4);
    PutLe(ident, 0, 12);
    ident.push_back(static_cast<char>(0xB8));
    ident.push_back(1);
    std::string f;
    page(f, 2, 0, ident);
    page(f, 0, ~std::uint64_t{0}, std::string(40, 'x')); // a page on which no packet ends
    page(f, 4, finalGranule, std::string(40, 'y'));
    std::ofstream(path, std::ios::binary) << f;
}

class AudioTest : public AudioFixture {
protected:
    TempDir dir;
    void SetUp() override
    {
        AudioFixture::SetUp();
        Assets::SetRoot(dir.Path());
        WriteWav(dir.Path() + "/half.wav", 22050, 1, 11025);     // 0.5 s
        WriteWav(dir.Path() + "/stereo.wav", 44100, 2, 11025);   // 0.25 s
        WriteOggHeaders(dir.Path() + "/tune.ogg", 44100, 66150); // 1.5 s
        std::ofstream(dir.Path() + "/broken.wav") << "not a sound at all";
    }
};

} // namespace

TEST_F(AudioTest, ClipsKnowTheirLengthWithoutADevice)
{
    ASSERT_FALSE(AudioDevice::IsOpen());
    struct Case {
        const char* path;
        float seconds;
    };
    for (const Case& c : {Case{"half.wav", 0.5f}, Case{"stereo.wav", 0.25f}, Case{"tune.ogg", 1.5f}}) {
        AudioClipPtr clip = AudioClip::Load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_NEAR(clip->Length(), c.seconds, 1e-4f) << c.path;
        EXPECT_EQ(clip->Chunk(), nullptr) << "nothing is decoded for a device that is not there";
        EXPECT_EQ(AudioClip::Load(c.path), clip) << "loaded once";
    }
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(AudioClip::Load("missing.wav"), nullptr);
    EXPECT_EQ(AudioClip::Load("missing.wav"), nullptr);
    EXPECT_EQ(AudioClip::Load("broken.wav"), nullptr);
    EXPECT_EQ(Log::ErrorCount(), 2) << "each bad file is reported once";
    EXPECT_TRUE(Log::Contains("missing.wav"));
}

TEST_F(AudioTest, SourcePlaysForTheClipsLengthOnTheGameClock)
{
    AudioSource* src = MakeSource();
    src->clip = AudioClip::Load("half.wav");
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Seconds(0.45f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.45f, 0.02f);
    Seconds(0.07f);
    EXPECT_FALSE(src->isPlaying()) << "over once its length has passed";

    src->Play();
    Seconds(0.3f);
    src->Play(); // a restart times from now
    Seconds(0.3f);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    src->loop = true;
    src->Play();
    Seconds(2.f);
    EXPECT_TRUE(src->isPlaying()) << "a loop plays until stopped";
    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying()) << "disabling the source stops it";
    src->SetEnabled(true);
    src->clip = nullptr;
    src->Play();
    EXPECT_FALSE(src->isPlaying()) << "no clip, nothing plays";
}

TEST_F(AudioTest, OneShotsOverlapAndOutlastEachOther)
{
    AudioSource* src = MakeSource();
    AudioClipPtr longer = AudioClip::Load("half.wav"), shorter = AudioClip::Load("stereo.wav");
    src->PlayOneShot(longer, 0.5f);
    Seconds(0.3f);
    src->PlayOneShot(shorter); // ends at 0.55 s, after the first one (0.5 s)
    Seconds(0.22f);
    EXPECT_TRUE(src->isPlaying()) << "the later one-shot still plays";
    Seconds(0.06f);
    EXPECT_FALSE(src->isPlaying());

    src->PlayOneShot(longer);
    src->PlayOneShot(longer);
    src->Stop();
    EXPECT_FALSE(src->isPlaying()) << "Stop ends the one-shots too";
    src->SetVolume(1.7f);
    EXPECT_FLOAT_EQ(src->volume(), 1.f);
}

TEST_F(AudioTest, WithAMixerClipsDecodeAndSourcesUseChannels)
{
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); // a mixer that plays into nothing
    bool opened = AudioDevice::Open();
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    if (!opened) GTEST_SKIP() << "SDL's dummy audio driver is not available";

    AudioClipPtr clip = AudioClip::Load("half.wav");
    ASSERT_TRUE(clip);
    ASSERT_NE(clip->Chunk(), nullptr);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-3f) << "the decoded chunk gives the same length";

    AudioSource* src = MakeSource();
    src->clip = clip;
    src->loop = true;
    src->Play();
    src->PlayOneShot(clip);
    EXPECT_EQ(Mix_Playing(-1), 2);
    src->SetVolume(0.5f);
    src->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0) << "Stop halts the channels it plays on";

    // A closed device leaves the sources keeping time, silently.
    src->Play();
    AudioDevice::Close();
    EXPECT_EQ(clip->Chunk(), nullptr);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
}
