// The enemy's intent: its next action classified into one of nine intents, and a number on the
// intent icon. The pop-up explains the intent and then lists, in plain words, what the action does.
//
// The number is the action's last attack; an action without an attack shows the amount of its
// largest effect instead (a spike, a lightning), so no intent is left without its number.
#pragma once
#include <string>

#include "cards/CardScriptable.h"
#include "combat_ui/ATooltip.h"

namespace engine {
class Label;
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

class EnemyIndicatorTooltip : public ATooltip {
public:
    struct Links {
        engine::Ref<engine::Label> Text;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Text", _links.Text); }

    // Classifies the action by its definition's own amounts (before statuses or summons) and shows
    // the amount of its last attack on the icon; no attack switches the number off.
    void UpdateIndicator(const Quorvane::Deck::Card::CardPtr& card);
    std::string IntentDescription() const;
    // What the action does, effect by effect ("Next: hits you for 6, gains 3 block."); empty
    // before the first update.
    std::string ActionDescription() const;
    void SetHoverText() override;
    // The number on the icon; 0 when the icon shows none.
    int ShownAmount() const { return _shownAmount; }
    static EnemyIntent Classify(const Quorvane::Deck::Card::CardScriptable& card, int& lastAttackAmount);

    EnemyIntent Intent() const { return _intent; }
    int IndicatorAmount() const { return _indicatorAmount; }

private:
    Links _links;
    EnemyIntent _intent = EnemyIntent::None;
    int _indicatorAmount = 0;
    int _shownAmount = 0;
    Quorvane::Deck::Card::CardPtr _card;
};

} // namespace Quorvane::Combat::UI
