#include "combat/characters/EnemyHair.h"

#include "combat/characters/Player.h"

namespace Quorvane::Combat::CharacterSystem {

void EnemyHair::Awake()
{
    _player = engine::FindObjectOfType<Player>();
    if (auto* animator = HairAnimator.Get())
        animator->AddEventListener(BlowLandsEvent, [this] { PlayerTakesDamage(); }, this);
}

void EnemyHair::PlayerTakesDamage()
{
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
