// A combatant's row of status badges, one fixed slot per shown status kind, each shown with its
// number while the status lasts. (Plain for now; the pops and glows come with the widgets' own work.)
#pragma once
#include <array>

#include "cards/EffectType.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Label;
}
namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane::Combat::CharacterSystem {

class StatusUI : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    static constexpr int SlotCount = 6;

    // Kinds without a badge (DelayedHeal and the non-status kinds) are ignored.
    void SetStatus(Quorvane::Deck::Card::EffectType s, int t);
    // The number the badge of `s` shows; 0 for a hidden badge or a kind without one.
    int ShownStatus(Quorvane::Deck::Card::EffectType s) const;
    // -1 for a kind without a badge.
    static int SlotOf(Quorvane::Deck::Card::EffectType s);
    // The kind shown in a slot.
    static Quorvane::Deck::Card::EffectType KindOf(int slot);

private:
    struct Badge {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Label> number;
    };
    void SetStatus(int slot, int t);
    std::array<int, SlotCount> _shown{};
    std::array<Badge, SlotCount> _badges;
};

} // namespace Quorvane::Combat::CharacterSystem
