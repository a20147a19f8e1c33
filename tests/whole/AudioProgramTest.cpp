// The game heard: the real program in a window (SDL's off-screen video driver) with SDL's disk audio
// driver, which writes what the mixer plays to a file. The script goes from the menu to a fight,
// turns the music slider down and plays a card; the test listens to the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/Program.h"
#include "../support/SoundFiles.h"
#include "FightScript.h"
#include "audio/MusicClips.h"

namespace {

constexpr double Step = 0.01; // seconds per envelope point

// How well a stretch of what was heard matches a track, at the best place in the loop (1 = the
// same shape of level over time, whatever the volume).
double BestMatch(const std::vector<double>& heard, const std::vector<double>& track)
{
    const size_t n = heard.size();
    double mh = 0;
    for (double v : heard)
        mh += v;
    mh /= n;
    double best = -1;
    for (size_t at = 0; at < track.size(); ++at) {
        double mt = 0;
        for (size_t i = 0; i < n; ++i)
            mt += track[(at + i) % track.size()];
        mt /= n;
        double ab = 0, aa = 0, bb = 0;
        for (size_t i = 0; i < n; ++i) {
            double a = heard[i] - mh, b = track[(at + i) % track.size()] - mt;
            ab += a * b;
            aa += a * a;
            bb += b * b;
        }
        best = std::max(best, ab / std::sqrt(aa * bb + 1e-12));
    }
    return best;
}

std::vector<double> Slice(const std::vector<double>& env, double from, double to)
{
    size_t a = std::min(env.size(), static_cast<size_t>(from / Step)), b = std::min(env.size(), static_cast<size_t>(to / Step));
    return std::vector<double>(env.begin() + static_cast<long>(a), env.begin() + static_cast<long>(b));
}

// The centre of a clickable, as fractions of a 1280x720 screen, for a drag in the script.
std::string At(const fight_script::Clickable& c, float dx = 0.5f)
{
    return std::to_string((c.x + c.w * dx) / 1280.f) + " " + std::to_string((c.y + c.h * 0.5f) / 720.f);
}

} // namespace

TEST(ProgramAudio, MenuMusicThenTheBattleTrackThenACardIsHeard)
{
    // The sound file fills at the audio thread's pace, which a busy machine slows against the game's
    // clock (at times to half of it), so each stretch the test listens for lasts several times what
    // it needs: the battle track about ten seconds before the slider, the silence about four.
    const std::string toTheFight = "2.0 tap-object New Run Button\n"
                                   "4.0 tap-object Go To Work Button\n"
                                   "15.0 tap-object Settings Gear\n";
    // Where the music slider's handle and the leftmost card are: a quick headless run shows the screen.
    auto layout = RunProgram({"--headless", "--seed", "11", "--size", "1280x720", "--data-dir", FreshDataDir(),
                              "--input", WriteTempFile("audio-layout.txt", toTheFight), "--seconds", "15.5",
                              "--dump-state"});
    ASSERT_EQ(layout.exitCode, 0) << layout.err;
    const auto ui = fight_script::Clickables(layout.State());
    const auto* slider = fight_script::Find(ui, "Music Volume Slider Touch Area");
    const auto* card = fight_script::Find(ui, "Hit Area");
    ASSERT_TRUE(slider && card) << layout.out;

    const std::string script = toTheFight + "15.8 drag " + At(*slider, 0.97f) + " " + At(*slider, -0.3f) + " 0.3\n" +
                               "16.3 tap-object Close Settings Button\n" + "20.5 drag " + At(*card, 0.15f) +
                               " 0.5 0.3 0.4\n";
    const std::string raw = FreshDataDir() + "/heard.raw";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // Under the sanitizers, SDL's window stack leaks a few small blocks from libraries it loads and
    // unloads (the same with the dummy audio driver; headless runs are clean), so this one run does
    // not check for leaks. Everything else about it is still checked.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanBefore = asan ? asan : "";
    setenv("ASAN_OPTIONS", (asanBefore.empty() ? std::string("detect_leaks=0") : asanBefore + ":detect_leaks=0").c_str(), 1);
    auto run = RunProgram({"--seed", "11", "--size", "1280x720", "--data-dir", FreshDataDir(), "--input",
                           WriteTempFile("audio.txt", script), "--seconds", "24", "--dump-state"});
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (asanBefore.empty())
        unsetenv("ASAN_OPTIONS");
    else
        setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // What the game says it played.
    const auto state = run.State();
    ASSERT_TRUE(state["audio"].is_object()) << run.out;
    EXPECT_EQ(state["audio"]["music"], "Battle");
    EXPECT_FLOAT_EQ(state["audio"]["musicVolume"].get<float>(), 0.f) << "the slider turned the music off";
    EXPECT_FLOAT_EQ(state["audio"]["effectsVolume"].get<float>(), 1.f);
    const auto recent = state["audio"]["recentEffects"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(recent.begin(), recent.end(), "PlayCard"), recent.end());
    EXPECT_EQ(state["records"]["Settings"]["AudioSettings"]["Music"], 0);

    // What was heard. The file runs on the wall clock, which a busy machine stretches against the
    // game's clock, so the moments are found in the sound itself.
    const Pcm heard = ReadRawS16(raw, 2, 44100);
    ASSERT_TRUE(heard.ok) << heard.why;
    int clipped = 0;
    for (float v : heard.samples)
        clipped += (v >= 32767.f / 32768.f || v <= -1.f) ? 1 : 0;
    EXPECT_EQ(clipped, 0) << "no sample clips";
    const std::vector<double> env = Envelope(heard, Step);

    std::vector<std::vector<double>> tracks;
#define QUORVANE_MUSIC_ENVELOPE(name, value, file)                                                      \
    tracks.push_back(Envelope(ReadOgg(std::string(QUORVANE_ASSETS) + "/sounds/" file ".ogg"), Step));
    QUORVANE_MUSIC_TRACKS(QUORVANE_MUSIC_ENVELOPE)
#undef QUORVANE_MUSIC_ENVELOPE
    const size_t menu = static_cast<size_t>(Quorvane::Audio::MusicClips::Menu),
                 battle = static_cast<size_t>(Quorvane::Audio::MusicClips::Battle);

    // The menu music from the start.
    std::vector<double> opening = Slice(env, 0.2, 1.8);
    double sum = 0;
    for (double v : opening)
        sum += v * v;
    EXPECT_GT(Dbfs(std::sqrt(sum / opening.size())), -35.0) << "the menu music is audible";
    const double menuMatch = BestMatch(opening, tracks[menu]);
    EXPECT_GT(menuMatch, 0.8);
    for (size_t t = 0; t < tracks.size(); ++t)
        if (t != menu) {
            EXPECT_GT(menuMatch, BestMatch(opening, tracks[t]) + 0.1) << "track " << t;
        }

    // The music silenced by the slider: the first second of silence (it begins once the panel's
    // Close has clicked, right after the slider). Before it, the change of track (its quietest
    // moment); after it, the played card's sound.
    size_t quietStart = 0, quietEnd = 0;
    for (size_t i = 0, run = 0; i < env.size() && quietEnd == 0; ++i) {
        run = Dbfs(env[i]) < -70.0 ? run + 1 : 0;
        if (run * Step >= 1.0) {
            quietStart = i + 1 - run;
            while (i < env.size() && Dbfs(env[i]) < -70.0)
                ++i;
            quietEnd = i;
        }
    }
    ASSERT_GT(quietEnd, 0u) << "the music slider silences the music";
    // The slider's own ramp down ends in the silence, so the change of track is looked for at least
    // a second before it.
    size_t dip = static_cast<size_t>(2.0 / Step);
    const size_t dipSearchEnd = quietStart > static_cast<size_t>(1.0 / Step) ? quietStart - static_cast<size_t>(1.0 / Step) : 0;
    for (size_t i = dip; i < dipSearchEnd; ++i)
        if (env[i] < env[dip]) dip = i;
    const double dipAt = dip * Step, quietAt = quietStart * Step;
    const std::string when = "change of track at " + std::to_string(dipAt) + " s, silence from " +
                             std::to_string(quietAt) + " s to " + std::to_string(quietEnd * Step) + " s";
    ASSERT_LT(dipAt + 4.0, quietAt) << "the battle track plays a while before the slider; " << when;
    const std::vector<double> fight = Slice(env, dipAt + 3.0, std::min(dipAt + 5.0, quietAt - 0.5));
    const double battleMatch = BestMatch(fight, tracks[battle]);
    EXPECT_GT(battleMatch, 0.8) << "the battle track follows Go To Work; " << when;
    for (size_t t = 0; t < tracks.size(); ++t)
        if (t != battle) {
            EXPECT_GT(battleMatch, BestMatch(fight, tracks[t]) + 0.1) << "track " << t << "; " << when;
        }

    double loudestAfter = -200;
    for (size_t i = quietEnd; i < env.size(); ++i)
        loudestAfter = std::max(loudestAfter, Dbfs(env[i]));
    EXPECT_GT(loudestAfter, -30.0) << "the played card is heard; " << when;
}

