// A combatant's guard badge. It pops in with every change of a guard above 0 (its number floats
// the whole new guard), floats the loss when the guard breaks, and pops out 1.5 s later unless
// guard has come back by then.
#pragma once
#include "combat_ui/BattleIndicator.h"
#include "engine/core/GameObject.h"


namespace Quorvane::Combat::CharacterSystem {

class GuardUI : public engine::Component {
public:
    struct Links {
        UI::BattleIndicator Guard;
    };
    void Wire(Links links) { _links = std::move(links); }

    // Tints the badge's floating numbers with its icon's colour and shows 0.
    void Awake() override;
    void UpdateDefense(int currentDefense);
    int ShownDefense() const { return _shown; }
    const UI::BattleIndicator& Indicator() const { return _links.Guard; }

    static constexpr float HideDelay = 1.5f;

private:
    Links _links;
    // The badge's number as the rules last set it; the same as its label's when it has one.
    int _shown = 0;
    long _pendingHide = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
