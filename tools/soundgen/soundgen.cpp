// Quorvane's sound generator: synthesises every sound effect of the game as 16-bit mono WAV at
// 22050 Hz and every music loop as stereo Ogg Vorbis at 44100 Hz (written through libvorbis), so the
// repository carries recipes instead of recordings. The build runs it and puts the files in the
// build's assets/sounds/. The output is deterministic: noise comes from our own seeded generator,
// never from the clock or the standard library's distributions.
//
// usage: soundgen OUTDIR
//
// Index: sample helpers (Track, Rng, envelopes, oscillators, filters) · instruments (bells, electric
//        piano, pluck, drums, bass, pad, lead) · the effects, one function each · the three music
//        loops · the table of files · main.
//
// The salon in sound: scissors snip, combs zip, hair dryers whoosh, sprays hiss, dye bloops, and
// the music is a lounge tune in the menu, a bouncy groove in fights and a driving one for the boss.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#define QUORVANE_SOUND_LIST_ONLY
#include "audio/MusicClips.h"
#include "audio/SoundEffects.h"
#include "soundgen/Loudness.h"

namespace {

constexpr int EffectRate = 22050;
// The rate of what the thread is making now: effects and music differ, and files are made side by
// side on several threads.
thread_local int Rate = EffectRate;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2.0 * Pi;

// ---- sample helpers ------------------------------------------------------------------------------

long Len(double seconds)
{
    return std::lround(seconds * Rate);
}

// A mono buffer. Effects drop what falls past the end; music loops wrap it to the start, so a note
// that rings over the loop point is heard at the start of the next lap and the loop is seamless.
struct Track {
    std::vector<double> s;
    bool wrap = false;
    explicit Track(long samples, bool wraps = false) : s(static_cast<size_t>(samples), 0.0), wrap(wraps) {}
    long size() const { return static_cast<long>(s.size()); }
    void Add(long i, double v)
    {
        long n = size();
        if (wrap) i = ((i % n) + n) % n;
        if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
    }
};

class Rng { // xorshift32: tiny, fast and the same everywhere
  public:
    explicit Rng(std::uint32_t seed) : _s(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next()
    {
        _s ^= _s << 13;
        _s ^= _s >> 17;
        _s ^= _s << 5;
        return _s;
    }
    double Uniform() { return Next() / 4294967296.0; }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    double Noise() { return Uniform() * 2.0 - 1.0; }

  private:
    std::uint32_t _s;
};

double Hz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Envelopes (t in seconds from the note's start).
double Decay(double t, double tau)
{
    return t < 0 ? 0.0 : std::exp(-t / tau);
}
double AttackDecay(double t, double attack, double tau)
{
    if (t < 0) return 0.0;
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}
// Attack, hold at 1, then a release of `release` seconds ending at `dur`.
double Gate(double t, double dur, double attack, double release)
{
    if (t < 0 || t > dur) return 0.0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double r = release > 0 ? std::min(1.0, (dur - t) / release) : 1.0;
    return a * r;
}

// Oscillators over a phase in cycles; the polyBLEP step keeps squares and saws from aliasing badly
// at our low sample rate.
double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
double Saw(double ph, double dt)
{
    return 2.0 * ph - 1.0 - PolyBlep(ph, dt);
}
double Square(double ph, double dt, double duty = 0.5)
{
    double v = ph < duty ? 1.0 : -1.0;
    v += PolyBlep(ph, dt);
    double p2 = ph - duty;
    if (p2 < 0) p2 += 1.0;
    v -= PolyBlep(p2, dt);
    return v - (2.0 * duty - 1.0); // a narrow pulse would otherwise carry a DC offset
}
double Tri(double ph)
{
    return ph < 0.5 ? 4.0 * ph - 1.0 : 3.0 - 4.0 * ph;
}

struct Phase {
    double p = 0.0;
    double dt = 0.0;
    double Step(double hz)
    {
        dt = std::min(0.5, std::max(0.0, hz / Rate));
        double now = p;
        p += dt;
        p -= std::floor(p);
        return now;
    }
};

// A state-variable filter in its trapezoidal form: stable at any cutoff, sweeps without clicks.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double low = 0, band = 0, high = 0;
    void Run(double x, double hz, double q)
    {
        hz = std::min(hz, Rate * 0.45);
        double g = std::tan(Pi * hz / Rate);
        double k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

struct OnePole {
    double y = 0;
    double Low(double x, double hz)
    {
        double a = 1.0 - std::exp(-TwoPi * hz / Rate);
        y += a * (x - y);
        return y;
    }
};

// Removes any offset, peak-normalises and, for effects, fades the edges so nothing clicks. (Taking
// out the mean keeps a music loop seamless, where a high-pass filter would not.)
void Finish(Track& tr, double peak, double fadeIn, double fadeOut)
{
    double mean = 0;
    for (double v : tr.s)
        mean += v;
    mean /= static_cast<double>(std::max<long>(1, tr.size()));
    for (double& v : tr.s)
        v -= mean;
    double m = 0;
    for (double v : tr.s)
        m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    long n = tr.size(), fi = Len(fadeIn), fo = Len(fadeOut);
    for (long i = 0; i < n; ++i) {
        double v = tr.s[static_cast<size_t>(i)] * peak / m;
        if (i < fi) v *= static_cast<double>(i) / fi;
        if (i >= n - fo) v *= static_cast<double>(n - 1 - i) / fo;
        tr.s[static_cast<size_t>(i)] = v;
    }
}

// A voice sliding along `hz` (its pitch in Hz at t seconds) with one overtone at `overtone` times
// that pitch and `level` of its loudness, under AttackDecay.
template <class Pitch> Track Glide(double seconds, Pitch hz, double overtone, double level, double attack, double tau)
{
    Track tr(Len(seconds));
    double ph = 0;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        ph += hz(t) / Rate;
        tr.Add(i, (std::sin(TwoPi * ph) + level * std::sin(TwoPi * overtone * ph)) * AttackDecay(t, attack, tau));
    }
    return tr;
}

// ---- instruments ---------------------------------------------------------------------------------
// Each writes one note into a track, from `t0` seconds on.

// FM bell: inharmonic ratios ring like glass and metal, an index that decays makes the strike bright.
void Bell(Track& tr, double t0, double hz, double dur, double amp, double ratio = 3.5, double index = 2.5,
          double tau = 0.35)
{
    long start = Len(t0), n = Len(dur);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double mod = index * Decay(t, tau * 0.5) * std::sin(TwoPi * hz * ratio * t);
        double v = std::sin(TwoPi * hz * t + mod) * AttackDecay(t, 0.002, tau);
        tr.Add(start + i, amp * v * Gate(t, dur, 0, 0.02));
    }
}

// Electric piano: FM with ratio 1 and a short bright attack, a gentle tremolo.
void Keys(Track& tr, double t0, double hz, double dur, double amp)
{
    long start = Len(t0), n = Len(dur + 0.25);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double mod = 1.3 * Decay(t, 0.25) * std::sin(TwoPi * hz * t);
        double v = std::sin(TwoPi * hz * t + mod) * (1.0 + 0.08 * std::sin(TwoPi * 4.5 * t));
        double env = AttackDecay(t, 0.004, 1.2) * Gate(t, dur + 0.25, 0, 0.25);
        tr.Add(start + i, amp * v * env);
    }
}

// Plucked string, additive: upper harmonics die faster, as on a nylon string.
void Pluck(Track& tr, double t0, double hz, double dur, double amp, double tau = 0.5)
{
    long start = Len(t0), n = Len(dur);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double v = 0;
        for (int k = 1; k <= 8 && hz * k < Rate * 0.45; ++k)
            v += std::sin(TwoPi * hz * k * t) / std::pow(k, 1.3) * Decay(t, tau / (1.0 + 0.6 * (k - 1)));
        tr.Add(start + i, amp * v * AttackDecay(t, 0.001, 10.0) * Gate(t, dur, 0, 0.03));
    }
}

