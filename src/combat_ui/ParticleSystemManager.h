// One particle template per ParticleType, for every combatant's effect player. A scene singleton.
//
// What a caller must know:
// - The templates are the files particles/<AssetName(type)>.json. LoadTemplates reads all of them
//   (start-up does, so a broken file stops the game with its name and field); a manager that wakes
//   takes them from there. Without the files (a bare test fixture) it keeps short built-in effects
//   of the same timing shape.
#pragma once
#include <string>

#include "combat_ui/ParticleTemplate.h"
#include "combat_ui/ParticleType.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace Quorvane::Combat::UI {

class ParticleSystemManager : public engine::Component, public engine::SingleInstance<ParticleSystemManager> {
public:
    ParticleSystemManager();


    // A second manager that wakes while one is registered removes its own object.
    void Awake() override;

    // Throws std::out_of_range naming "particleType" with the value for anything outside the enum.
    const ParticleTemplate& GetParticleSystem(ParticleType particleType) const;
    // The scene or a test replaces a template through this.
    void SetParticleSystem(ParticleType particleType, const ParticleTemplate& particleTemplate);

    // The template file's name for the type; std::out_of_range like GetParticleSystem.
    static std::string AssetName(ParticleType particleType);
    // Reads every type's file; throws engine::ParticleTemplateError naming the file and the field.
    static void LoadTemplates();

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
