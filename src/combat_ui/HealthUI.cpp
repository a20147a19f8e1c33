#include "combat_ui/HealthUI.h"

namespace Quorvane::Combat::CharacterSystem {

void HealthUI::SetMaxValue(int hp)
{
    _maxValue = hp;
    UpdateHealth(hp, false);
}

void HealthUI::UpdateHealth(int currentHP, bool lerping)
{
    if (currentHP > _maxValue) currentHP = _maxValue;
    _value = currentHP;
    _lerping = lerping;
}

void HealthUI::UpdateEnemyIndicatorTooltip(const Quorvane::Deck::Card::CardPtr& card) { _enemyIntent = card; }

void HealthUI::UpdatePlayerIndicatorTooltip(Quorvane::Deck::Card::EffectType Summon, int SummonBuff, int SummonNerf)
{
    _summon = Summon;
    _summonBuff = SummonBuff;
    _summonNerf = SummonNerf;
}

} // namespace Quorvane::Combat::CharacterSystem
