#include "combat/characters/EnemyHair.h"

#include "combat/characters/Player.h"

namespace Quorvane::Combat::CharacterSystem {

void EnemyHair::Awake()
{
    _player = engine::FindObjectOfType<Player>();
    _links.Animator->AddEventListener(BlowLandsEvent, [this] { PlayerTakesDamage(); }, this);
}

void EnemyHair::SetPendingBlow(std::function<void()> land)
{
    // A blow still pending when the next begins lands first: no damage is ever lost.
    LandPendingBlow();
    _pendingBlow = std::move(land);
}

void EnemyHair::LandPendingBlow()
{
    auto land = std::move(_pendingBlow);
    _pendingBlow = nullptr;
    if (land) land();
}

void EnemyHair::PlayerTakesDamage()
{
    // Damage first: the player's reaction reads the guard the blow has already worn down.
    LandPendingBlow();
    if (auto* player = _player.Get()) player->TakeDamageAnimation(_damage);
    _damage = 0;
    _effectType = Quorvane::Deck::Card::EffectType::None;
}

void EnemyHair::SetDamageAmount(int cardEffectAmount, Quorvane::Deck::Card::EffectType effectType)
{
    _damage = cardEffectAmount;
    _effectType = effectType;
}

} // namespace Quorvane::Combat::CharacterSystem
