#include "combat/characters/Enemy.h"

#include <stdexcept>
#include <string>

#include "combat/characters/EnemyHair.h"

namespace Quorvane::Combat::CharacterSystem {

namespace {
[[noreturn]] void NotBuiltYet(const char* handler)
{
    throw std::logic_error(std::string("Enemy.") + handler + " is not implemented yet");
}
} // namespace

void Enemy::ApplyStatus(EffectType status, int amount)
{
    Character::ApplyStatus(status, amount);
    if (auto* applied = FindStatus(status)) applied->IsOnEnemy = true;
}

EnemyHair* Enemy::GetEnemyHair() const { return _hairRig.Get(); }

void Enemy::OnUpkeep(Action) { NotBuiltYet("OnUpkeep"); }
void Enemy::OnPlay(Action) { throw std::logic_error("The method or operation is not implemented."); }
void Enemy::OnEndStep(Action) { NotBuiltYet("OnEndStep"); }
void Enemy::OnEnemyTurn(Action) { NotBuiltYet("OnEnemyTurn"); }
void Enemy::OnVictory(Action) { NotBuiltYet("OnVictory"); }
void Enemy::OnDefeat(Action) { NotBuiltYet("OnDefeat"); }

} // namespace Quorvane::Combat::CharacterSystem
