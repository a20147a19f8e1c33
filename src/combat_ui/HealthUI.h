// A combatant's health bar with its number, and the two hover tooltips that hang on it (the enemy's
// intent, the player's summon).
//
// For now the bar keeps the values it is told: its maximum and the health it shows (the target of
// its glide when the change is smooth). The drawn bar, the floating change labels and the tooltips
// come with the widgets' own work; the calls and their order are already the final ones.
#pragma once
#include <memory>

#include "cards/CardScriptable.h"
#include "cards/EffectType.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::CharacterSystem {

class HealthUI : public engine::Component {
public:
    // The new maximum shows as full health until the caller sets the current value.
    void SetMaxValue(int hp);
    // Above the maximum shows the maximum. lerping: the bar glides and the change floats.
    void UpdateHealth(int currentHP, bool lerping);
    void UpdateEnemyIndicatorTooltip(const Quorvane::Deck::Card::CardPtr& card);
    void UpdatePlayerIndicatorTooltip(Quorvane::Deck::Card::EffectType Summon, int SummonBuff, int SummonNerf);

    int MaxValue() const { return _maxValue; }
    int Value() const { return _value; }
    bool LastChangeWasSmooth() const { return _lerping; }
    const Quorvane::Deck::Card::CardPtr& EnemyIntent() const { return _enemyIntent; }
    Quorvane::Deck::Card::EffectType ShownSummon() const { return _summon; }
    int ShownSummonBuff() const { return _summonBuff; }
    int ShownSummonNerf() const { return _summonNerf; }

private:
    int _maxValue = 0;
    int _value = 0;
    bool _lerping = false;
    Quorvane::Deck::Card::CardPtr _enemyIntent;
    Quorvane::Deck::Card::EffectType _summon = Quorvane::Deck::Card::EffectType::None;
    int _summonBuff = 0;
    int _summonNerf = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
