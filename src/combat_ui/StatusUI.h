// A combatant's row of status badges, one fixed slot per shown status kind. For now each slot keeps
// the number it shows (0 once its status is gone); the pops and glows come with the widgets' own
// work.
#pragma once
#include <array>

#include "cards/EffectType.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::CharacterSystem {

class StatusUI : public engine::Component {
public:
    static constexpr int SlotCount = 6;

    // Kinds without a badge (DelayedHeal and the non-status kinds) are ignored.
    void SetStatus(Quorvane::Deck::Card::EffectType s, int t);
    // The number the badge of `s` shows; 0 for a hidden badge or a kind without one.
    int ShownStatus(Quorvane::Deck::Card::EffectType s) const;
    // -1 for a kind without a badge.
    static int SlotOf(Quorvane::Deck::Card::EffectType s);

private:
    void SetStatus(int slot, int t);
    std::array<int, SlotCount> _shown{};
};

} // namespace Quorvane::Combat::CharacterSystem
