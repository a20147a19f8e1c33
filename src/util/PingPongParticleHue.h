// The colour cycle on a particle system: new particles start in the current colour, and the ends of
// the colour-over-lifetime gradient follow it, so a whole stream shimmers together.
//
// What a caller must know:
// - Only the colour of the gradient's first and last keys changes; their times and alpha stay, so
//   a fade-out keeps fading. A gradient without keys is left alone.
#pragma once
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "util/PingPongHue.h"

namespace Quorvane::Util {

class PingPongParticleHue : public PingPongHue {
public:
    struct Links {
        engine::Ref<engine::ParticleSystem> Particles;
        Swing Colours;
    };
    void Wire(Links links)
    {
        _swing = links.Colours;
        _links = std::move(links);
    }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Particles", _links.Particles); }

protected:
    void Begin() override;
    void Step() override;

private:
    Links _links;
    engine::Gradient colorOverParticleLife; // the system's own gradient, taken at start
    std::vector<engine::GradientKey> colorNodes;
};

} // namespace Quorvane::Util
