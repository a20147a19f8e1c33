#include "combat_ui/StatusUI.h"

namespace Quorvane::Combat::CharacterSystem {

using Quorvane::Deck::Card::EffectType;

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

void StatusUI::SetStatus(EffectType s, int t)
{
    const int slot = SlotOf(s);
    if (slot >= 0) SetStatus(slot, t);
}

void StatusUI::SetStatus(int slot, int t) { _shown[static_cast<size_t>(slot)] = t <= 0 ? 0 : t; }

int StatusUI::ShownStatus(EffectType s) const
{
    const int slot = SlotOf(s);
    return slot >= 0 ? _shown[static_cast<size_t>(slot)] : 0;
}

} // namespace Quorvane::Combat::CharacterSystem