void Kick(Track& tr, double t0, double amp)
{
    long start = Len(t0), n = Len(0.35);
    double ph = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double hz = 45.0 + 110.0 * std::exp(-t / 0.035);
        ph += hz / Rate;
        double v = std::sin(TwoPi * ph) * Decay(t, 0.12) + 0.3 * std::sin(TwoPi * 1500 * t) * Decay(t, 0.003);
        tr.Add(start + i, amp * v);
    }
}

void Snare(Track& tr, double t0, double amp, Rng& rng)
{
    long start = Len(t0), n = Len(0.22);
    Svf f;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 2200, 0.8);
        double v = f.band * 1.6 * Decay(t, 0.06) + 0.5 * std::sin(TwoPi * 190 * t) * Decay(t, 0.04);
        tr.Add(start + i, amp * v);
    }
}

// A rim click: the lounge tune's clave.
void Rim(Track& tr, double t0, double amp)
{
    long start = Len(t0), n = Len(0.06);
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double v = (std::sin(TwoPi * 1700 * t) + 0.6 * std::sin(TwoPi * 2600 * t)) * Decay(t, 0.012);
        tr.Add(start + i, amp * v);
    }
}

void Hat(Track& tr, double t0, double amp, bool open, Rng& rng)
{
    long start = Len(t0), n = Len(open ? 0.25 : 0.06);
    Svf f;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 7000, 0.7);
        tr.Add(start + i, amp * f.high * Decay(t, open ? 0.08 : 0.015));
    }
}

// A soft shaker: band-passed noise that swells in and out.
void Shaker(Track& tr, double t0, double amp, Rng& rng)
{
    long start = Len(t0), n = Len(0.09);
    Svf f;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 5500, 1.2);
        tr.Add(start + i, amp * f.band * AttackDecay(t, 0.02, 0.025));
    }
}

// Scissors closing: a scrape of blade on blade, then the ring of the two blades meeting.
void Snip(Track& tr, double t0, double amp, Rng& rng, double pitch = 1.0)
{
    long start = Len(t0), n = Len(0.12);
    Svf scrape;
    const double partials[] = {3150, 4730, 6080, 7400};
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        scrape.Run(rng.Noise(), 3000 + 20000 * t, 2.0);
        double slide = scrape.band * Gate(t, 0.028, 0.012, 0.004) * 0.8;
        double tc = t - 0.028; // the blades meet
        double ring = 0;
        if (tc >= 0) {
            for (int k = 0; k < 4; ++k)
                ring += std::sin(TwoPi * partials[k] * pitch * tc) * Decay(tc, 0.03 / (1 + k * 0.4));
            ring = ring * 0.35 + rng.Noise() * Decay(tc, 0.002) * 0.8;
        }
        tr.Add(start + i, amp * (slide + ring));
    }
}

void Bass(Track& tr, double t0, double hz, double dur, double amp, double cutoff = 700)
{
    long start = Len(t0), n = Len(dur);
    Phase ph;
    Svf f;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double p = ph.Step(hz);
        double raw = 0.6 * Square(p, ph.dt, 0.35) + 0.7 * std::sin(TwoPi * p);
        f.Run(raw, cutoff * (0.5 + Decay(t, 0.08)), 0.9);
        double v = std::tanh(1.5 * f.low);
        tr.Add(start + i, amp * v * AttackDecay(t, 0.003, 0.6) * Gate(t, dur, 0, 0.02));
    }
}

// Detuned saws through a low-pass: the boss fight's dark wall of sound.
void Pad(Track& tr, double t0, const std::vector<int>& notes, double dur, double amp, double cutoff)
{
    long start = Len(t0), n = Len(dur);
    std::vector<Phase> ph(notes.size() * 2);
    Svf f;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double raw = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            double hz = Hz(notes[k]);
            double p1 = ph[2 * k].Step(hz * 0.997);
            raw += Saw(p1, ph[2 * k].dt);
            double p2 = ph[2 * k + 1].Step(hz * 1.003);
            raw += Saw(p2, ph[2 * k + 1].dt);
        }
        f.Run(raw / static_cast<double>(notes.size() * 2), cutoff * (1.0 + 0.3 * std::sin(TwoPi * 0.25 * t)),
              0.8);
        tr.Add(start + i, amp * f.low * Gate(t, dur, 0.15, 0.2));
    }
}

void Lead(Track& tr, double t0, double hz, double dur, double amp, double cutoff = 2400)
{
    long start = Len(t0), n = Len(dur);
    Phase ph;
    Svf f;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        double vib = 1.0 + 0.006 * std::sin(TwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
        double p = ph.Step(hz * vib);
        f.Run(Square(p, ph.dt, 0.5), cutoff, 0.9);
        tr.Add(start + i, amp * f.low * Gate(t, dur, 0.01, 0.05));
    }
}

// ---- effects -------------------------------------------------------------------------------------

// A card flicked onto the table: a short swish and a soft landing.
Track PlayCard()
{
    Track tr(Len(0.26));
    Rng rng(11);
    Svf f;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 1800 + 9000 * t, 1.6);
        double swish = f.band * Gate(t, 0.16, 0.05, 0.1);
        double tl = t - 0.15;
        double land = tl >= 0 ? std::sin(TwoPi * (170 - 200 * tl) * tl) * Decay(tl, 0.03) * 0.7 : 0.0;
        tr.Add(i, swish + land);
    }
    Finish(tr, 0.7, 0.002, 0.02);
    return tr;
}

