// Hue, saturation and value, each 0..1 (the hue wraps: 1 is red again).
//
// What a caller must know:
// - HsvToRgb leaves the value unclamped when `hdr` is set, so a value above 1 gives channels above
//   1 (a glow that an additive or tinted draw can use); without it every channel is clamped to 0..1.
// - RgbToHsv of a grey gives hue 0 and saturation 0; alpha is not part of either.
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Hsv {
    float h = 0.f, s = 0.f, v = 0.f;
};

inline Hsv RgbToHsv(Color c)
{
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0.f ? d / mx : 0.f;
    if (d <= 0.f) return out;
    float h;
    if (mx == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6.f : 0.f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2.f;
    else
        h = (c.r - c.g) / d + 4.f;
    out.h = h / 6.f;
    return out;
}

inline Color HsvToRgb(float h, float s, float v, bool hdr = true)
{
    h = h - std::floor(h); // 1.0 and above wrap back to red
    s = std::clamp(s, 0.f, 1.f);
    const float sector = h * 6.f;
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    Color c;
    switch (i) {
    case 0: c = {v, t, p}; break;
    case 1: c = {q, v, p}; break;
    case 2: c = {p, v, t}; break;
    case 3: c = {p, q, v}; break;
    case 4: c = {t, p, v}; break;
    default: c = {v, p, q}; break;
    }
    if (!hdr) {
        c.r = std::clamp(c.r, 0.f, 1.f);
        c.g = std::clamp(c.g, 0.f, 1.f);
        c.b = std::clamp(c.b, 0.f, 1.f);
    }
    c.a = 1.f;
    return c;
}

} // namespace engine
