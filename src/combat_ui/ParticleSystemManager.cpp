/*
 * Keeps one particle template for each ParticleType and hands it out or replaces it through Slot,
 * which maps a type to its member. The constructor fills the slots with generated templates, and
 * Awake then overwrites those that have a file under particles/. AssetName maps the same types to
 * file names for both Awake and LoadTemplates. A new type therefore needs a case in both switches,
 * and the loops rely on the type values running from 0 to ParticleTypeCount - 1 without gaps.
 */
#include "combat_ui/ParticleSystemManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

namespace Quorvane::Combat::UI {

namespace {

// Reached when a number that is no enumerator was cast to ParticleType. Being noreturn, it lets
// AssetName and Slot end without a return value.
[[noreturn]] void OutOfRange(ParticleType particleType)
{
    throw std::out_of_range("particleType: " + std::to_string(static_cast<int>(particleType)) +
                            " is not a ParticleType");
}

// Stand-ins with the timing shape of the real effects, for fixtures without the asset files: hits
// are one quick burst, lasting conditions a slower stream.
ParticleTemplate Make(float duration, float rate, std::vector<engine::ParticleBurst> bursts = {})
{
    // With a rate of 0 the particles come from the bursts alone, as for guard; without bursts, as
    // for rinse, they come from the steady rate alone.
    ParticleTemplate t;
    t.main.duration = duration;
    t.main.looping = false;
    t.main.playOnAwake = false;
    t.main.startLifetime = {0.3f, 0.6f};
    t.main.startSpeed = {0.5f, 1.5f};
    t.main.startSize = {0.1f, 0.2f};
    t.main.simulationSpace = engine::SimulationSpace::Custom;
    t.main.maxParticles = 64;
    t.emission.rateOverTime = rate;
    t.emission.bursts = std::move(bursts);
    t.shape.shapeType = engine::ParticleShapeType::Sprite;
    return t;
}

engine::ParticleBurst Burst(float time, float count)
{
    engine::ParticleBurst b;
    b.time = time;
    b.count = count;
    return b;
}

} // namespace

// Gives every slot a template, so GetParticleSystem has something to return before Awake has run
// and for types without a file.
ParticleSystemManager::ParticleSystemManager()
    : _guardPrefab(Make(0.6f, 0.f, {Burst(0.f, 12)})),
      _blockPlayerPrefab(Make(0.8f, 20.f, {Burst(0.f, 10)})),
      _blockEnemyPrefab(Make(0.8f, 20.f, {Burst(0.f, 10)})),
      _rinsePrefab(Make(1.0f, 30.f)),
      _healPrefab(Make(1.0f, 30.f)),
      _paralyzePrefab(Make(1.0f, 25.f, {Burst(0.f, 8)})),
      _burnPrefab(Make(0.8f, 30.f, {Burst(0.f, 10)})),
      _generalStatusPrefab(Make(0.8f, 25.f)),
      _spikesAppliedPrefab(Make(0.8f, 0.f, {Burst(0.f, 16)})),
      _spikesRecoilPrefab(Make(0.6f, 0.f, {Burst(0.f, 16)})),
      _playerAttackPrefab(Make(0.5f, 0.f, {Burst(0.f, 20)})),
      _playerHitPrefab(Make(0.5f, 0.f, {Burst(0.f, 20)})),
      _enemyHitPrefab(Make(0.5f, 0.f, {Burst(0.f, 20)})),
      _minigamePrefab(Make(0.4f, 0.f, {Burst(0.f, 12)}))
{
}

std::string ParticleSystemManager::AssetName(ParticleType particleType)
{
    switch (particleType) {
    case ParticleType::Status: return "status";
    case ParticleType::Heal: return "heal";
    case ParticleType::Rinse: return "rinse";
    case ParticleType::Guard: return "guard";
    case ParticleType::PlayerBlock: return "player_block";
    case ParticleType::EnemyBlock: return "enemy_block";
    case ParticleType::PlayerHit: return "player_hit";
    case ParticleType::EnemyHit: return "enemy_hit";
    case ParticleType::PlayerAttack: return "player_attack";
    case ParticleType::SpikesApplied: return "spikes_applied";
    case ParticleType::SpikesRecoil: return "spikes_recoil";
    case ParticleType::Paralyze: return "paralyze";
    case ParticleType::Burn: return "burn";
    case ParticleType::Minigame: return "minigame";
    }
    OutOfRange(particleType);
}

void ParticleSystemManager::LoadTemplates()
{
    // Fills no slot. Unlike Awake it neither looks for the file first nor catches anything, so an
    // error from Load reaches the caller.
    for (int t = 0; t < ParticleTypeCount; ++t) engine::ParticleTemplates::Load(AssetName(static_cast<ParticleType>(t)));
}

void ParticleSystemManager::Awake()
{
    // A manager that fails to claim the instance reads no files and keeps its generated templates.
    if (!ClaimInstance()) return;
    for (int t = 0; t < ParticleTypeCount; ++t) {
        const auto type = static_cast<ParticleType>(t);
        const std::string name = AssetName(type);
        if (!engine::Assets::Exists("particles/" + name + ".json")) continue;
        try {
            Slot(type) = *engine::ParticleTemplates::Load(name);
        } catch (const engine::ParticleTemplateError& e) {
            engine::Log::Error(e.what()); // start-up has refused such a file; a test may not have
        }
    }
}

ParticleTemplate& ParticleSystemManager::Slot(ParticleType particleType)
{
    switch (particleType) {
    case ParticleType::Status: return _generalStatusPrefab;
    case ParticleType::Heal: return _healPrefab;
    case ParticleType::Rinse: return _rinsePrefab;
    case ParticleType::Guard: return _guardPrefab;
    case ParticleType::PlayerBlock: return _blockPlayerPrefab;
    case ParticleType::EnemyBlock: return _blockEnemyPrefab;
    case ParticleType::PlayerHit: return _playerHitPrefab;
    case ParticleType::EnemyHit: return _enemyHitPrefab;
    case ParticleType::PlayerAttack: return _playerAttackPrefab;
    case ParticleType::SpikesApplied: return _spikesAppliedPrefab;
    case ParticleType::SpikesRecoil: return _spikesRecoilPrefab;
    case ParticleType::Paralyze: return _paralyzePrefab;
    case ParticleType::Burn: return _burnPrefab;
    case ParticleType::Minigame: return _minigamePrefab;
    }
    OutOfRange(particleType);
}

const ParticleTemplate& ParticleSystemManager::GetParticleSystem(ParticleType particleType) const
{
    // Slot is non-const only because it returns a writable reference. It changes nothing itself,
    // and the result leaves here as const again.
    return const_cast<ParticleSystemManager*>(this)->Slot(particleType);
}

void ParticleSystemManager::SetParticleSystem(ParticleType particleType, const ParticleTemplate& particleTemplate)
{
    // Assigns into the existing slot, so a reference obtained earlier from GetParticleSystem shows
    // the new template too.
    Slot(particleType) = particleTemplate;
}

} // namespace Quorvane::Combat::UI