// A deck riffled: card edges flicking past a thumb, fast then slowing, and the squared-up tap.
Track Riffle(double seconds, int flicks, std::uint32_t seed)
{
    Track tr(Len(seconds));
    Rng rng(seed);
    double span = seconds - 0.12;
    for (int k = 0; k < flicks; ++k) {
        double x = static_cast<double>(k) / flicks;
        double t0 = span * (0.6 * x + 0.4 * x * x) + rng.Range(0, 0.004);
        long start = Len(t0), n = Len(0.012);
        Svf f;
        double centre = rng.Range(2500, 4500);
        for (long i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / Rate;
            f.Run(rng.Noise(), centre, 1.5);
            tr.Add(start + i, f.band * Decay(t, 0.003) * (0.6 + 0.4 * std::sin(Pi * x)));
        }
    }
    long start = Len(span + 0.02);
    Svf f;
    for (long i = 0; i < Len(0.08); ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 900, 1.0);
        tr.Add(start + i, 0.9 * f.low * Decay(t, 0.02) + 0.3 * std::sin(TwoPi * 140 * t) * Decay(t, 0.025));
    }
    Finish(tr, 0.7, 0.002, 0.02);
    return tr;
}
Track ShuffleDeck()
{
    return Riffle(0.72, 30, 21);
}
Track RuffleDeck()
{
    return Riffle(0.4, 14, 22);
}

// A soft rounded pop.
Track ButtonPress()
{
    Track tr(Len(0.1));
    double ph = 0;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        ph += (520 + 700 * std::exp(-t / 0.012)) / Rate;
        tr.Add(i, std::sin(TwoPi * ph) * AttackDecay(t, 0.001, 0.022));
    }
    Finish(tr, 0.6, 0.001, 0.01);
    return tr;
}

// A thud and a little "oof" falling in pitch.
Track PlayerHurt()
{
    Track tr(Len(0.42));
    Phase ph;
    Svf f;
    double thud = 0;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        thud += (50 + 90 * std::exp(-t / 0.03)) / Rate;
        double low = std::sin(TwoPi * thud) * Decay(t, 0.09);
        double p = ph.Step(420 * std::exp(-t * 2.2));
        f.Run(Square(p, ph.dt, 0.4), 1400, 1.2);
        double oof = f.low * Gate(t, 0.34, 0.02, 0.15) * 0.6;
        tr.Add(i, low + oof);
    }
    Finish(tr, 0.75, 0.001, 0.03);
    return tr;
}

// Snip-snip: Style's scissors.
Track PlayerAttack()
{
    Track tr(Len(0.32));
    Rng rng(51);
    Snip(tr, 0.0, 1.0, rng, 1.0);
    Snip(tr, 0.15, 0.9, rng, 1.08);
    Finish(tr, 0.75, 0.001, 0.02);
    return tr;
}

// A comb drawn through hair: teeth ticking faster and higher, over a soft swell.
Track CombZip(double seconds, int teeth, std::uint32_t seed, double lowHz)
{
    Track tr(Len(seconds));
    Rng rng(seed);
    double span = seconds * 0.6;
    for (int k = 0; k < teeth; ++k) {
        double x = static_cast<double>(k) / teeth;
        long start = Len(span * std::sqrt(x));
        double hz = 1800 + 2600 * x;
        for (long i = 0; i < Len(0.015); ++i) {
            double t = static_cast<double>(i) / Rate;
            tr.Add(start + i,
                   0.5 * std::sin(TwoPi * hz * t) * Decay(t, 0.004) + 0.2 * rng.Noise() * Decay(t, 0.001));
        }
    }
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        tr.Add(i, 0.35 * std::sin(TwoPi * lowHz * t) * Gate(t, seconds, 0.08, seconds * 0.6));
    }
    Finish(tr, 0.7, 0.002, 0.03);
    return tr;
}
Track PlayerGuard()
{
    return CombZip(0.36, 12, 61, 196);
}

// A rubbery cartoon boing.
Track EnemyHurt()
{
    Track tr = Glide(
        0.36, [](double t) { return (620 * std::exp(-t * 2.5)) * (1.0 + 0.06 * std::sin(TwoPi * 18 * t)); }, 2, 0.25,
        0.004, 0.12);
    Finish(tr, 0.7, 0.001, 0.03);
    return tr;
}

// A hair dryer's blast, swept through, with its motor hum.
Track EnemyAttack()
{
    Track tr(Len(0.46));
    Rng rng(81);
    Svf f;
    Phase motor;
    OnePole lp;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double x = t / 0.46;
        f.Run(rng.Noise(), 500 + 2600 * std::sin(Pi * x), 1.4);
        double air = f.band * std::sin(Pi * x);
        double hum = lp.Low(Square(motor.Step(118), motor.dt), 600) * 0.25 * Gate(t, 0.46, 0.05, 0.15);
        tr.Add(i, air + hum);
    }
    Finish(tr, 0.75, 0.003, 0.03);
    return tr;
}

// A burst of hairspray.
Track EnemyGuard()
{
    Track tr(Len(0.36));
    Rng rng(91);
    Svf f;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 5200, 0.9);
        double puff = 1.0 + 0.25 * std::sin(TwoPi * 22 * t);
        tr.Add(i, f.high * AttackDecay(t, 0.015, 0.12) * puff);
    }
    Finish(tr, 0.55, 0.002, 0.03);
    return tr;
}

// The client gives up: a sad trombone, wah-wah-wah-waaah.
Track EnemyDeath()
{
    Track tr(Len(0.98));
    const int notes[] = {55, 54, 53, 52};
    const double starts[] = {0.0, 0.18, 0.36, 0.54}, lens[] = {0.17, 0.17, 0.17, 0.42};
    for (int k = 0; k < 4; ++k) {
        long start = Len(starts[k]);
        Phase ph;
        Svf f;
        for (long i = 0; i < Len(lens[k]); ++i) {
            double t = static_cast<double>(i) / Rate;
            double vib = k == 3 ? 1.0 + 0.02 * std::sin(TwoPi * 6 * t) * std::min(1.0, t / 0.15) : 1.0;
            double p = ph.Step(Hz(notes[k]) * vib);
            double wah = 400 + 1600 * std::sin(Pi * std::min(1.0, t / std::min(0.2, lens[k])));
            f.Run(Saw(p, ph.dt), wah, 2.2);
            tr.Add(start + i, f.low * Gate(t, lens[k], 0.02, 0.06));
        }
    }
    Finish(tr, 0.7, 0.002, 0.05);
    return tr;
}

// A demon appears: a rising sparkle of bells over a swelling whoosh.
Track Summon()
{
    Track tr(Len(0.98));
    const int notes[] = {72, 76, 79, 84, 88, 91};
    for (int k = 0; k < 6; ++k)
        Bell(tr, 0.07 * k, Hz(notes[k]), 0.9 - 0.07 * k, 0.5, 3.01, 1.6, 0.3);
    Rng rng(121);
    Svf f;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 600 + 6000 * t, 2.0);
        tr.Add(i, 0.35 * f.band * Gate(t, 0.8, 0.5, 0.3));
    }
    Finish(tr, 0.75, 0.003, 0.1);
    return tr;
}

