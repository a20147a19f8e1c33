/*
 * Turns one combatant's change events into what its health widget shows. Awake subscribes OnChange
 * and OnDestroy ends that subscription through the kept id; in between, OnChange routes each event
 * of the wired combatant to the setter, icon or label it concerns. The setters keep the value in
 * the widget as well as passing it to whichever linked parts exist, so a bare widget still knows
 * what it was told. The maximum has to be set before the current health, because UpdateHealth caps
 * against the stored maximum.
 */
#include "combat_ui/HealthUI.h"

#include <string>

#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"
#include "combat/characters/Enemy.h"
#include "combat_ui/EnemyIndicatorTooltip.h"
#include "combat_ui/LerpSlider.h"
#include "combat_ui/SummonIndicatorTooltip.h"
#include "combat_ui/TextValueChanger.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::CharacterSystem {

void HealthUI::Awake()
{
    _changes = CombatantEvents::Follow(this, &HealthUI::OnChange);
}

void HealthUI::OnDestroy() { CombatantEvents::Unsubscribe(_changes); }

void HealthUI::OnChange(const CombatantChange& change)
{
    Character* who = _links.Who.Get();
    // Drops the changes of other combatants, and everything when no combatant is linked.
    if (!who || change.Who != who) return;
    auto showIcon = [this](const engine::SpritePtr& picture) {
        if (auto* icon = _links.Icon.Get()) {
            icon->sprite = picture;
            icon->SetEnabled(true);
        }
    };
    switch (change.What) {
    case CombatantChange::Kind::MaximumHealth: SetMaxValue(change.Amount); break;
    case CombatantChange::Kind::Health: UpdateHealth(change.Amount, change.Smooth); break;
    case CombatantChange::Kind::IntentShown:
        // An intent without a card leaves the previous icon and tooltip standing.
        if (!change.Action) break;
        showIcon(change.Action->Image);
        UpdateEnemyIndicatorTooltip(change.Action);
        break;
    case CombatantChange::Kind::SummonShown:
        UpdatePlayerIndicatorTooltip(change.Cause, change.Amount, change.Drawback);
        showIcon(change.Icon);
        break;
    case CombatantChange::Kind::ClientChosen:
        if (auto* label = _links.Name.Get()) {
            // The cast gives null for a combatant that is not an Enemy. The label is then emptied,
            // as for an enemy without its data, rather than keeping an older name.
            const auto* client = dynamic_cast<const Enemy*>(who);
            label->text = client && client->Scriptable() ? client->Scriptable()->Name : std::string();
        }
        break;
    case CombatantChange::Kind::NameShown:
        if (auto* label = _links.Name.Get()) label->gameObject()->SetActive(change.Amount != 0);
        break;
    default: break;
    }
}

engine::RectTransform* HealthUI::NameRect() const
{
    auto* label = _links.Name.Get();
    return label && label->gameObject()->activeInHierarchy() ? label->transform().rect() : nullptr;
}

void HealthUI::SetMaxValue(int hp)
{
    _maxValue = hp;
    if (auto* bar = _links.Bar.Get()) bar->MaxValue(static_cast<float>(hp));
    // Has to follow the store to _maxValue: going from 40 to 60, the cap would otherwise cut the
    // new health back to 40.
    UpdateHealth(hp, false);
}

void HealthUI::UpdateHealth(int currentHP, bool lerping)
{
    if (currentHP > _maxValue) currentHP = _maxValue;
    _value = currentHP;
    _lerping = lerping;
    auto* bar = _links.Bar.Get();
    if (bar) bar->Value(static_cast<float>(currentHP));
    auto* text = _links.Number.Get();
    // A smooth change has only moved the bar's target, which LerpSlider::Update then approaches
    // frame by frame. The other path also sets the shown value, so nothing is left to glide.
    if (lerping) {
        if (text) text->Value(currentHP);
        return;
    }
    if (bar) bar->SetInstantaneousHealth(currentHP);
    if (text) text->SetValueWithoutFloating(currentHP);
}

float HealthUI::DisplayedValue() const
{
    const auto* bar = _links.Bar.Get();
    return bar ? bar->DisplayedValue() : static_cast<float>(_value);
}

void HealthUI::UpdateEnemyIndicatorTooltip(const Quorvane::Deck::Card::CardPtr& card)
{
    _enemyIntent = card;
    if (auto* indicator = _links.EnemyIndicator.Get()) indicator->UpdateIndicator(card);
}

void HealthUI::UpdatePlayerIndicatorTooltip(Quorvane::Deck::Card::EffectType Summon, int SummonBuff, int SummonNerf)
{
    _summon = Summon;
    _summonBuff = SummonBuff;
    _summonNerf = SummonNerf;
    if (auto* indicator = _links.SummonIndicator.Get()) indicator->UpdateIndicator(Summon, SummonBuff, SummonNerf);
}

} // namespace Quorvane::Combat::CharacterSystem
