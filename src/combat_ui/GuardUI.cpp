#include "combat_ui/GuardUI.h"

#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"
#include "combat_ui/TextValueChanger.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::CharacterSystem {

using UI::BattleIndicator;

void GuardUI::Awake()
{
    if (auto* number = _links.Guard.ValueText.Get()) {
        if (auto* icon = _links.Guard.Image.Get()) number->Color(icon->color);
        number->SetValueWithoutFloating(0);
    }
    _changes = CombatantEvents::Follow(this, &GuardUI::OnChange);
}

void GuardUI::OnDestroy() { CombatantEvents::Unsubscribe(_changes); }

void GuardUI::OnChange(const CombatantChange& change)
{
    Character* who = _links.Who.Get();
    if (who && change.Who == who && change.What == CombatantChange::Kind::GuardShown) UpdateDefense(change.Amount);
}

void GuardUI::UpdateDefense(int d)
{
    const auto* number = _links.Guard.ValueText.Get();
    const int shown = number ? number->Value() : _shown;
    if (d == shown) return;
    _shown = d;
    if (_pendingHide) {
        // A newer value decides; the old delay must not cut the new badge short.
        StopRoutine(_pendingHide);
        _pendingHide = 0;
    }
    auto* text = _links.Guard.ValueText.Get();
    if (d != 0) {
        // The pop resets the number to 0 first, so the whole new guard floats and the badge pops
        // again on every change.
        BattleIndicator::PopIndicator(_links.Guard, true);
        if (text) text->Value(d);
        return;
    }
    if (text) text->Value(0);
    if (!_links.Guard.IsShown()) return; // nothing to take away
    _pendingHide = StartRoutine(BattleIndicator::PopIndicatorDisappearAfterSeconds(_links.Guard, HideDelay));
}

} // namespace Quorvane::Combat::CharacterSystem
