// A combatant's row of status badges, one fixed slot per shown status kind. A badge pops in when
// its status appears (its number floats +t), glows and floats the difference while it shows, and
// pops out 2 s after the status ends unless the status has come back by then. It follows its
// combatant's status events; the rules never hold it.
#pragma once
#include <array>

#include "cards/EffectType.h"
#include "combat_ui/BattleIndicator.h"
#include "engine/core/GameObject.h"


namespace Quorvane::Combat::CharacterSystem {

class Character;
struct CombatantChange;

class StatusUI : public engine::Component {
public:
    static constexpr int SlotCount = 6;
    static constexpr float HideDelay = 2.f;

    struct Links {
        std::array<UI::BattleIndicator, SlotCount> Indicators; // by SlotOf; a bare row has none
        // The combatant whose status events it follows, from waking until it is destroyed.
        engine::Ref<Character> Who;
    };
    void Wire(Links links) { _links = std::move(links); }

    void Awake() override;
    void OnDestroy() override;
    // Every badge's floating numbers take the colour of its icon.
    void Start() override;
    // Kinds without a badge (DelayedHeal and the non-status kinds) are ignored.
    void SetStatus(Quorvane::Deck::Card::EffectType s, int t);
    // The number the badge of `s` shows; 0 for a hidden badge or a kind without one.
    int ShownStatus(Quorvane::Deck::Card::EffectType s) const;
    // -1 for a kind without a badge.
    static int SlotOf(Quorvane::Deck::Card::EffectType s);
    // The kind shown in a slot.
    static Quorvane::Deck::Card::EffectType KindOf(int slot);
    const UI::BattleIndicator& Indicator(int slot) const { return _links.Indicators[static_cast<size_t>(slot)]; }

private:
    void SetStatus(int slot, int t);
    void OnChange(const CombatantChange& change);

    Links _links;
    int _changes = 0;
    std::array<int, SlotCount> _shown{};
    std::array<long, SlotCount> _pendingHide{};
};

} // namespace Quorvane::Combat::CharacterSystem