// The sound mixer, with the dozen libraries it brings, is loaded when sound opens: a headless run
// never opens sound, so it never maps them (a window run that does is heard above). The dynamic
// loader's own log says what the program loads.
TEST(ProgramStartUp, AHeadlessRunLoadsNoSoundMixer)
{
    setenv("LD_DEBUG", "libs", 1);
    auto run = RunProgram({"--headless", "--size", "640x360", "--data-dir", FreshDataDir(), "--frames", "3"});
    unsetenv("LD_DEBUG");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.err.find("libSDL2_ttf"), std::string::npos) << "the loader's log is there to read";
    EXPECT_EQ(run.err.find("libSDL2_mixer"), std::string::npos) << run.err.substr(0, 4000);
}

// A window run where no sound output can open (ALSA with no configuration: no card, no default)
// loads no mixer either; one whose output opens (the disk driver) does, so the log tells them apart.
TEST(ProgramStartUp, AWindowWithoutASoundOutputLoadsNoSoundMixer)
{
    const std::string emptyConfig = WriteTempFile("no-sound.conf", "");
    struct Case {
        const char* driver;
        bool mixer;
    };
    for (const Case& c : {Case{"alsa", false}, Case{"disk", true}}) {
        const std::string raw = FreshDataDir() + "/heard.raw";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        setenv("ALSA_CONFIG_PATH", emptyConfig.c_str(), 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanBefore = asan ? asan : "";
        setenv("ASAN_OPTIONS", (asanBefore.empty() ? std::string("detect_leaks=0") : asanBefore + ":detect_leaks=0").c_str(), 1);
        setenv("LD_DEBUG", "libs", 1);
        auto run = RunProgram({"--size", "640x360", "--data-dir", FreshDataDir(), "--frames", "10"});
        for (const char* name : {"LD_DEBUG", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "ALSA_CONFIG_PATH"})
            unsetenv(name);
        if (asanBefore.empty())
            unsetenv("ASAN_OPTIONS");
        else
            setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
        ASSERT_EQ(run.exitCode, 0) << c.driver << ": " << run.err.substr(0, 4000);
        ASSERT_NE(run.err.find("libSDL2_ttf"), std::string::npos) << "the loader's log is there to read";
        EXPECT_EQ(run.err.find("libSDL2_mixer") != std::string::npos, c.mixer) << c.driver;
    }
}
