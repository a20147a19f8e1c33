// The SDL2_mixer functions the game calls, through one table.
//
// On the desktop the mixer library is loaded when sound first opens, not when the game starts: it
// brings a dozen libraries of its own (synthesisers, sound servers, decoders) that a start before
// the first frame, a headless run or a machine without sound need not map. The browser build
// links it as usual and the table points straight at it.
#pragma once
#include <SDL2/SDL_mixer.h>

namespace engine::Mixer {

struct Functions {
    int(SDLCALL* Init)(int flags);
    void(SDLCALL* Quit)();
    int(SDLCALL* OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void(SDLCALL* CloseAudio)();
    int(SDLCALL* QuerySpec)(int* frequency, Uint16* format, int* channels);
    int(SDLCALL* AllocateChannels)(int count);
    Mix_Chunk*(SDLCALL* LoadWAV_RW)(SDL_RWops* src, int freeSrc);
    Mix_Music*(SDLCALL* LoadMUS)(const char* file);
    void(SDLCALL* FreeChunk)(Mix_Chunk* chunk);
    void(SDLCALL* FreeMusic)(Mix_Music* music);
    int(SDLCALL* PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int(SDLCALL* PlayMusic)(Mix_Music* music, int loops);
    int(SDLCALL* SetMusicPosition)(double seconds);
    int(SDLCALL* Volume)(int channel, int volume);
    int(SDLCALL* VolumeMusic)(int volume);
    int(SDLCALL* HaltChannel)(int channel);
    int(SDLCALL* HaltMusic)();
    void(SDLCALL* Pause)(int channel);
    void(SDLCALL* Resume)(int channel);
    void(SDLCALL* PauseMusic)();
    void(SDLCALL* ResumeMusic)();
};

// The mixer, loaded on the first call; nullptr when its library cannot be loaded or lacks one of
// these functions (why is in SDL_GetError). A failure is not retried: the library will not appear
// while the game runs.
const Functions* Load();
// The mixer if it is already loaded, else nullptr; never loads it. Whatever holds a chunk or a
// stream got it from a loaded mixer.
const Functions* Loaded();

} // namespace engine::Mixer
