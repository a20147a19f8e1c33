// The generated sounds in the build's asset folder: every effect of the game's list as a short WAV,
// every music track as a seamless stereo Ogg Vorbis loop of a minute or more, the three at one
// loudness with head-room left. The files are decoded as a player's device would get them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/SoundFiles.h"
#include "audio/MusicClips.h"
#include "audio/SoundEffects.h"
#include "soundgen/Loudness.h"

namespace {

const std::string Dir = std::string(QUORVANE_ASSETS) + "/sounds/";

std::uint32_t Le(const std::string& b, size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// 16-bit PCM WAV, as the generator writes the effects.
Pcm ReadWav(const std::string& path)
{
    Pcm w;
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        w.why = "not a RIFF/WAVE file";
        return w;
    }
    int bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t len = Le(b, at + 4, 4);
        if (at + 8 + len > b.size()) {
            w.why = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt ") {
            format = static_cast<int>(Le(b, at + 8, 2));
            w.channels = static_cast<int>(Le(b, at + 10, 2));
            w.rate = static_cast<int>(Le(b, at + 12, 4));
            bits = static_cast<int>(Le(b, at + 22, 2));
        } else if (id == "data" && format == 1 && bits == 16 && w.channels > 0) {
            for (size_t i = 0; i + 1 < len; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(Le(b, at + 8 + i, 2)) / 32768.f);
            w.ok = true;
            return w;
        }
        at += 8 + len + (len & 1);
    }
    w.why = "no 16-bit PCM format and data chunks";
    return w;
}

std::vector<std::string> EffectNames()
{
    std::vector<std::string> names;
#define QUORVANE_SOUND_NAME(name, value) names.push_back(#name);
    QUORVANE_SOUND_EFFECTS(QUORVANE_SOUND_NAME)
#undef QUORVANE_SOUND_NAME
    return names;
}

std::vector<std::string> MusicFiles()
{
    std::vector<std::string> files;
#define QUORVANE_MUSIC_NAME(name, value, file) files.push_back(file);
    QUORVANE_MUSIC_TRACKS(QUORVANE_MUSIC_NAME)
#undef QUORVANE_MUSIC_NAME
    return files;
}

// A coarse spectral fingerprint: energy in 16 bands an octave-third apart, over the whole clip.
std::vector<double> Bands(const Pcm& w)
{
    std::vector<double> bands(16, 0.0);
    const size_t frames = w.samples.size() / static_cast<size_t>(w.channels);
    for (int b = 0; b < 16; ++b) {
        double hz = 120.0 * std::pow(2.0, b / 2.5), q = 0.5 * hz / w.rate * 6.283185307;
        double y1 = 0, y2 = 0, r = 0.995, c = 2 * r * std::cos(q); // a resonator at the band's centre
        for (size_t i = 0; i < frames; ++i) {
            double y = w.At(i, 0) + c * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            bands[static_cast<size_t>(b)] += y * y;
        }
    }
    double sum = 0;
    for (double& v : bands)
        sum += v;
    for (double& v : bands)
        v = std::log10(1e-9 + v / sum);
    return bands;
}

// Over the length the two have in common.
double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb + 1e-12);
}

} // namespace

TEST(SoundgenTest, EveryEffectIsShortAudibleAndUnlikeTheOthers)
{
    std::vector<std::string> names = EffectNames();
    ASSERT_EQ(names.size(), 24u);
    std::vector<std::vector<double>> spectra, envelopes;
    std::uintmax_t bytes = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = Dir + name + Quorvane::Audio::SoundEffectExtension;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        bytes += std::filesystem::file_size(path);
        Pcm w = ReadWav(path);
        ASSERT_TRUE(w.ok) << w.why;
        EXPECT_EQ(w.channels, 1);
        const bool sting = name == "Victory" || name == "Defeat";
        EXPECT_GE(w.Seconds(), 0.05);
        EXPECT_LE(w.Seconds(), sting ? 3.0 : 1.0) << "effects are short, stings a little longer";
        const double peak = soundgen::PeakDbfs(w.samples);
        EXPECT_GT(peak, -12.0) << "audible";
        EXPECT_LT(peak, -1.0) << "head-room left, nothing clipped";
        spectra.push_back(Bands(w));
        envelopes.push_back(Envelope(w, 0.01));
    }
    // Two effects with the same colour and the same shape in time would be heard as one sound.
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_FALSE(Correlation(spectra[a], spectra[b]) > 0.97 && Correlation(envelopes[a], envelopes[b]) > 0.9)
                << names[a] << " sounds like " << names[b];
    EXPECT_LT(bytes, 1024u * 1024u);
}

TEST(SoundgenTest, MusicLoopsAreLongSeamlessAndEquallyLoud)
{
    std::vector<double> loudness;
    std::uintmax_t bytes = 0;
    for (const std::string& file : MusicFiles()) {
        SCOPED_TRACE(file);
        const std::string path = Dir + file + ".ogg";
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        bytes += std::filesystem::file_size(path);
        Pcm m = ReadOgg(path);
        ASSERT_TRUE(m.ok) << m.why;
        EXPECT_EQ(m.channels, 2);
        EXPECT_EQ(m.rate, 44100);
        EXPECT_GE(m.Seconds(), 60.0);
        EXPECT_LE(soundgen::PeakDbfs(m.samples), -1.0);
        loudness.push_back(soundgen::IntegratedLoudness(m.samples, m.channels, m.rate));
        EXPECT_GT(loudness.back(), -24.0) << "loud enough for a phone's speaker";

        // No click where the loop wraps: the step from the last sample to the first is no bigger
        // than the steps the music itself takes.
        const size_t frames = m.samples.size() / 2;
        for (int c = 0; c < 2; ++c) {
            std::vector<float> steps;
            for (size_t i = 1; i < frames; ++i)
                steps.push_back(std::fabs(m.At(i, c) - m.At(i - 1, c)));
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const float usual = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::fabs(m.At(0, c) - m.At(frames - 1, c)), usual) << "channel " << c;
        }
    }
    ASSERT_EQ(loudness.size(), 3u);
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*loudest - *quietest, 2.0) << "tracks change without a jump in loudness";
    EXPECT_LT(bytes, 3u * 1024u * 1024u) << "the music is stored compressed";
}
