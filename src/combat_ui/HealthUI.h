// A combatant's health bar with its number, and the two hover tooltips that hang on it (the enemy's
// intent, the player's summon).
//
// Plain for now: the fill glides towards its target and the number reads "current / maximum"; the
// floating change labels come with the widgets' own work. The calls and their order are final.
#pragma once
#include <memory>

#include "cards/CardScriptable.h"
#include "cards/EffectType.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Label;
} // namespace engine
namespace Quorvane::Scenes {
class CombatScene;
}
namespace Quorvane::Combat::UI {
class EnemyIndicatorTooltip;
}

namespace Quorvane::Combat::CharacterSystem {

class HealthUI : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    // The new maximum shows as full health until the caller sets the current value.
    void SetMaxValue(int hp);
    // Above the maximum shows the maximum. lerping: the bar glides (and, later, the change floats).
    void UpdateHealth(int currentHP, bool lerping);
    void UpdateEnemyIndicatorTooltip(const Quorvane::Deck::Card::CardPtr& card);
    void UpdatePlayerIndicatorTooltip(Quorvane::Deck::Card::EffectType Summon, int SummonBuff, int SummonNerf);

    // The glide: exponential, snapping within the tolerance.
    void Update() override;

    int MaxValue() const { return _maxValue; }
    int Value() const { return _value; }
    // What the bar shows right now, in health points (trails Value() while gliding).
    float DisplayedValue() const { return _displayed; }
    bool LastChangeWasSmooth() const { return _lerping; }
    const Quorvane::Deck::Card::CardPtr& EnemyIntent() const { return _enemyIntent; }
    Quorvane::Deck::Card::EffectType ShownSummon() const { return _summon; }
    int ShownSummonBuff() const { return _summonBuff; }
    int ShownSummonNerf() const { return _summonNerf; }

private:
    void Draw();

    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::Label> _hpText;
    engine::Ref<Quorvane::Combat::UI::EnemyIndicatorTooltip> _enemyIndicator;
    float _tolerance = 0.05f;
    float _lerpSpeed = 2.f;

    int _maxValue = 0;
    int _value = 0;
    float _displayed = 0.f;
    bool _lerping = false;
    Quorvane::Deck::Card::CardPtr _enemyIntent;
    Quorvane::Deck::Card::EffectType _summon = Quorvane::Deck::Card::EffectType::None;
    int _summonBuff = 0;
    int _summonNerf = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
