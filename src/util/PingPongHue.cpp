/*
 * Turns game time into a place on a back-and-forth swing and mixes two HSV colours there. Begin
 * converts the end colours once and must run before Step, which recomputes the colour and hands it
 * to the sprites and images. Later changes to the end colours therefore need another Begin, while
 * the duration and the wrap flag are read on each update.
 */
#include "util/PingPongHue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Quorvane::Util {

float PingPongHue::PingPong(float seconds, float colorCycleDuration)
{
    // A zero duration would divide into NaN; the cycle then simply holds its start.
    if (!(colorCycleDuration > 0.f)) return 0.f;
    const float x = seconds / colorCycleDuration;
    // Folds time into a period of 2: x = 2.5 gives r = 0.5, x = 1.5 gives r = 1.5, and both return
    // 0.5.
    const float r = std::clamp(x - 2.f * std::floor(x / 2.f), 0.f, 2.f);
    return 1.f - std::fabs(r - 1.f);
}

engine::Color PingPongHue::LerpHue(float t, engine::Hsv start, engine::Hsv end, bool wrapHueAround)
{
    t = std::clamp(t, 0.f, 1.f);
    float h;
    // Wrapping lowers the larger hue by 1: 0.9 to 0.1 runs from -0.1 to 0.1, and t = 0.25 gives
    // -0.05, stored as 0.95. Equal hues make a full turn.
    if (!wrapHueAround)
        h = start.h + t * (end.h - start.h);
    else if (start.h > end.h)
        h = (start.h - 1.f) + t * (end.h - (start.h - 1.f));
    else
        h = start.h + t * ((end.h - 1.f) - start.h);
    if (h < 0.f) h += 1.f;
    const float s = start.s + t * (end.s - start.s);
    const float v = start.v + t * (end.v - start.v);
    return engine::HsvToRgb(h, s, v, true);
}

void PingPongHue::Start() { Begin(); }
void PingPongHue::Update() { Step(); }

void PingPongHue::Begin()
{
    const engine::Hsv a = engine::RgbToHsv(_swing.Start), b = engine::RgbToHsv(_swing.End);
    _startH = a.h, _startS = a.s, _startV = a.v;
    _endH = b.h, _endS = b.s, _endV = b.v;
    UpdateHue();
}

void PingPongHue::UpdateHue()
{
    const float t = PingPong(engine::Time::GameTime(), _swing.Seconds);
    IridescentHue = LerpHue(t, {_startH, _startS, _startV}, {_endH, _endS, _endV}, _swing.WrapHueAround);
}

void PingPongHue::Step()
{
    UpdateHue();
    for (const auto& r : _links.Sprites)
        if (auto* sr = r.Get()) sr->color = IridescentHue;
    for (const auto& i : _links.Images)
        if (auto* img = i.Get()) img->color = IridescentHue;
}

} // namespace Quorvane::Util