// A demon leaves: a falling glide that blows away.
Track Dismiss()
{
    Track tr(Len(0.72));
    Rng rng(131);
    Svf f;
    double ph = 0;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double x = t / 0.72;
        ph += (1100 * std::exp(-x * 1.6)) / Rate;
        double glide = std::sin(TwoPi * ph) * Gate(t, 0.72, 0.01, 0.5) * 0.5;
        f.Run(rng.Noise(), 4000 * std::exp(-x * 2.0) + 300, 1.2);
        tr.Add(i, glide + 0.5 * f.band * Gate(t, 0.72, 0.05, 0.6));
    }
    Finish(tr, 0.7, 0.002, 0.05);
    return tr;
}

// A bright little fanfare on keys and bells.
Track Victory()
{
    Track tr(Len(1.9));
    const int run[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) {
        Keys(tr, 0.13 * k, Hz(run[k]), 0.12, 0.5);
        Bell(tr, 0.13 * k, Hz(run[k] + 12), 0.3, 0.2, 2.0, 1.2, 0.15);
    }
    for (int note : {72, 76, 79, 84})
        Keys(tr, 0.42, Hz(note), 1.0, 0.35);
    Bell(tr, 0.42, Hz(96), 1.4, 0.25, 3.5, 2.0, 0.4);
    Rng rng(141);
    Svf f;
    for (long i = Len(0.42); i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate - 0.42;
        f.Run(rng.Noise(), 8000, 0.7);
        tr.Add(i, 0.12 * f.high * Decay(t, 0.35));
    }
    Finish(tr, 0.75, 0.002, 0.15);
    return tr;
}

// A slow, soft fall to the minor.
Track Defeat()
{
    Track tr(Len(1.9));
    const int notes[] = {67, 63, 60, 55};
    const double starts[] = {0.0, 0.3, 0.6, 0.9}, lens[] = {0.32, 0.32, 0.32, 0.95};
    for (int k = 0; k < 4; ++k) {
        long start = Len(starts[k]);
        Phase ph;
        for (long i = 0; i < Len(lens[k]); ++i) {
            double t = static_cast<double>(i) / Rate;
            double vib = k == 3 ? 1.0 + 0.012 * std::sin(TwoPi * 5 * t) * std::min(1.0, t / 0.3) : 1.0;
            double p = ph.Step(Hz(notes[k]) * vib);
            double v = 0.7 * Tri(p) + 0.3 * std::sin(TwoPi * p);
            tr.Add(start + i, v * Gate(t, lens[k], 0.02, lens[k] * 0.6));
        }
    }
    for (int note : {48, 51, 55})
        Keys(tr, 0.9, Hz(note), 0.8, 0.25);
    Finish(tr, 0.7, 0.002, 0.15);
    return tr;
}

// A guard raised: a firm bell over a soft whum.
Track Guard()
{
    Track tr(Len(0.55));
    Bell(tr, 0.0, 880, 0.55, 0.6, 2.0, 1.5, 0.16);
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        tr.Add(i, 0.5 * std::sin(TwoPi * (150 + 40 * t) * t) * Gate(t, 0.4, 0.03, 0.3));
    }
    Finish(tr, 0.7, 0.002, 0.04);
    return tr;
}

// A crackling electric buzz.
Track Paralysis()
{
    Track tr(Len(0.5));
    Rng rng(161);
    Phase ph;
    Svf f;
    double hz = 600;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        if (i % Len(0.015) == 0) hz = rng.Range(250, 1400);
        double p = ph.Step(hz);
        f.Run(Square(p, ph.dt, 0.3) + 0.3 * rng.Noise(), 3500, 0.8);
        double tremolo = 0.55 + 0.45 * std::sin(TwoPi * 32 * t);
        tr.Add(i, f.low * tremolo * AttackDecay(t, 0.005, 0.2));
    }
    Finish(tr, 0.6, 0.002, 0.03);
    return tr;
}

// Sizzle and crackle over a soft whoomph.
Track Burn()
{
    Track tr(Len(0.66));
    Rng rng(171);
    Svf hiss, crackle, body;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        hiss.Run(rng.Noise(), 6000, 0.8);
        double pop = rng.Uniform() < 0.004 ? rng.Range(0.5, 1.0) * (rng.Uniform() < 0.5 ? -1 : 1) : 0.0;
        crackle.Run(pop * 6.0, 2500, 3.0);
        body.Run(rng.Noise(), 300 + 500 * Decay(t, 0.15), 0.9);
        tr.Add(i, 0.35 * hiss.high * Gate(t, 0.66, 0.05, 0.45) + crackle.band * Decay(t, 0.4) +
                      0.8 * body.low * AttackDecay(t, 0.04, 0.15));
    }
    Finish(tr, 0.7, 0.002, 0.05);
    return tr;
}

// Bubbles and a splash: rinsing the dye out.
Track Rinse()
{
    Track tr(Len(0.7));
    Rng rng(181);
    for (int k = 0; k < 11; ++k) {
        double t0 = rng.Range(0.0, 0.5), base = rng.Range(350, 900);
        long start = Len(t0);
        double ph = 0;
        for (long i = 0; i < Len(0.06); ++i) {
            double t = static_cast<double>(i) / Rate;
            ph += base * std::exp(t * 18) / Rate; // a bubble's pitch rises as it closes
            tr.Add(start + i, 0.5 * std::sin(TwoPi * ph) * AttackDecay(t, 0.004, 0.02));
        }
    }
    Svf f;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 1500, 0.8);
        tr.Add(i, 0.3 * f.low * Gate(t, 0.7, 0.05, 0.5));
    }
    Finish(tr, 0.65, 0.003, 0.05);
    return tr;
}

// Two warm chimes rising a fourth, with a shimmer.
Track Heal()
{
    Track tr(Len(0.85));
    Bell(tr, 0.0, Hz(76), 0.8, 0.5, 1.0, 1.0, 0.35);
    Bell(tr, 0.16, Hz(81), 0.68, 0.55, 1.0, 1.0, 0.4);
    Bell(tr, 0.16, Hz(93), 0.5, 0.12, 3.5, 1.5, 0.2);
    Finish(tr, 0.65, 0.002, 0.08);
    return tr;
}

// A dye bloop: a wobbly drop of colour.
Track Status()
{
    Track tr = Glide(
        0.45, [](double t) { return (200 + 260 * std::min(1.0, t / 0.12)) * (1.0 + 0.05 * std::sin(TwoPi * 9 * t)); },
        3, 0.3, 0.01, 0.13);
    Finish(tr, 0.65, 0.002, 0.03);
    return tr;
}

// Blades drawn: a scrape upward, then a metallic ring.
Track SpikesApplied()
{
    Track tr(Len(0.58));
    Rng rng(211);
    Svf f;
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        f.Run(rng.Noise(), 2000 + 30000 * t, 2.5);
        double scrape = f.band * Gate(t, 0.08, 0.04, 0.02) * 0.6;
        double tr0 = t - 0.07, ring = 0;
        if (tr0 >= 0)
            for (int k = 0; k < 4; ++k)
                ring += std::sin(TwoPi * 1250 * ratios[k] * tr0) * Decay(tr0, 0.25 / (1 + k)) / (1 + k * 0.5);
        tr.Add(i, scrape + 0.5 * ring);
    }
    Finish(tr, 0.65, 0.002, 0.05);
    return tr;
}

