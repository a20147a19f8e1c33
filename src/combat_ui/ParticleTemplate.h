// A particle effect template: the engine's particle description (how long it plays, what and how it
// emits, how the particles look). The effect player spreads one over a combatant's sprites,
// dividing the emission among them.
#pragma once
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Combat::UI {

using ParticleTemplate = engine::ParticleDescription;

} // namespace Quorvane::Combat::UI
