#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {
bool g_open = false;
bool g_subsystem = false;   // SDL's audio subsystem is up (kept after a failed open, see Open)
bool g_failureLogged = false;
std::vector<std::uint64_t> g_owner; // channel → ticket of the voice that plays there
std::uint64_t g_musicOwner = 0;
std::uint64_t g_nextTicket = 1;

bool Owns(int channel, std::uint64_t ticket)
{
    return g_open && channel >= 0 && channel < static_cast<int>(g_owner.size()) &&
           g_owner[static_cast<size_t>(channel)] == ticket;
}

int MixerVolume(float v, float headroom)
{
    return static_cast<int>(std::lround(Clamp01(v) * headroom * MIX_MAX_VOLUME));
}

// Where SDL knows of no output at all (a machine without a sound card), the default one is tried
// once before the mixer's library and the dozen codec libraries behind it are loaded and mapped
// for nothing (about a megabyte and a half). Where it lists outputs, or cannot tell, the mixer
// opens the device itself, as before.
bool AnOutputCanOpen()
{
    if (SDL_GetNumAudioDevices(0) != 0) return true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (probe == 0) return false;
    SDL_CloseAudioDevice(probe);
    return true;
}

void NoSound(const std::string& why)
{
    if (g_failureLogged) return;
    g_failureLogged = true;
    Log::Info("No sound: " + why);
}
} // namespace

bool AudioDevice::Open(int frequency, int mixChannels)
{
    if (g_open) return true;
    if (!g_subsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            NoSound(std::string("cannot start audio: ") + SDL_GetError());
            return false;
        }
        g_subsystem = true;
    }
    if (!AnOutputCanOpen()) {
        NoSound(std::string("no audio device: ") + SDL_GetError());
        return false;
    }
    const Mixer::Functions* mix = Mixer::Load();
    if (!mix) {
        NoSound(std::string("cannot load the sound mixer: ") + SDL_GetError());
        return false;
    }
    mix->Init(MIX_INIT_OGG); // without it OGG clips fail to load, WAV still works
    // A short buffer keeps a tap's sound on the tap; 1024 frames is what phones and browsers take.
    if (mix->OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The subsystem stays up: shutting it down here waits on the back end's threads for a
        // tenth of a second, in the middle of the game's start. It goes with the rest at exit.
        NoSound(std::string("cannot open the audio device: ") + SDL_GetError());
        return false;
    }
    int n = mix->AllocateChannels(mixChannels);
    g_owner.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    g_open = true;
    AudioSource::DeviceOpened();
    return true;
}

void AudioDevice::Close()
{
    if (g_open) {
        const Mixer::Functions* mix = Mixer::Loaded();
        mix->HaltMusic();
        mix->HaltChannel(-1);
        AudioClip::ReleaseChunks();
        g_owner.clear();
        g_musicOwner = 0;
        g_open = false;
        mix->CloseAudio();
        mix->Quit();
    }
    if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_subsystem = false;
}

bool AudioDevice::IsOpen()
{
    return g_open;
}

void AudioDevice::Pause()
{
    if (!g_open) return;
    Mixer::Loaded()->Pause(-1);
    Mixer::Loaded()->PauseMusic();
}

void AudioDevice::Resume()
{
    if (!g_open) return;
    Mixer::Loaded()->Resume(-1);
    Mixer::Loaded()->ResumeMusic();
}

std::uint64_t AudioDevice::NewTicket()
{
    return g_nextTicket++;
}

int AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t ticket)
{
    if (!g_open || !chunk) return -1;
    int ch = Mixer::Loaded()->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (ch < 0 || ch >= static_cast<int>(g_owner.size())) return -1;
    g_owner[static_cast<size_t>(ch)] = ticket;
    Mixer::Loaded()->Volume(ch, MixerVolume(volume, EffectHeadroom));
    return ch;
}

void AudioDevice::Halt(int channel, std::uint64_t ticket)
{
    if (!Owns(channel, ticket)) return;
    Mixer::Loaded()->HaltChannel(channel);
    g_owner[static_cast<size_t>(channel)] = 0;
}

void AudioDevice::SetVolume(int channel, std::uint64_t ticket, float volume)
{
    if (Owns(channel, ticket)) Mixer::Loaded()->Volume(channel, MixerVolume(volume, EffectHeadroom));
}

bool AudioDevice::PlayMusic(Mix_Music* music, bool loop, float volume, std::uint64_t ticket, double fromSeconds)
{
    if (!g_open || !music) return false;
    Mixer::Loaded()->VolumeMusic(MixerVolume(volume, MusicHeadroom)); // before it starts, so the first buffer is not at full level
    if (Mixer::Loaded()->PlayMusic(music, loop ? -1 : 1) != 0) {
        Log::Error(std::string("Cannot play music: ") + SDL_GetError());
        return false;
    }
    if (fromSeconds > 0.0) Mixer::Loaded()->SetMusicPosition(fromSeconds);
    g_musicOwner = ticket;
    return true;
}

void AudioDevice::HaltMusic(std::uint64_t ticket)
{
    if (!g_open || ticket == 0 || g_musicOwner != ticket) return;
    Mixer::Loaded()->HaltMusic();
    g_musicOwner = 0;
}

void AudioDevice::SetMusicVolume(std::uint64_t ticket, float volume)
{
    if (g_open && ticket != 0 && g_musicOwner == ticket) Mixer::Loaded()->VolumeMusic(MixerVolume(volume, MusicHeadroom));
}

} // namespace engine