// A sharp prick and a little zap back.
Track SpikesRecoil()
{
    Track tr(Len(0.28));
    Rng rng(221);
    Phase ph;
    Svf f;
    for (long i = 0; i < tr.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double click = rng.Noise() * Decay(t, 0.003);
        double p = ph.Step(1800 * std::exp(-t * 9));
        f.Run(Square(p, ph.dt, 0.5), 3000, 1.0);
        tr.Add(i, click + 0.6 * f.low * AttackDecay(t, 0.003, 0.08));
    }
    Finish(tr, 0.65, 0.001, 0.02);
    return tr;
}

// A rune point hit: a bright ping with a lift.
Track Minigame()
{
    Track tr(Len(0.32));
    long n = tr.size();
    double ph = 0;
    for (long i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / Rate;
        ph += 1320 * (1.0 + 0.06 * std::min(1.0, t / 0.03)) / Rate;
        double mod = 1.2 * Decay(t, 0.05) * std::sin(TwoPi * 2.0 * ph);
        tr.Add(i, std::sin(TwoPi * ph + mod) * AttackDecay(t, 0.001, 0.09));
    }
    Finish(tr, 0.6, 0.001, 0.03);
    return tr;
}

// ---- music ---------------------------------------------------------------------------------------
// The loops are stereo at the mixer's own 44100 Hz. Each instrument family writes a mono stem that
// wraps at the loop's end; the mix places the stems left and right and sends them to a small room
// whose two sides use different delays, which gives the width.

constexpr int MusicRate = 44100;

struct Groove {
    long beat; // samples per beat
    double Seconds(double beats) const { return beats * static_cast<double>(beat) / Rate; }
};

// Scales as semitones above the tonic; a degree counts up the scale, 7 being the octave.
constexpr int Major[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int Minor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int HarmonicMinor[7] = {0, 2, 3, 5, 7, 8, 11};

int ScaleNote(int tonic, const int (&scale)[7], int degree)
{
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return tonic + 12 * octave + scale[degree - 7 * octave];
}
// The chord on a degree: stacked thirds of the scale (a seventh chord when `notes` is 4).
std::vector<int> Chord(int tonic, const int (&scale)[7], int degree, int notes)
{
    std::vector<int> c;
    for (int k = 0; k < notes; ++k)
        c.push_back(ScaleNote(tonic, scale, degree + 2 * k));
    return c;
}

// A melody note: beats from the phrase's start, scale degree, length in beats.
struct Note {
    double beat;
    int degree;
    double len;
};

// Where a family of instruments sits in the mix.
struct Balance {
    double pan;    // -1 left .. 1 right
    double send;   // share sent to the room
    double weight; // its peak level once normalised
};

struct Stem {
    Track tr;
    Balance balance;
};

class Song {
  public:
    enum Part { Drums, Bass, Harmony, Melody, Colour, Parts };
    Song(double bpm, int bars, const Balance (&parts)[Parts]) : g{BeatSamples(bpm)}, bars(bars)
    {
        for (int k = 0; k < Parts; ++k)
            stems.push_back({Track(g.beat * 4 * bars, true), parts[k]});
    }
    Track& operator[](Part p) { return stems[static_cast<size_t>(p)].tr; }
    double At(double beats) const { return g.Seconds(beats); }
    // Interleaved stereo, the stems balanced, reverb added, mastered to the loops' common loudness.
    std::vector<float> Mix(double roomLevel);

    Groove g;
    int bars;

  private:
    static long BeatSamples(double bpm)
    {
        Rate = MusicRate; // this thread makes music from here on
        return Len(60.0 / bpm);
    }
    std::vector<Stem> stems;
};

// A small room, run over the loop twice so the tail of the last bar rings into the first. `spread`
// lengthens every delay a little, so the two sides differ.
std::vector<double> LoopReverb(const std::vector<double>& in, int spread)
{
    const int combs[] = {1116, 1188, 1277, 1356}, allpasses[] = {556, 441};
    std::vector<std::vector<double>> cb(4), ab(2);
    for (int k = 0; k < 4; ++k)
        cb[k].assign(static_cast<size_t>(combs[k] + spread), 0.0);
    for (int k = 0; k < 2; ++k)
        ab[k].assign(static_cast<size_t>(allpasses[k] + spread), 0.0);
    std::vector<size_t> ci(4, 0), ai(2, 0);
    double damp[4] = {0, 0, 0, 0};
    const size_t n = in.size();
    std::vector<double> out(n);
    for (int lap = 0; lap < 2; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            double x = in[i] * 0.3, y = 0;
            for (int k = 0; k < 4; ++k) {
                double d = cb[k][ci[k]];
                damp[k] = d * 0.7 + damp[k] * 0.3;
                cb[k][ci[k]] = x + damp[k] * 0.82;
                ci[k] = (ci[k] + 1) % cb[k].size();
                y += d;
            }
            for (int k = 0; k < 2; ++k) {
                double d = ab[k][ai[k]];
                ab[k][ai[k]] = y + d * 0.5;
                ai[k] = (ai[k] + 1) % ab[k].size();
                y = d - y * 0.5;
            }
            if (lap == 1) out[i] = y;
        }
    }
    return out;
}

// Every loop is brought to this loudness, with its peaks held under the ceiling, so the tracks
// change without a jump in level and the file never clips after the encoder's small overshoots.
constexpr double MusicLoudness = -18.0; // LUFS
constexpr double MusicCeiling = 0.78;   // about -2.2 dBFS before encoding

void Master(std::vector<float>& io, int channels)
{
    std::vector<double> dry(io.begin(), io.end());
    double gain = 1.0;
    for (int pass = 0; pass < 4; ++pass) {
        const double knee = MusicCeiling * 0.6;
        for (size_t i = 0; i < dry.size(); ++i) {
            double v = dry[i] * gain, a = std::fabs(v);
            if (a > knee) // a soft knee rounds off only the drum peaks
                a = knee + (MusicCeiling - knee) * std::tanh((a - knee) / (MusicCeiling - knee));
            io[i] = static_cast<float>(std::copysign(a, v));
        }
        double now = soundgen::IntegratedLoudness(io, channels, Rate);
        if (std::fabs(now - MusicLoudness) < 0.05) break;
        gain *= std::pow(10.0, (MusicLoudness - now) / 20.0);
    }
}

std::vector<float> Song::Mix(double roomLevel)
{
    const size_t n = stems[0].tr.s.size();
    std::vector<double> left(n, 0.0), right(n, 0.0), send(n, 0.0);
    for (Stem& st : stems) {
        Finish(st.tr, st.balance.weight, 0, 0); // offsets out, then the stem's level in the balance
        double angle = (st.balance.pan + 1.0) * Pi / 4.0, gl = std::cos(angle), gr = std::sin(angle);
        for (size_t i = 0; i < n; ++i) {
            double v = st.tr.s[i];
            left[i] += v * gl;
            right[i] += v * gr;
            send[i] += v * st.balance.send;
        }
    }
    std::vector<double> wetL = LoopReverb(send, 0), wetR = LoopReverb(send, 23);
    std::vector<float> out(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] = static_cast<float>(left[i] + roomLevel * wetL[i]);
        out[2 * i + 1] = static_cast<float>(right[i] + roomLevel * wetR[i]);
    }
    Master(out, 2);
    return out;
}

