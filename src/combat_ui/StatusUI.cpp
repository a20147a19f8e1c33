#include "combat_ui/StatusUI.h"

#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"
#include "combat_ui/TextValueChanger.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::CharacterSystem {

using Quorvane::Deck::Card::EffectType;
using UI::BattleIndicator;

int StatusUI::SlotOf(EffectType s)
{
    switch (s) {
    case EffectType::Block: return 0;
    case EffectType::Burn: return 1;
    case EffectType::Paralysis: return 2;
    case EffectType::Spikes: return 3;
    case EffectType::Weak: return 4;
    case EffectType::Vulnerable: return 5;
    default: return -1;
    }
}

EffectType StatusUI::KindOf(int slot)
{
    static constexpr EffectType kinds[SlotCount] = {EffectType::Block, EffectType::Burn,  EffectType::Paralysis,
                                                    EffectType::Spikes, EffectType::Weak, EffectType::Vulnerable};
    return slot >= 0 && slot < SlotCount ? kinds[slot] : EffectType::None;
}

void StatusUI::Awake() { _changes = CombatantEvents::Follow(this, &StatusUI::OnChange); }

void StatusUI::OnDestroy() { CombatantEvents::Unsubscribe(_changes); }

void StatusUI::OnChange(const CombatantChange& change)
{
    Character* who = _links.Who.Get();
    if (who && change.Who == who && change.What == CombatantChange::Kind::StatusShown) SetStatus(change.Cause, change.Amount);
}

void StatusUI::Start()
{
    for (auto& indicator : _links.Indicators)
        if (auto* number = indicator.ValueText.Get())
            if (auto* icon = indicator.Image.Get()) number->Color(icon->color);
}

void StatusUI::SetStatus(EffectType s, int t)
{
    const int slot = SlotOf(s);
    if (slot >= 0) SetStatus(slot, t);
}

void StatusUI::SetStatus(int slot, int t)
{
    const size_t i = static_cast<size_t>(slot);
    BattleIndicator& badge = _links.Indicators[i];
    auto* number = badge.ValueText.Get();
    const int shown = number ? number->Value() : _shown[i];
    auto cancelHide = [&] {
        if (_pendingHide[i]) StopRoutine(_pendingHide[i]);
        _pendingHide[i] = 0;
    };
    if (t <= 0) {
        _shown[i] = 0;
        if (number) number->Value(0);
        // A badge that never showed stays hidden: a status applied at 0 or less (a summon's
        // drawback) must not flash a "0" badge. A delay already running for this zero goes on.
        if (!badge.IsShown() || _pendingHide[i]) return;
        _pendingHide[i] = StartRoutine(BattleIndicator::PopIndicatorDisappearAfterSeconds(badge, HideDelay));
        return;
    }
    if (t == shown && badge.IsShown()) return;
    cancelHide();
    _shown[i] = t;
    // A badge on its way out (its number at 0 and shrinking) pops in again instead of glowing, or
    // the shrink would hide it with the status back.
    const auto* root = badge.StatusIndicator.Get();
    const bool leaving = shown == 0 && root && engine::TweenManager::IsTweening(root);
    if (badge.IsShown() && !leaving)
        BattleIndicator::IndicatorGlow(badge);
    else
        BattleIndicator::PopIndicator(badge, true);
    if (number) number->Value(t);
}

int StatusUI::ShownStatus(EffectType s) const
{
    const int slot = SlotOf(s);
    return slot >= 0 ? _shown[static_cast<size_t>(slot)] : 0;
}

} // namespace Quorvane::Combat::CharacterSystem
