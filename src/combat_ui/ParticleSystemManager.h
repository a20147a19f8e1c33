// One particle template per ParticleType, for every combatant's effect player. A scene singleton.
#pragma once
#include "combat_ui/ParticleTemplate.h"
#include "combat_ui/ParticleType.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::UI {

class ParticleSystemManager : public engine::Component {
public:
    ParticleSystemManager();

    static inline engine::Ref<ParticleSystemManager> Instance;

    // A second manager that wakes while one is registered removes its own object.
    void Awake() override;
    void OnDestroy() override;

    // Throws std::out_of_range naming "particleType" with the value for anything outside the enum.
    const ParticleTemplate& GetParticleSystem(ParticleType particleType) const;
    // The scene (and later the particle assets) replaces the built-in templates through this.
    void SetParticleSystem(ParticleType particleType, const ParticleTemplate& particleTemplate);

private:
    ParticleTemplate& Slot(ParticleType particleType);

    ParticleTemplate _guardPrefab;
    ParticleTemplate _blockPlayerPrefab;
    ParticleTemplate _blockEnemyPrefab;
    ParticleTemplate _rinsePrefab;
    ParticleTemplate _healPrefab;
    ParticleTemplate _paralyzePrefab;
    ParticleTemplate _burnPrefab;
    ParticleTemplate _generalStatusPrefab;
    ParticleTemplate _spikesAppliedPrefab;
    ParticleTemplate _spikesRecoilPrefab;
    ParticleTemplate _playerAttackPrefab;
    ParticleTemplate _playerHitPrefab;
    ParticleTemplate _enemyHitPrefab;
    ParticleTemplate _minigamePrefab;
};

} // namespace Quorvane::Combat::UI
