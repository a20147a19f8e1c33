// A sound or music clip, a WAV or OGG asset loaded once by its asset path ("sounds/Heal.wav") and
// kept for the run.
//
// Its length is known whether or not sound is on: an OGG's is read from its stream pages, a WAV's
// from the decoded samples, so the game clock can time the clip either way. A clip is heard either
// decoded whole (Chunk, for short effects) or streamed from its file (Music, for long loops).
#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
  public:
    // The clip of an asset; nullptr when the file is missing or not a sound (logged once as an error).
    static AudioClipPtr Load(const std::string& path);
    // Forgets the loaded clips (the ones still held elsewhere live on).
    static void ClearCache();

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    const std::string& Path() const { return _path; }
    float Length() const { return _length; } // seconds

    // Samples in the open device's format, decoded on first need; nullptr without a device.
    Mix_Chunk* Chunk();
    // The clip as a stream of the mixer's one music channel, opened on first need; nullptr
    // without a device.
    Mix_Music* Music();
    // Frees the decoded samples and streams of every live clip; the device does this before it closes.
    static void ReleaseChunks();

  private:
    AudioClip() = default;
    bool Measure(std::string& why);

    std::string _path;
    float _length = 0.f;
    Mix_Chunk* _chunk = nullptr;
    Mix_Music* _music = nullptr;
    bool _decodeFailed = false;
    bool _streamFailed = false;
};

} // namespace engine
