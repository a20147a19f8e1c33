// The colour cycle on a particle system: new particles start in the current colour, and the ends of
// the colour-over-lifetime gradient follow it, so a whole stream shimmers together.
//
// What a caller must know:
// - Only the colour of the gradient's first and last keys changes; their times and alpha stay, so
//   a fade-out keeps fading. A gradient without keys is left alone.
// - The inherited sprite and image lists are not coloured.
#pragma once
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "util/PingPongHue.h"

namespace Quorvane::Util {

class PingPongParticleHue : public PingPongHue {
public:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Gradient colorOverParticleLife; // scene data; the system's own gradient when empty at start

protected:
    void Begin() override;
    void Step() override;

private:
    std::vector<engine::GradientKey> colorNodes;
};

} // namespace Quorvane::Util
