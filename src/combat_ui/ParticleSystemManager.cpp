#include "combat_ui/ParticleSystemManager.h"

#include <stdexcept>
#include <string>

namespace Quorvane::Combat::UI {

namespace {
ParticleTemplate Make(float duration, float rate, std::vector<ParticleBurst> bursts = {})
{
    ParticleTemplate t;
    t.MainDuration = duration;
    t.RateOverTime = rate;
    t.Bursts = std::move(bursts);
    return t;
}
} // namespace

// These timings stand in until the particle assets supply the real templates; they are short
// enough that a fight keeps its pace, long enough to read. Hits are one quick burst, lasting
// conditions a slower stream.
ParticleSystemManager::ParticleSystemManager()
    : _guardPrefab(Make(0.6f, 0.f, {{0.f, 12}})),
      _blockPlayerPrefab(Make(0.8f, 20.f, {{0.f, 10}})),
      _blockEnemyPrefab(Make(0.8f, 20.f, {{0.f, 10}})),
      _rinsePrefab(Make(1.0f, 30.f)),
      _healPrefab(Make(1.0f, 30.f)),
      _paralyzePrefab(Make(1.0f, 25.f, {{0.f, 8}})),
      _burnPrefab(Make(0.8f, 30.f, {{0.f, 10}})),
      _generalStatusPrefab(Make(0.8f, 25.f)),
      _spikesAppliedPrefab(Make(0.8f, 0.f, {{0.f, 16}})),
      _spikesRecoilPrefab(Make(0.6f, 0.f, {{0.f, 16}})),
      _playerAttackPrefab(Make(0.5f, 0.f, {{0.f, 20}})),
      _playerHitPrefab(Make(0.5f, 0.f, {{0.f, 20}})),
      _enemyHitPrefab(Make(0.5f, 0.f, {{0.f, 20}})),
      _minigamePrefab(Make(0.4f, 0.f, {{0.f, 12}}))
{
}

void ParticleSystemManager::Awake()
{
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void ParticleSystemManager::OnDestroy()
{
    if (Instance.Get() == this) Instance.Reset();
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
    throw std::out_of_range("particleType: " + std::to_string(static_cast<int>(particleType)) +
                            " is not a ParticleType");
}

const ParticleTemplate& ParticleSystemManager::GetParticleSystem(ParticleType particleType) const
{
    return const_cast<ParticleSystemManager*>(this)->Slot(particleType);
}

void ParticleSystemManager::SetParticleSystem(ParticleType particleType, const ParticleTemplate& particleTemplate)
{
    Slot(particleType) = particleTemplate;
}

} // namespace Quorvane::Combat::UI
