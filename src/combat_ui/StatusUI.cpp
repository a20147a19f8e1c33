#include "combat_ui/StatusUI.h"

#include <string>

#include "engine/ui/UI.h"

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

EffectType StatusUI::KindOf(int slot)
{
    static constexpr EffectType kinds[SlotCount] = {EffectType::Block, EffectType::Burn,  EffectType::Paralysis,
                                                    EffectType::Spikes, EffectType::Weak, EffectType::Vulnerable};
    return slot >= 0 && slot < SlotCount ? kinds[slot] : EffectType::None;
}

void StatusUI::SetStatus(EffectType s, int t)
{
    const int slot = SlotOf(s);
    if (slot >= 0) SetStatus(slot, t);
}

void StatusUI::SetStatus(int slot, int t)
{
    const size_t i = static_cast<size_t>(slot);
    _shown[i] = t <= 0 ? 0 : t;
    if (auto* root = _badges[i].root.Get()) root->SetActive(_shown[i] > 0);
    if (auto* number = _badges[i].number.Get()) number->text = std::to_string(_shown[i]);
}

int StatusUI::ShownStatus(EffectType s) const
{
    const int slot = SlotOf(s);
    return slot >= 0 ? _shown[static_cast<size_t>(slot)] : 0;
}

} // namespace Quorvane::Combat::CharacterSystem
