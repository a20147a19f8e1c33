// A component that plays clips: one main clip (music, a loop) and any number of one-shots on top.
//
// Timing is kept on the game clock whether or not a device is open: a clip counts as playing from
// Play() until its length has passed (a looping clip until Stop()), so game logic that asks
// isPlaying() runs the same with sound, without sound and headless. The mixer only makes it heard.
// Disabling or destroying the source stops everything it plays. A device that opens while a
// looping main clip plays picks it up at its place on the clock.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioClipPtr clip; // what Play() plays
    bool loop = false; // for the main clip, read when it starts
    // The main clip streams from its file through the mixer's one music stream instead of being
    // decoded whole: for the long music loops. One streaming source plays at a time.
    bool stream = false;

    AudioSource();
    ~AudioSource() override;

    float volume() const { return _volume; }
    // 0..1; turns what is playing at once (a fade writes it every frame).
    void SetVolume(float v);

    // Starts the main clip from its beginning (restarting it if it plays); one-shots go on.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    // Plays a clip once on top of whatever plays, at volume × volumeScale; nothing cuts it off
    // but Stop().
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);
    // Whether the main clip or any one-shot is still playing.
    bool isPlaying() const;
    // The main clip's position in seconds (0 when it does not play).
    float time() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    // The device has just opened: every live source's looping main clip starts to be heard.
    static void DeviceOpened();

  private:
    struct Voice {
        AudioClipPtr clip;
        double start = 0.0;
        bool loop = false;
        float scale = 1.f;
        int channel = -1;
        bool streamed = false; // on the music stream (channel unused)
        std::uint64_t ticket = 0;
        bool Alive(double now) const;
    };
    Voice Start(const AudioClipPtr& c, bool looping, float scale, bool streamed);
    void Sound(Voice& v, double fromSeconds) const; // hands the voice to the device
    static void Halt(Voice& v);

    float _volume = 1.f;
    bool _hasMain = false;
    Voice _main;
    std::vector<Voice> _oneShots;
};

} // namespace engine
