// The sound output: SDL's audio subsystem and the SDL2_mixer mixer.
//
// A machine without sound (a server, a phone with audio blocked) and every headless run simply
// have no open device: clips still load and know their length, sources still play on the game
// clock, nothing is heard. So the game never needs to know whether sound is on.
#pragma once
#include <cstdint>

struct Mix_Chunk;

namespace engine {

class AudioDevice {
  public:
    // Opens the mixer; false (logged as info) when there is no usable audio device.
    static bool Open(int frequency = 44100, int mixChannels = 32);
    // Stops every voice, drops every decoded clip and closes the mixer; safe when not open.
    static void Close();
    static bool IsOpen();

    // For the audio sources: a voice on a mixer channel, named by a ticket so that a channel that
    // has since been given to another voice is never stopped or turned by the old one.
    static std::uint64_t NewTicket();
    // The channel now playing, or -1 (no device, or every channel busy).
    static int Play(Mix_Chunk* chunk, bool loop, float volume, std::uint64_t ticket);
    static void Halt(int channel, std::uint64_t ticket);
    static void SetVolume(int channel, std::uint64_t ticket, float volume);
};

} // namespace engine
