// Integrated loudness (LUFS) and sample peak of interleaved audio, as the broadcast loudness meters
// measure it: K-weighting (a high shelf and a high pass), mean square over 400 ms blocks every
// 100 ms, an absolute gate at -70 LUFS and a relative gate 10 LU under the ungated level.
//
// The generator masters the music loops to one loudness with it, and the generator's test checks
// the decoded files with the same meter (cross-checked against ffmpeg's ebur128 filter).
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x)
    {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages designed for any sample rate.
inline void KWeighting(double rate, Biquad& shelf, Biquad& highPass)
{
    const double pi = 3.14159265358979323846;
    {
        double gainDb = 3.99984385397, q = 0.7071752369554193, fc = 1681.974450955533;
        double a = std::pow(10.0, gainDb / 40.0), w0 = 2 * pi * fc / rate, cw = std::cos(w0);
        double alpha = std::sin(w0) / (2 * q), sa = 2 * std::sqrt(a) * alpha;
        double a0 = (a + 1) - (a - 1) * cw + sa;
        shelf.b0 = a * ((a + 1) + (a - 1) * cw + sa) / a0;
        shelf.b1 = -2 * a * ((a - 1) + (a + 1) * cw) / a0;
        shelf.b2 = a * ((a + 1) + (a - 1) * cw - sa) / a0;
        shelf.a1 = 2 * ((a - 1) - (a + 1) * cw) / a0;
        shelf.a2 = ((a + 1) - (a - 1) * cw - sa) / a0;
    }
    {
        double fc = 38.13547087602444, q = 0.5003270373238773;
        double w0 = 2 * pi * fc / rate, cw = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        double a0 = 1 + alpha;
        highPass.b0 = (1 + cw) / 2 / a0;
        highPass.b1 = -(1 + cw) / a0;
        highPass.b2 = (1 + cw) / 2 / a0;
        highPass.a1 = -2 * cw / a0;
        highPass.a2 = (1 - alpha) / a0;
    }
}

// `samples` interleaved, `channels` of them (front channels, weight 1 each). -100 for silence.
inline double IntegratedLoudness(const std::vector<float>& samples, int channels, double rate)
{
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t step = static_cast<size_t>(rate * 0.1);
    if (step == 0 || frames < 4 * step) return -100.0;
    std::vector<double> power(frames / step, 0.0); // K-weighted energy per 100 ms, channels summed
    for (int c = 0; c < channels; ++c) {
        Biquad shelf, highPass;
        KWeighting(rate, shelf, highPass);
        for (size_t i = 0; i < power.size() * step; ++i) {
            double y = highPass.Run(shelf.Run(samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]));
            power[i / step] += y * y;
        }
    }
    std::vector<double> blocks; // mean square of each 400 ms block
    for (size_t b = 0; b + 4 <= power.size(); ++b)
        blocks.push_back((power[b] + power[b + 1] + power[b + 2] + power[b + 3]) / (4.0 * static_cast<double>(step)));
    auto lufs = [](double z) { return z > 0 ? -0.691 + 10.0 * std::log10(z) : -100.0; };
    auto gatedMean = [&](double threshold) {
        double sum = 0;
        int n = 0;
        for (double z : blocks)
            if (lufs(z) > threshold) {
                sum += z;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    double ungated = gatedMean(-70.0);
    if (ungated <= 0) return -100.0;
    return lufs(gatedMean(lufs(ungated) - 10.0));
}

inline double PeakDbfs(const std::vector<float>& samples)
{
    double m = 0;
    for (float s : samples)
        m = std::max(m, static_cast<double>(std::fabs(s)));
    return m > 0 ? 20.0 * std::log10(m) : -100.0;
}

} // namespace soundgen
