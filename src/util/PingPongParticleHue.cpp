/*
 * Begin copies the gradient once; Step recolours that copy and writes it back with the start
 * colour.
 */
#include "util/PingPongParticleHue.h"

namespace Quorvane::Util {

void PingPongParticleHue::Begin()
{
    PingPongHue::Begin();
    engine::ParticleSystem* ps = _links.Particles.Get();
    // A disabled module leaves the copy without keys, so Step then changes only the start colour.
    if (colorOverParticleLife.keys.empty() && ps->colorOverLifetime.enabled)
        colorOverParticleLife = ps->colorOverLifetime.color;
    colorNodes = colorOverParticleLife.keys;
}

void PingPongParticleHue::Step()
{
    // The base Step would also walk the base lists, which this class's Wire leaves empty.
    UpdateHue();
    engine::ParticleSystem* ps = _links.Particles.Get();
    ps->main.startColor = engine::ColorRange(IridescentHue);
    if (colorNodes.empty()) return;
    auto tint = [this](engine::GradientKey& k) { k.color = IridescentHue.WithAlpha(k.color.a); };
    tint(colorNodes.front());
    tint(colorNodes.back());
    colorOverParticleLife.keys = colorNodes;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = colorOverParticleLife;
}

} // namespace Quorvane::Util
