// A combatant's guard badge. It pops in with every change of a guard above 0 (its number floats
// the whole new guard), floats the loss when the guard breaks, and pops out 1.5 s later unless
// guard has come back by then.
#pragma once
#include "combat_ui/BattleIndicator.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane::Combat::CharacterSystem {

class GuardUI : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    // Tints the badge's floating numbers with its icon's colour and shows 0.
    void Awake() override;
    void UpdateDefense(int currentDefense);
    int ShownDefense() const { return _shown; }
    const UI::BattleIndicator& Indicator() const { return _defense; }

    static constexpr float HideDelay = 1.5f;

private:
    UI::BattleIndicator _defense;
    // The badge's number as the rules last set it; the same as its label's when it has one.
    int _shown = 0;
    long _pendingHide = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
