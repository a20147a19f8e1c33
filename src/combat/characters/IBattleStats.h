// What any combatant answers about its health.
#pragma once
#include "cards/EffectType.h"

namespace Quorvane::Combat::CharacterSystem {

class IBattleStats {
public:
    virtual ~IBattleStats() = default;
    virtual void Heal(int hp) = 0;
    virtual void TakeDamage(int hp, Quorvane::Deck::Card::EffectType effectType) = 0;
    virtual bool IsDead() const = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
