// Decoded sound for tests that listen: an Ogg Vorbis file through Debian's libvorbisfile, or the raw
// samples SDL's disk audio driver writes.
#pragma once
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// One clip of decoded sound. The vector counts values over all channels, so 88200 samples in two
// channels are 44100 frames, one second at 44100 Hz. At and Mono check no range: the caller keeps
// the frame below Frames().
struct Pcm {
    bool ok = false;
    std::string why;
    int channels = 0, rate = 0;
    std::vector<float> samples; // interleaved, -1..1
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
    float At(size_t frame, int c) const { return samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)]; }
    float Mono(size_t frame) const
    {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += At(frame, c);
        return sum / static_cast<float>(channels);
    }
};

inline Pcm ReadOgg(const std::string& path)
{
    Pcm p;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        p.why = "not an Ogg Vorbis stream";
        return p;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    p.channels = vi->channels;
    p.rate = static_cast<int>(vi->rate);
    float** pcm = nullptr;
    int section = 0;
    long n;
    // Each call gives up to 4096 frames with one array per channel, interleaved here. It returns 0
    // at the end of the stream and a negative number on an error, so n tells afterwards which of
    // the two ended the loop.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < p.channels; ++c)
                p.samples.push_back(pcm[c][i]);
    ov_clear(&vf);
    p.ok = n == 0;
    if (!p.ok) p.why = "the stream breaks off";
    return p;
}

// Signed 16-bit little-endian interleaved samples, as the disk driver writes the mixer's output.
inline Pcm ReadRawS16(const std::string& path, int channels, int rate)
{
    Pcm p;
    p.channels = channels;
    p.rate = rate;
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        // The low byte comes first: 0x00 0x80 is 0x8000, which is -32768 and gives -1. The casts
        // to unsigned char keep a low byte of 0x80 or more from spreading its sign over the high
        // one.
        auto v = static_cast<std::int16_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8));
        p.samples.push_back(v / 32768.f);
    }
    p.ok = !p.samples.empty();
    if (!p.ok) p.why = "no samples in " + path;
    return p;
}

// The level of the sound in steps of `step` seconds (RMS of the channels' mean).
inline std::vector<double> Envelope(const Pcm& p, double step)
{
    std::vector<double> env;
    // Rounded down to whole frames: 0.01 s at 22050 Hz is 220. A step shorter than one frame gives
    // 0 and an empty result; an incomplete last step is dropped.
    const size_t hop = static_cast<size_t>(p.rate * step);
    for (size_t at = 0; hop > 0 && at + hop <= p.Frames(); at += hop) {
        double e = 0;
        for (size_t i = at; i < at + hop; ++i)
            e += static_cast<double>(p.Mono(i)) * p.Mono(i);
        env.push_back(std::sqrt(e / static_cast<double>(hop)));
    }
    return env;
}

inline double Dbfs(double rms)
{
    // Half of full scale is about -6 dB. Silence has no logarithm and gets a fixed floor.
    return rms > 0 ? 20.0 * std::log10(rms) : -200.0;
}
