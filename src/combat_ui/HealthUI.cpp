#include "combat_ui/HealthUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat_ui/EnemyIndicatorTooltip.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"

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
    if (!lerping) _displayed = static_cast<float>(currentHP);
    Draw();
}

void HealthUI::Update()
{
    const float target = static_cast<float>(_value);
    if (_displayed == target) return;
    if (std::fabs(_displayed - target) < _tolerance)
        _displayed = target;
    else
        _displayed += (target - _displayed) * std::clamp(_lerpSpeed * engine::Time::DeltaTime(), 0.f, 1.f);
    Draw();
}

void HealthUI::Draw()
{
    if (auto* fill = _fill.Get()) fill->fillAmount = _maxValue > 0 ? std::clamp(_displayed / _maxValue, 0.f, 1.f) : 0.f;
    if (auto* text = _hpText.Get()) text->text = std::to_string(_value) + " / " + std::to_string(_maxValue);
}

void HealthUI::UpdateEnemyIndicatorTooltip(const Quorvane::Deck::Card::CardPtr& card)
{
    _enemyIntent = card;
    if (auto* indicator = _enemyIndicator.Get()) indicator->UpdateIndicator(card);
}

void HealthUI::UpdatePlayerIndicatorTooltip(Quorvane::Deck::Card::EffectType Summon, int SummonBuff, int SummonNerf)
{
    _summon = Summon;
    _summonBuff = SummonBuff;
    _summonNerf = SummonNerf;
}

} // namespace Quorvane::Combat::CharacterSystem