struct MusicTrack {
    std::vector<float> samples; // interleaved stereo
};

// The menu: light salon radio on a quiet morning — electric piano in a bossa comp, a round bass, rim
// clicks and a shaker, a plucked melody, vibraphone bells in the middle section, a scissor snip now
// and then. F major, 92 BPM, 24 bars: A, B, A' (the melody an octave up).
MusicTrack MusicMenu()
{
    Song s(92, 24, {{0.0, 0.1, 0.8}, {0.0, 0.05, 0.75}, {-0.35, 0.4, 0.7}, {0.3, 0.45, 0.8}, {0.45, 0.6, 0.35}});
    Rng rng(1001);
    const int tonic = 65; // F4
    const int sectionA[] = {0, 5, 1, 4}, sectionB[] = {3, 2, 1, 4};
    const Note m1[] = {{0, 4, 1.5},   {1.5, 2, 0.5}, {2, 4, 1},     {3, 5, 1},   {4, 7, 2},     {6, 5, 1},
                       {7, 4, 1},     {8, 3, 1.5},   {9.5, 1, 0.5}, {10, 3, 1},  {11, 4, 1},    {12, 1, 3},
                       {16, 4, 1.5},  {17.5, 2, 0.5}, {18, 4, 1},   {19, 5, 1},  {20, 7, 1},    {21, 9, 1},
                       {22, 8, 1.5},  {23.5, 7, 0.5}, {24, 5, 1.5}, {25.5, 3, 0.5}, {26, 4, 1}, {27, 1, 1},
                       {28, 6, 1},    {29, 4, 2.5}};
    const Note m2[] = {{0, 5, 1},  {1, 7, 1},  {2, 9, 2},  {4, 8, 1},     {5, 6, 1},  {6, 4, 2},  {8, 5, 1.5},
                       {9.5, 3, 0.5}, {10, 1, 2}, {12, 4, 1}, {13, 6, 1}, {14, 8, 2},  {16, 7, 1}, {17, 5, 1},
                       {18, 3, 2}, {20, 6, 1}, {21, 4, 1}, {22, 2, 2}, {24, 3, 1},    {25, 5, 1}, {26, 8, 1},
                       {27, 7, 1}, {28, 6, 2}, {30, 4, 2}};
    for (int bar = 0; bar < s.bars; ++bar) {
        const int section = bar / 8;
        const double b0 = bar * 4.0;
        const int degree = (section == 1 ? sectionB : sectionA)[bar % 4];
        const std::vector<int> chord = Chord(tonic - 12, Major, degree, 4);
        const double comp[] = {0, 1.5, 3}, compLen[] = {1.2, 1.2, 0.9};
        for (int h = 0; h < 3; ++h)
            for (int note : chord)
                Keys(s[Song::Harmony], s.At(b0 + comp[h]), Hz(note), s.At(compLen[h]), h == 0 ? 0.16 : 0.11);
        const int root = ScaleNote(tonic - 24, Major, degree), fifth = root + 7;
        Bass(s[Song::Bass], s.At(b0), Hz(root), s.At(1.4), 0.26, 500);
        Bass(s[Song::Bass], s.At(b0 + 1.5), Hz(fifth), s.At(0.45), 0.2, 500);
        Bass(s[Song::Bass], s.At(b0 + 2), Hz(fifth), s.At(1.4), 0.24, 500);
        Bass(s[Song::Bass], s.At(b0 + 3.5), Hz(bar % 4 == 3 ? root + 2 : root), s.At(0.45), 0.2, 500);
        Track& drums = s[Song::Drums];
        Kick(drums, s.At(b0), 0.45);
        Kick(drums, s.At(b0 + 2), 0.35);
        const std::vector<double> clave = bar % 2 == 0 ? std::vector<double>{0, 1.5, 3} : std::vector<double>{1, 2.5};
        for (double x : clave)
            Rim(drums, s.At(b0 + x), 0.25);
        for (int e = 0; e < 8; ++e)
            Shaker(drums, s.At(b0 + e * 0.5), e % 2 ? 0.22 : 0.12, rng);
        if (section == 1)
            for (int e = 0; e < 4; ++e)
                Hat(drums, s.At(b0 + e + 0.5), 0.1, false, rng);
        if (bar % 4 == 3) Snip(s[Song::Colour], s.At(b0 + 3.5), 0.3, rng, 1.0 + 0.04 * section);
    }
    for (const Note& n : m1) {
        Pluck(s[Song::Melody], s.At(n.beat), Hz(ScaleNote(tonic + 12, Major, n.degree)), s.At(n.len) + 0.4, 0.22, 0.6);
        Pluck(s[Song::Melody], s.At(64 + n.beat), Hz(ScaleNote(tonic + 24, Major, n.degree)), s.At(n.len) + 0.4,
              0.18, 0.5);
        Bell(s[Song::Colour], s.At(64 + n.beat), Hz(ScaleNote(tonic + 12, Major, n.degree)), s.At(n.len) + 0.6,
             0.12, 4.0, 0.8, 0.5);
    }
    for (const Note& n : m2)
        Bell(s[Song::Melody], s.At(32 + n.beat), Hz(ScaleNote(tonic + 12, Major, n.degree)), s.At(n.len) + 0.8,
             0.3, 4.0, 1.0, 0.6);
    return {s.Mix(0.3)};
}

