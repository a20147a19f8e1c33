#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {
bool g_open = false;
std::vector<std::uint64_t> g_owner; // channel → ticket of the voice that plays there
std::uint64_t g_nextTicket = 1;

bool Owns(int channel, std::uint64_t ticket)
{
    return g_open && channel >= 0 && channel < static_cast<int>(g_owner.size()) &&
           g_owner[static_cast<size_t>(channel)] == ticket;
}

int MixerVolume(float v)
{
    return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}
} // namespace

bool AudioDevice::Open(int frequency, int mixChannels)
{
    if (g_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound: cannot start audio: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG); // without it OGG clips fail to load, WAV still works
    // A short buffer keeps a tap's sound on the tap; 1024 frames is what phones and browsers take.
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("No sound: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int n = Mix_AllocateChannels(mixChannels);
    g_owner.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    g_open = true;
    return true;
}

void AudioDevice::Close()
{
    if (!g_open) return;
    Mix_HaltChannel(-1);
    AudioClip::ReleaseChunks();
    g_owner.clear();
    g_open = false;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::IsOpen()
{
    return g_open;
}

std::uint64_t AudioDevice::NewTicket()
{
    return g_nextTicket++;
}

int AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t ticket)
{
    if (!g_open || !chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(g_owner.size())) return -1;
    g_owner[static_cast<size_t>(ch)] = ticket;
    Mix_Volume(ch, MixerVolume(volume));
    return ch;
}

void AudioDevice::Halt(int channel, std::uint64_t ticket)
{
    if (!Owns(channel, ticket)) return;
    Mix_HaltChannel(channel);
    g_owner[static_cast<size_t>(channel)] = 0;
}

void AudioDevice::SetVolume(int channel, std::uint64_t ticket, float volume)
{
    if (Owns(channel, ticket)) Mix_Volume(channel, MixerVolume(volume));
}

} // namespace engine
