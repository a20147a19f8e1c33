/*
 * Provides the mixer's function table in one of two ways, chosen at compile time. With
 * QUORVANE_MIXER_LIBRARY defined, the first Load opens the shared library, binds each name and
 * publishes the table once all are found; a state variable remembers the outcome for later calls.
 * Without it the linker fills the table, and Load and Loaded return the same pointer.
 */
#include "engine/audio/Mixer.h"

#include <SDL2/SDL.h>

namespace engine::Mixer {

#ifdef QUORVANE_MIXER_LIBRARY

namespace {
// Loaded gives nullptr for both NotTried and Failed; the difference matters to Load, which makes
// its attempt only from NotTried.
enum class State { NotTried, Loaded, Failed };
State g_state = State::NotTried;
Functions g_functions{};

// F is deduced from the slot, so the cast takes exactly the slot's signature. Nothing ties the
// name to that signature, so the two must be matched by hand.
template <typename F> bool Bind(void* library, F& slot, const char* name)
{
    slot = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return slot != nullptr;
}
} // namespace

const Functions* Load()
{
    if (g_state == State::NotTried) {
        // Set before the attempt, so both early returns below leave the failure final; success
        // overwrites it at the end.
        g_state = State::Failed;
        // The name the build was made against first; the unversioned one where only that exists.
        void* library = SDL_LoadObject(QUORVANE_MIXER_LIBRARY);
        if (!library) library = SDL_LoadObject("libSDL2_mixer.so");
        if (!library) return nullptr;
        // Binding goes into a local table, so g_functions never holds pointers into a library that
        // is unloaded again.
        Functions f{};
        // The chain stops at the first missing name, so no later lookup replaces the error SDL
        // recorded for it.
        const bool all = Bind(library, f.Init, "Mix_Init") && Bind(library, f.Quit, "Mix_Quit") &&
                         Bind(library, f.OpenAudio, "Mix_OpenAudio") && Bind(library, f.CloseAudio, "Mix_CloseAudio") &&
                         Bind(library, f.QuerySpec, "Mix_QuerySpec") &&
                         Bind(library, f.AllocateChannels, "Mix_AllocateChannels") &&
                         Bind(library, f.LoadWAV_RW, "Mix_LoadWAV_RW") && Bind(library, f.LoadMUS, "Mix_LoadMUS") &&
                         Bind(library, f.FreeChunk, "Mix_FreeChunk") && Bind(library, f.FreeMusic, "Mix_FreeMusic") &&
                         Bind(library, f.PlayChannelTimed, "Mix_PlayChannelTimed") &&
                         Bind(library, f.PlayMusic, "Mix_PlayMusic") &&
                         Bind(library, f.SetMusicPosition, "Mix_SetMusicPosition") &&
                         Bind(library, f.Volume, "Mix_Volume") && Bind(library, f.VolumeMusic, "Mix_VolumeMusic") &&
                         Bind(library, f.HaltChannel, "Mix_HaltChannel") && Bind(library, f.HaltMusic, "Mix_HaltMusic") &&
                         Bind(library, f.Pause, "Mix_Pause") && Bind(library, f.Resume, "Mix_Resume") &&
                         Bind(library, f.PauseMusic, "Mix_PauseMusic") && Bind(library, f.ResumeMusic, "Mix_ResumeMusic");
        if (!all) {
            // SDL_LoadFunction has said which one is missing.
            SDL_UnloadObject(library);
            return nullptr;
        }
        // Kept for the rest of the run: chunks and streams it made may outlive a closed device.
        g_functions = f;
        g_state = State::Loaded;
    }
    return g_state == State::Loaded ? &g_functions : nullptr;
}

const Functions* Loaded()
{
    return g_state == State::Loaded ? &g_functions : nullptr;
}

#else

namespace {
// Filled by position, so the order must follow the fields of Functions. Swapping two of the same
// type, such as Mix_Pause and Mix_Resume, would still compile.
const Functions g_linked{Mix_Init,         Mix_Quit,         Mix_OpenAudio,   Mix_CloseAudio,    Mix_QuerySpec,
                         Mix_AllocateChannels, Mix_LoadWAV_RW, Mix_LoadMUS,    Mix_FreeChunk,     Mix_FreeMusic,
                         Mix_PlayChannelTimed, Mix_PlayMusic,  Mix_SetMusicPosition, Mix_Volume,  Mix_VolumeMusic,
                         Mix_HaltChannel,  Mix_HaltMusic,    Mix_Pause,       Mix_Resume,        Mix_PauseMusic,
                         Mix_ResumeMusic};
} // namespace

// Never nullptr in this build, unlike in the one that loads the library at run time.
const Functions* Load() { return &g_linked; }
const Functions* Loaded() { return &g_linked; }

#endif

} // namespace engine::Mixer