// A fight: a driving groove — four on the floor, octave bass in eighths, off-beat keys, a square
// lead; plucked sixteenths in the middle; a half-time breakdown that builds back into the top.
// A minor, 126 BPM, 32 bars: A, B, A' (lead up an octave), D (breakdown and build).
MusicTrack MusicBattle()
{
    Song s(126, 32, {{0.0, 0.08, 0.9}, {0.0, 0.03, 0.75}, {-0.3, 0.3, 0.5}, {0.2, 0.35, 0.6}, {0.4, 0.4, 0.35}});
    Rng rng(2002);
    const int tonic = 69; // A4
    const int chordsA[] = {0, 5, 2, 6}, chordsB[] = {3, 5, 6, 0}, chordsD[] = {5, 6, 0, 0};
    const Note l1[] = {{0, 4, 0.5},   {0.5, 4, 0.5}, {1, 2, 0.5},  {1.5, 4, 1},   {2.5, 5, 0.5}, {3, 4, 1},
                       {4, 5, 1},     {5, 7, 0.5},   {5.5, 5, 0.5}, {6, 4, 1},    {7, 2, 1},     {8, 4, 0.5},
                       {8.5, 4, 0.5}, {9, 2, 0.5},   {9.5, 4, 1},  {10.5, 6, 0.5}, {11, 7, 1},   {12, 6, 1.5},
                       {13.5, 4, 0.5}, {14, 3, 1},   {15, 1, 1},   {16, 4, 0.5},  {16.5, 4, 0.5}, {17, 2, 0.5},
                       {17.5, 4, 1},  {18.5, 5, 0.5}, {19, 4, 1},  {20, 5, 1},    {21, 7, 0.5},  {21.5, 5, 0.5},
                       {22, 4, 1},    {23, 2, 1},    {24, 2, 0.5}, {24.5, 4, 0.5}, {25, 7, 1},   {26, 6, 0.5},
                       {26.5, 4, 0.5}, {27, 6, 1},   {28, 6, 2},   {30, 3, 1},    {31, 1, 1}};
    const Note l2[] = {{0, 3, 1},  {1, 5, 1},    {2, 7, 1},   {3, 8, 1},  {4, 7, 2},  {6, 5, 1},  {7, 7, 1},
                       {8, 8, 1},  {9, 6, 1},    {10, 4, 1},  {11, 3, 1}, {12, 4, 3}, {15, 2, 1}, {16, 3, 1},
                       {17, 5, 1}, {18, 7, 1},   {19, 10, 1}, {20, 9, 1.5}, {21.5, 7, 0.5}, {22, 5, 2},
                       {24, 6, 1}, {25, 8, 1},   {26, 10, 1}, {27, 8, 1}, {28, 7, 4}};
    for (int bar = 0; bar < s.bars; ++bar) {
        const int section = bar / 8;
        const double b0 = bar * 4.0;
        // Indexed through a named pointer: GCC's bounds check misreads an index into a nested ?: of
        // arrays (it reported -2 for bar % 4) and stops the sanitized build.
        const int* chords = section == 1 ? chordsB : section == 3 ? chordsD : chordsA;
        const int degree = chords[bar % 4];
        const bool breakdown = section == 3 && bar < 28;
        Track& drums = s[Song::Drums];
        if (breakdown) {
            Kick(drums, s.At(b0), 0.6);
            Snare(drums, s.At(b0 + 2), 0.4, rng);
        } else {
            for (int beat = 0; beat < 4; ++beat)
                Kick(drums, s.At(b0 + beat), 0.6);
            Snare(drums, s.At(b0 + 1), 0.45, rng);
            Snare(drums, s.At(b0 + 3), 0.45, rng);
        }
        if (bar % 8 == 7 || bar >= 30)
            for (int st = 0; st < 8; ++st)
                Snare(drums, s.At(b0 + 2 + 0.25 * st), 0.14 + 0.04 * st, rng);
        for (int e = 0; e < 8; ++e)
            Hat(drums, s.At(b0 + e * 0.5), e % 2 ? 0.2 : 0.1, e == 7 || (section == 2 && e % 2), rng);
        const int root = ScaleNote(tonic - 36, Minor, degree);
        for (int e = 0; e < 8; ++e) {
            if (breakdown && e % 2) continue;
            Bass(s[Song::Bass], s.At(b0 + e * 0.5), Hz(root + (e % 2 ? 12 : 0)), s.At(breakdown ? 0.9 : 0.45), 0.24,
                 900);
        }
        const std::vector<int> chord = Chord(tonic - 12, Minor, degree, 3);
        if (breakdown) {
            Pad(s[Song::Harmony], s.At(b0), chord, s.At(4.0), 0.25, 900 + 300 * (bar - 24));
        } else {
            for (int e = 0; e < 4; ++e)
                for (int note : chord)
                    Keys(s[Song::Harmony], s.At(b0 + e + 0.5), Hz(note), s.At(0.22), 0.12);
        }
        if (section >= 1) { // plucked sixteenths over the chord
            const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
            for (int st = 0; st < 16; ++st) {
                int idx = pattern[st % 8];
                int note = idx < 3 ? chord[static_cast<size_t>(idx)] + 12 : chord[0] + 24;
                Pluck(s[Song::Colour], s.At(b0 + st * 0.25), Hz(note), s.At(0.5), st % 4 == 0 ? 0.16 : 0.11, 0.25);
            }
        }
    }
    for (const Note& n : l1) {
        Lead(s[Song::Melody], s.At(n.beat), Hz(ScaleNote(tonic, Minor, n.degree)), s.At(n.len * 0.9), 0.2, 2200);
        Lead(s[Song::Melody], s.At(64 + n.beat), Hz(ScaleNote(tonic + 12, Minor, n.degree)), s.At(n.len * 0.9), 0.16,
             3000);
    }
    for (const Note& n : l2) {
        Lead(s[Song::Melody], s.At(32 + n.beat), Hz(ScaleNote(tonic, Minor, n.degree)), s.At(n.len * 0.92), 0.2, 2600);
        Bell(s[Song::Melody], s.At(96 + n.beat), Hz(ScaleNote(tonic + 12, Minor, n.degree)), s.At(n.len) + 0.4, 0.12,
             3.0, 1.2, 0.4);
    }
    Snip(s[Song::Colour], s.At(31.5), 0.4, rng, 1.0);
    Snip(s[Song::Colour], s.At(63.5), 0.4, rng, 1.08);
    return {s.Mix(0.22)};
}

