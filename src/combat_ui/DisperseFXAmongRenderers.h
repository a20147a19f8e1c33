// A combatant's particle effect player. Effects are queued and play one at a time, each spread over
// all of the combatant's sprites. While one plays (its main duration plus half a second) the hand
// withdraws the end-turn button and the card being resolved waits: this is the combatant's
// "animating" state that card resolution reads.
#pragma once
#include <deque>
#include <vector>

#include "combat_ui/ParticleTemplate.h"
#include "combat_ui/ParticleType.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Deck::Card {
class HandManager;
}

namespace Quorvane::Combat::UI {

class DisperseFXAmongRenderers : public engine::Component {
public:
    // Collects the sprites, sizes the emission spread and finds the hand. The player calls it when a
    // fight is set up, the enemy at the end of its entrance.
    void Initialize();
    // Queues the type's template; throws std::out_of_range for a value outside ParticleType.
    void PlayFX(ParticleType particleType);
    // True from the frame an effect is taken from the queue until its time is up.
    bool IsParticleFX() const { return _particleFXIsActive; }

    // The queue pump.
    void Update() override;
    // A routine cut short by deactivation must not leave the combatant animating for ever.
    void OnDisable() override;

    float ScaleEmissions() const { return _scaleEmissions; }
    int QueuedCount() const { return static_cast<int>(_particleSystemQueue.size()); }
    // The effects asked for, oldest first (the last HistoryLimit), for the fight log and tests.
    const std::deque<ParticleType>& RecentEffects() const { return _recent; }
    static constexpr size_t HistoryLimit = 64;
    // The emitter copies made by the last spread, one per sprite (gone once destroyed).
    const std::vector<engine::Ref<engine::ParticleSystem>>& LastCopies() const { return _copies; }

    // The per-copy emission of a template constant `total` spread over `sprites` sprites: from
    // ⌈total / sprites⌉ up to `scale` times that. Needs sprites > 0.
    static engine::FloatRange SpreadRange(float total, int sprites, float scale);

private:
    void PlayFX(const ParticleTemplate& particleSystem);
    void PlayFX(); // the queue's next template
    engine::Routine WaitToPlay();
    void CollectRenderers();

    float _scaleEmissions = 1.f;
    std::vector<engine::Ref<engine::SpriteRenderer>> _renderers;
    std::deque<ParticleTemplate> _particleSystemQueue;
    bool _particleFXIsActive = false;
    engine::Ref<Quorvane::Deck::Card::HandManager> _handManager;
    std::deque<ParticleType> _recent;
    std::vector<engine::Ref<engine::ParticleSystem>> _copies;
};

} // namespace Quorvane::Combat::UI
