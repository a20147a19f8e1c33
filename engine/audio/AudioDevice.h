// The sound output: SDL's audio subsystem and the SDL2_mixer mixer.
//
// A machine without sound (a server, a phone with audio blocked) and every headless run simply
// have no open device: clips still load and know their length, sources still play on the game
// clock, nothing is heard. So the game never needs to know whether sound is on. The device may also
// open late (after the first frame, or on a browser's first touch): what the sources are playing by
// then joins in at its place.
#pragma once
#include <cstdint>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioDevice {
  public:
    // Opens the mixer; false (logged as info, once) when there is no usable audio device. A failed
    // open costs no wait and may be tried again later.
    static bool Open(int frequency = 44100, int mixChannels = 32);
    // Stops every voice, drops every decoded clip and closes the mixer; safe when not open.
    static void Close();
    static bool IsOpen();
    // The app went to the background and came back: everything heard holds its place meanwhile.
    static void Pause();
    static void Resume();

    // For the audio sources: a voice on a mixer channel, named by a ticket so that a channel that
    // has since been given to another voice is never stopped or turned by the old one.
    static std::uint64_t NewTicket();
    // The channel now playing, or -1 (no device, or every channel busy).
    static int Play(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t ticket);
    static void Halt(int channel, std::uint64_t ticket);
    static void SetVolume(int channel, std::uint64_t ticket, float volume);
    // The one music stream, from `fromSeconds` on; false without a device or stream.
    static bool PlayMusic(Mix_Music* music, bool loop, float volume, std::uint64_t ticket, double fromSeconds);
    static void HaltMusic(std::uint64_t ticket);
    static void SetMusicVolume(std::uint64_t ticket, float volume);

    // Voices are mixed at this share of their volume, so that the music and a few effects landing
    // at once (a card, the blow and the hit) add up without clipping: the mixer clamps every sum.
    static constexpr float MusicHeadroom = 0.8f;
    static constexpr float EffectHeadroom = 0.5f;
};

} // namespace engine
