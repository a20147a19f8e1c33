// The enemy's intent: its next action classified into one of nine intents, and the action's attack
// amount shown as a number on the intent icon. The hover text explains the intent. (The pop-up that
// shows the text on hover joins with the tooltips' own work; the classification and the number are
// final.)
#pragma once
#include <string>

#include "cards/CardScriptable.h"
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Label;
}
namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane::Combat::UI {

enum class EnemyIntent : int {
    None = 0,
    Attack = 1,
    AttackDefense = 2,
    AttackStatus = 3,
    Defense = 4,
    DefenseAttack = 5,
    DefenseStatus = 6,
    Status = 7,
    StatusAttack = 8,
    StatusDefense = 9,
};

class EnemyIndicatorTooltip : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    // Classifies the action by its definition's own amounts (before statuses or summons) and shows
    // the amount of its last attack on the icon; no attack switches the number off.
    void UpdateIndicator(const Quorvane::Deck::Card::CardPtr& card);
    std::string IntentDescription() const;
    static EnemyIntent Classify(const Quorvane::Deck::Card::CardScriptable& card, int& lastAttackAmount);

    EnemyIntent Intent() const { return _intent; }
    int IndicatorAmount() const { return _indicatorAmount; }

private:
    EnemyIntent _intent = EnemyIntent::None;
    int _indicatorAmount = 0;
    engine::Ref<engine::Label> _text;
};

} // namespace Quorvane::Combat::UI
