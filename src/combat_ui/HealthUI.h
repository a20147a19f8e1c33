// A combatant's health bar with its number, the icon beside it (the enemy's intent, the player's
// demon), the hover tooltip that explains the icon, and the client's name over the bar. Damage and
// healing float the change from the number while the bar glides after it. It follows its
// combatant's health, intent, summon and name events.
#pragma once
#include "cards/CardScriptable.h"
#include "cards/EffectType.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Label;
class RectTransform;
}
namespace Quorvane {
class TextValueChanger;
}
namespace Quorvane::Combat::UI {
class EnemyIndicatorTooltip;
class LerpSlider;
class SummonIndicatorTooltip;
} // namespace Quorvane::Combat::UI

namespace Quorvane::Combat::CharacterSystem {

class Character;
struct CombatantChange;

class HealthUI : public engine::Component {
public:
    // All optional: a bare widget keeps what it was told (the rules' tests). With Who, the bar
    // follows that combatant's health events from waking until it is destroyed.
    struct Links {
        engine::Ref<Character> Who;
        engine::Ref<UI::LerpSlider> Bar;
        engine::Ref<TextValueChanger> Number;
        engine::Ref<UI::EnemyIndicatorTooltip> EnemyIndicator;   // the client's bar
        engine::Ref<UI::SummonIndicatorTooltip> SummonIndicator; // the player's bar
        // Hidden until the first intent or demon; it then shows that one's picture.
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Label> Name; // the client's bar
    };
    void Wire(Links links) { _links = std::move(links); }
    void Awake() override;
    void OnDestroy() override;

    // The new maximum shows as full health until the caller sets the current value.
    void SetMaxValue(int hp);
    // Above the maximum shows the maximum. lerping: the change floats and the bar glides.
    void UpdateHealth(int currentHP, bool lerping);
    void UpdateEnemyIndicatorTooltip(const Quorvane::Deck::Card::CardPtr& card);
    void UpdatePlayerIndicatorTooltip(Quorvane::Deck::Card::EffectType Summon, int SummonBuff, int SummonNerf);

    int MaxValue() const { return _maxValue; }
    int Value() const { return _value; }
    // What the bar shows right now, in health points (trails Value() while gliding).
    float DisplayedValue() const;
    // Where the client's name stands (none when it is hidden or there is none), so a note pointing
    // at the intent keeps clear of it.
    engine::RectTransform* NameRect() const;
    bool LastChangeWasSmooth() const { return _lerping; }
    const Quorvane::Deck::Card::CardPtr& EnemyIntent() const { return _enemyIntent; }
    Quorvane::Deck::Card::EffectType ShownSummon() const { return _summon; }
    int ShownSummonBuff() const { return _summonBuff; }
    int ShownSummonNerf() const { return _summonNerf; }

private:
    void OnChange(const CombatantChange& change);
    Links _links;
    int _changes = 0;

    // What the bar was last told, also without a bar (a bare widget).
    int _maxValue = 0;
    int _value = 0;
    bool _lerping = false;
    Quorvane::Deck::Card::CardPtr _enemyIntent;
    Quorvane::Deck::Card::EffectType _summon = Quorvane::Deck::Card::EffectType::None;
    int _summonBuff = 0;
    int _summonNerf = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
