// A sound or music clip, a WAV or OGG asset loaded once by its asset path ("sounds/Heal.wav") and
// kept for the run.
//
// Its length is known whether or not sound is on: with an open device it is the decoded chunk's
// length; without one the file itself is decoded (WAV) or its stream header read (OGG), so the
// game clock can time the clip either way.
#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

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
    // Frees the decoded samples of every live clip; the device does this before it closes.
    static void ReleaseChunks();

  private:
    AudioClip() = default;
    bool Measure(std::string& why);

    std::string _path;
    float _length = 0.f;
    Mix_Chunk* _chunk = nullptr;
    bool _decodeFailed = false;
};

} // namespace engine
