#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

namespace engine {

namespace {
// Both tables outlive every static destructor: a clip may be let go after them at exit.
std::unordered_map<std::string, AudioClipPtr>& Cache()
{
    static auto* c = new std::unordered_map<std::string, AudioClipPtr>();
    return *c;
}
std::vector<AudioClip*>& Live()
{
    static auto* l = new std::vector<AudioClip*>();
    return *l;
}

double ChunkSeconds(const Mix_Chunk* chunk)
{
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mixer::Loaded()->QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0.0;
    double bytesPerFrame = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    return chunk->alen / bytesPerFrame / freq;
}

std::uint64_t Le(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// An Ogg stream's length from its first page (the codec's rate) and its last page (the final
// granule position), for when no mixer is there to decode it. Vorbis and Opus.
bool OggSeconds(const std::string& bytes, double& seconds)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    if (n < 28 || std::memcmp(b, "OggS", 4) != 0) return false;
    size_t packet = 27 + b[26];
    if (packet + 19 > n) return false;
    double rate = 0.0;
    std::uint64_t preSkip = 0;
    if (b[packet] == 1 && std::memcmp(b + packet + 1, "vorbis", 6) == 0 && packet + 16 <= n) {
        rate = static_cast<double>(Le(b + packet + 12, 4));
    } else if (std::memcmp(b + packet, "OpusHead", 8) == 0) {
        rate = 48000.0; // Opus granules always count 48 kHz samples
        preSkip = Le(b + packet + 10, 2);
    }
    if (rate <= 0.0) return false;
    for (long pos = static_cast<long>(n) - 27; pos >= 0; --pos) {
        const unsigned char* page = b + pos;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) continue;
        std::uint64_t granule = Le(page + 6, 8);
        if (granule == ~std::uint64_t{0}) continue; // no packet ends on this page
        seconds = granule > preSkip ? static_cast<double>(granule - preSkip) / rate : 0.0;
        return true;
    }
    return false;
}
} // namespace

AudioClipPtr AudioClip::Load(const std::string& path)
{
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    AudioClipPtr clip(new AudioClip());
    clip->_path = path;
    std::string why;
    if (!clip->Measure(why)) {
        Log::Error("Cannot load the sound " + path + ": " + why);
        clip.reset(); // remembered as missing, so a sound played every turn logs once
    }
    cache[path] = clip;
    return clip;
}

void AudioClip::ClearCache()
{
    Cache().clear();
}

bool AudioClip::Measure(std::string& why)
{
    if (!Assets::Exists(_path)) {
        why = "no such file";
        return false;
    }
    Live().push_back(this);
    std::string full = Assets::Path(_path);
    // An Ogg stream's length is in its pages: music is never decoded just to be measured (a minute
    // of stereo is ten megabytes of samples), and streams from its file when it plays.
    std::string bytes;
    double seconds = 0.0;
    if (Assets::ReadFile(full, bytes) && bytes.compare(0, 4, "OggS") == 0) {
        if (OggSeconds(bytes, seconds)) {
            _length = static_cast<float>(seconds);
            return true;
        }
        why = "an Ogg stream without a Vorbis or Opus header";
        return false;
    }
    if (AudioDevice::IsOpen()) {
        _chunk = Mixer::Loaded()->LoadWAV_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
        if (!_chunk) {
            why = SDL_GetError();
            return false;
        }
        _length = static_cast<float>(ChunkSeconds(_chunk));
        return true;
    }
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (SDL_LoadWAV(full.c_str(), &wavFormat, &buf, &len)) {
        double bytesPerFrame = static_cast<double>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels);
        _length =
            wavFormat.freq > 0 && bytesPerFrame > 0 ? static_cast<float>(len / bytesPerFrame / wavFormat.freq) : 0.f;
        SDL_FreeWAV(buf);
        return true;
    }
    why = SDL_GetError();
    return false;
}

AudioClip::~AudioClip()
{
    auto& l = Live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // A clip holds a chunk or a stream only from a loaded mixer.
    if (_chunk) Mixer::Loaded()->FreeChunk(_chunk);
    if (_music) Mixer::Loaded()->FreeMusic(_music);
}

Mix_Chunk* AudioClip::Chunk()
{
    if (!_chunk && !_decodeFailed && AudioDevice::IsOpen()) {
        _chunk = Mixer::Loaded()->LoadWAV_RW(SDL_RWFromFile(Assets::Path(_path).c_str(), "rb"), 1);
        if (!_chunk) {
            _decodeFailed = true;
            Log::Error("Cannot decode the sound " + _path + ": " + SDL_GetError());
        }
    }
    return _chunk;
}

Mix_Music* AudioClip::Music()
{
    if (!_music && !_streamFailed && AudioDevice::IsOpen()) {
        _music = Mixer::Loaded()->LoadMUS(Assets::Path(_path).c_str());
        if (!_music) {
            _streamFailed = true;
            Log::Error("Cannot stream the sound " + _path + ": " + SDL_GetError());
        }
    }
    return _music;
}

void AudioClip::ReleaseChunks()
{
    for (AudioClip* c : Live()) {
        if (c->_chunk) Mixer::Loaded()->FreeChunk(c->_chunk);
        if (c->_music) Mixer::Loaded()->FreeMusic(c->_music);
        c->_chunk = nullptr;
        c->_music = nullptr;
        c->_decodeFailed = false;
        c->_streamFailed = false;
    }
}

} // namespace engine
