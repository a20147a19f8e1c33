// The generated sounds in the build's asset folder: every effect of the game's table and the three
// music loops, in the format the game ships (16-bit mono PCM at 22050 Hz), audible and within size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Wav {
    bool ok = false;
    std::string why;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
    // Counts each sample as a frame, which fits the single channel that the test expects.
    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
    double Peak() const
    {
        int m = 0;
        // Compared as int, so the lowest sample, -32768, counts as 32768 and gives a peak of
        // exactly 1.
        for (auto s : samples)
            m = std::max(m, std::abs(static_cast<int>(s)));
        return m / 32768.0;
    }
};

// Puts a little-endian number together from its last byte down: 0x22 0x56 gives 0x56, then 0x5622,
// which is 22050. It checks no range itself.
std::uint32_t Le(const std::string& b, size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Walks the chunks after the 12-byte RIFF header, skipping those it does not know, and returns at
// the first data chunk that follows a format chunk. On failure ok stays false and why names the
// reason.
Wav ReadWav(const std::string& path)
{
    Wav w;
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        w.why = "not a RIFF/WAVE file";
        return w;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t len = Le(b, at + 4, 4);
        // Checked before the chunk is used, so the sample loop below stays inside the file's
        // bytes.
        if (at + 8 + len > b.size()) {
            w.why = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt ") {
            // The offsets include the chunk's 8-byte header: the format code opens the body, and
            // the bit depth lies 14 bytes into it.
            w.format = static_cast<int>(Le(b, at + 8, 2));
            w.channels = static_cast<int>(Le(b, at + 10, 2));
            w.rate = static_cast<int>(Le(b, at + 12, 4));
            w.bits = static_cast<int>(Le(b, at + 22, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            // Samples are read as 16-bit whatever the format chunk says; the test checks format
            // and bits afterwards. An odd last byte is left out.
            for (size_t i = 0; i + 1 < len; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(Le(b, at + 8 + i, 2)));
            w.ok = true;
            return w;
        }
        // Chunks start on even offsets, so an odd length is followed by a padding byte: a length
        // of 5 moves on by 14.
        at += 8 + len + (len & 1);
    }
    w.why = "no format and data chunks";
    return w;
}

} // namespace

TEST(SoundgenTest, EveryEffectAndMusicLoopIsGenerated)
{
    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const char* effects[] = {"PlayCard",     "ShuffleDeck",   "RuffleDeck",   "ButtonPress", "PlayerHurt",
                             "PlayerAttack", "PlayerGuard",   "EnemyHurt",    "EnemyAttack", "EnemyGuard",
                             "EnemyDeath",   "Summon",        "Dismiss",      "Victory",     "Defeat",
                             "Guard",        "Paralysis",     "Burn",         "Rinse",       "Heal",
                             "Status",       "SpikesApplied", "SpikesRecoil", "Minigame"};
    std::vector<Expect> all;
    for (const char* e : effects)
        all.push_back({e, 0.05, 2.5});
    for (const char* m : {"music_menu", "music_battle", "music_boss"})
        all.push_back({m, 8.0, 20.0});

    const std::string dir = std::string(QUORVANE_ASSETS) + "/sounds/";
    std::uintmax_t totalBytes = 0;
    for (const Expect& e : all) {
        SCOPED_TRACE(e.name);
        std::string path = dir + e.name + ".wav";
        // Must end the test, since file_size below throws for a missing file.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        totalBytes += std::filesystem::file_size(path);
        Wav w = ReadWav(path);
        ASSERT_TRUE(w.ok) << w.why;
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.Seconds(), e.minSeconds);
        EXPECT_LE(w.Seconds(), e.maxSeconds);
        // On a scale where 1 is full: 0.3 is about -10.5 dB, and 0.99 lets samples reach 32440.
        EXPECT_GT(w.Peak(), 0.3) << "audible";
        EXPECT_LT(w.Peak(), 0.99) << "head-room left, nothing clipped";
    }
    // At 44100 bytes a second, 24 effects of 2.5 s and three loops of 20 s come to about 5.3
    // million bytes, below the 6291456 allowed here. Longer limits above need a look at this one.
    EXPECT_LT(totalBytes, 6u * 1024u * 1024u);
}