// The boss: tense and faster — a harmonic-minor lead over a dark pad, sixteenth-note bass, a
// pulsing ostinato; a middle section on a pedal that tightens before the lead returns an octave up.
// D harmonic minor, 150 BPM, 40 bars: A, B, C (pedal), A' (up an octave), B' (build).
MusicTrack MusicBossBattle()
{
    Song s(150, 40, {{0.0, 0.08, 0.9}, {0.0, 0.03, 0.75}, {-0.25, 0.3, 0.55}, {0.2, 0.35, 0.6}, {0.45, 0.45, 0.35}});
    Rng rng(3003);
    const int tonic = 62; // D4
    const int chordsA[] = {0, 5, 3, 4}, chordsB[] = {0, 3, 5, 4};
    // D F A G F E | D F E D C# | D A Bb A G | A C# E C# A
    const Note motif[] = {{0, 7, 0.5},  {0.5, 9, 0.5}, {1, 11, 1},   {2, 10, 0.5}, {2.5, 9, 0.5},  {3, 8, 1},
                          {4, 7, 1},    {5, 9, 0.5},   {5.5, 8, 0.5}, {6, 7, 1},   {7, 6, 1},      {8, 7, 1},
                          {9, 11, 1},   {10, 12, 0.5}, {10.5, 11, 0.5}, {11, 10, 1}, {12, 11, 1},  {13, 6, 0.5},
                          {13.5, 8, 0.5}, {14, 6, 1},  {15, 4, 1}};
    for (int bar = 0; bar < s.bars; ++bar) {
        const int section = bar / 8;
        const double b0 = bar * 4.0;
        const bool pedal = section == 2;
        const int degree = pedal ? 0 : (section % 2 == 1 ? chordsB : chordsA)[bar % 4];
        Track& drums = s[Song::Drums];
        if (pedal) {
            for (int e = 0; e < 4; ++e)
                Kick(drums, s.At(b0 + e), 0.45 + 0.02 * (bar - 16));
        } else {
            for (double k : {0.0, 1.0, 1.75, 2.0, 3.0})
                Kick(drums, s.At(b0 + k), 0.55);
            Snare(drums, s.At(b0 + 1), 0.5, rng);
            Snare(drums, s.At(b0 + 3), 0.5, rng);
        }
        if (bar % 8 == 7)
            for (int st = 0; st < 8; ++st)
                Snare(drums, s.At(b0 + 2 + 0.25 * st), 0.15 + 0.04 * st, rng);
        for (int st = 0; st < 16; ++st)
            Hat(drums, s.At(b0 + st * 0.25), st % 4 == 2 ? 0.18 : 0.08, false, rng);
        const int root = ScaleNote(tonic - 24, HarmonicMinor, degree);
        for (int st = 0; st < 16; ++st)
            Bass(s[Song::Bass], s.At(b0 + st * 0.25), Hz(root + (st % 8 == 6 ? 12 : 0)), s.At(0.22),
                 st % 4 == 0 ? 0.27 : 0.2, pedal ? 500 + 60 * (bar - 16) : 650);
        const std::vector<int> chord = Chord(tonic - 12, HarmonicMinor, degree, 3);
        Pad(s[Song::Harmony], s.At(b0), chord, s.At(4.0), 0.3, pedal ? 700 + 100 * (bar - 16) : 1100);
        if (section >= 1) { // a pulsing ostinato: root, third, fifth, the leading note
            const int steps[] = {0, 2, 4, 6, 4, 2, 4, 6};
            for (int st = 0; st < 16; ++st) {
                int note = ScaleNote(tonic + 12, HarmonicMinor, degree + steps[st % 8]);
                Pluck(s[Song::Colour], s.At(b0 + st * 0.25), Hz(note), s.At(0.3), st % 4 == 0 ? 0.15 : 0.1, 0.15);
            }
        }
    }
    const int leadSections[] = {0, 1, 3, 4};
    for (int section : leadSections)
        for (int half = 0; half < 2; ++half)
            for (const Note& n : motif) {
                const int octave = section >= 3 ? 12 : 0;
                const int shift = section % 2 == 1 ? 3 : 0; // the answer a fourth up
                Lead(s[Song::Melody], s.At(section * 32 + half * 16 + n.beat),
                     Hz(ScaleNote(tonic - 12 + octave, HarmonicMinor, n.degree + shift)), s.At(n.len * 0.92),
                     half ? 0.2 : 0.17, section >= 3 ? 3200 : 2200);
            }
    for (int k = 0; k < 8; ++k) // the pedal section's bell tolls
        Bell(s[Song::Melody], s.At(64 + 4 * k), Hz(ScaleNote(tonic + 12, HarmonicMinor, k % 2 ? 4 : 0)), s.At(3.5),
             0.25, 3.5, 2.0, 0.6);
    return {s.Mix(0.2)};
}

// ---- files ---------------------------------------------------------------------------------------

bool WriteWav(const std::filesystem::path& file, const Track& tr)
{
    std::vector<std::int16_t> pcm(tr.s.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(tr.s[i], -1.0, 1.0) * 32767.0));
    auto u32 = [](std::ofstream& o, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            o.put(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    auto u16 = [](std::ofstream& o, std::uint16_t v) {
        o.put(static_cast<char>(v & 0xFF));
        o.put(static_cast<char>(v >> 8));
    };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    o.write("RIFF", 4);
    u32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1); // PCM
    u16(o, 1); // mono
    u32(o, EffectRate);
    u32(o, EffectRate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, dataBytes);
    for (std::int16_t s : pcm)
        u16(o, static_cast<std::uint16_t>(s));
    return static_cast<bool>(o);
}

// Ogg Vorbis through libvorbis. The stream ends on the exact last sample (the final granule
// position), so the decoder gives back the loop's length to the sample and the loop stays seamless.
bool WriteOgg(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels, int rate)
{
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) { // about 80 kbit/s: small, clean enough
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "quorvane soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x51756F72); // a fixed serial keeps the output the same build after build
    ogg_page og;
    ogg_packet op, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &op, &comm, &code);
    ogg_stream_packetin(&os, &op);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    auto put = [&o](const ogg_page& page) {
        o.write(reinterpret_cast<const char*>(page.header), page.header_len);
        o.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    while (ogg_stream_flush(&os, &og))
        put(og);
    const long frames = static_cast<long>(interleaved.size()) / channels;
    const long chunk = 4096;
    bool eos = false;
    for (long at = 0; !eos;) {
        long n = std::min(chunk, frames - at);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = interleaved[static_cast<size_t>((at + i) * channels + c)];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        } else {
            vorbis_analysis_wrote(&vd, 0); // the end of the stream
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    put(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n <= 0 && !eos) { // nothing more came out: flush what is left
            while (ogg_stream_flush(&os, &og)) {
                put(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(o);
}

struct Sound {
    std::string file;
    std::function<bool(const std::filesystem::path&)> write;
};

// One file per entry of the game's sound lists: every effect by its name, every music track by its
// file name. The lists themselves live with the game's audio code.
std::vector<Sound> Sounds()
{
    std::vector<Sound> all;
#define QUORVANE_SOUND_RECIPE(name, value)                                                              \
    all.push_back({std::string(#name) + ".wav", [](const std::filesystem::path& f) {                   \
                       Rate = EffectRate;                                                               \
                       return WriteWav(f, name());                                                      \
                   }});
    QUORVANE_SOUND_EFFECTS(QUORVANE_SOUND_RECIPE)
#undef QUORVANE_SOUND_RECIPE
#define QUORVANE_MUSIC_RECIPE(name, value, file)                                                        \
    all.push_back({std::string(file) + ".ogg", [](const std::filesystem::path& f) {                    \
                       MusicTrack t = Music##name();                                                    \
                       return WriteOgg(f, t.samples, 2, MusicRate);                                     \
                   }});
    QUORVANE_MUSIC_TRACKS(QUORVANE_MUSIC_RECIPE)
#undef QUORVANE_MUSIC_RECIPE
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The music loops take most of the time; each file is made on its own thread.
    const std::vector<Sound> sounds = Sounds();
    std::vector<char> ok(sounds.size(), 0);
    std::atomic<size_t> next{0};
    unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            // Longest first: the three music tracks sit at the end of the list.
            for (size_t k; (k = next++) < sounds.size();) {
                size_t i = sounds.size() - 1 - k;
                ok[i] = sounds[i].write(dir / sounds[i].file) ? 1 : 0;
            }
        });
    for (auto& t : pool)
        t.join();
    for (size_t i = 0; i < sounds.size(); ++i)
        if (!ok[i]) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (dir / sounds[i].file).string().c_str());
            return 1;
        }
    std::ofstream(dir / ".stamp") << sounds.size() << " sounds\n";
    return 0;
}
