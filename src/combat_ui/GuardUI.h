// A combatant's guard badge. It pops in with every change of a guard above 0 (its number floats
// the whole new guard), floats the loss when the guard breaks, and pops out 1.5 s later unless
// guard has come back by then.
#pragma once
#include "combat_ui/BattleIndicator.h"
#include "engine/core/GameObject.h"


namespace Quorvane::Combat::CharacterSystem {

class Character;
struct CombatantChange;

class GuardUI : public engine::Component {
public:
    struct Links {
        UI::BattleIndicator Guard;
        // The combatant whose guard events it follows, from waking until it is destroyed.
        engine::Ref<Character> Who;
    };
    void Wire(Links links) { _links = std::move(links); }

    // Tints the badge's floating numbers with its icon's colour and shows 0.
    void Awake() override;
    void OnDestroy() override;
    void UpdateDefense(int currentDefense);
    int ShownDefense() const { return _shown; }
    const UI::BattleIndicator& Indicator() const { return _links.Guard; }

    static constexpr float HideDelay = 1.5f;

private:
    void OnChange(const CombatantChange& change);
    Links _links;
    int _changes = 0;
    // The badge's number as the rules last set it; the same as its label's when it has one.
    int _shown = 0;
    long _pendingHide = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
