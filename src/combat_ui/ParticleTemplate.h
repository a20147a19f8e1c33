// A particle effect template as data: how long it plays and what it emits. The effect player spreads
// one template over a combatant's sprites, dividing the emission among them.
#pragma once
#include <vector>

namespace Quorvane::Combat::UI {

struct ParticleBurst {
    float Time = 0.f; // seconds after the effect starts
    int Count = 0;    // particles emitted at that moment
};

struct ParticleTemplate {
    float MainDuration = 1.f; // seconds the effect emits; it also holds the turn this long (+0.5 s)
    float RateOverTime = 0.f; // particles per second while it emits
    std::vector<ParticleBurst> Bursts;
};

} // namespace Quorvane::Combat::UI
