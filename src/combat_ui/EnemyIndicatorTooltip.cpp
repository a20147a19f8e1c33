#include "combat_ui/EnemyIndicatorTooltip.h"

#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

using Quorvane::Deck::Card::CardScriptable;
using Quorvane::Deck::Card::EffectType;

EnemyIntent EnemyIndicatorTooltip::Classify(const CardScriptable& card, int& lastAttackAmount)
{
    int a = 0, d = 0, s = 0;
    lastAttackAmount = 0;
    for (const auto& effect : card.EffectList) {
        switch (effect.Type) {
        case EffectType::Attack:
            a += effect.Amount;
            lastAttackAmount = effect.Amount;
            break;
        case EffectType::Block:
        case EffectType::Heal:
        case EffectType::Rinse: d += effect.Amount; break;
        case EffectType::Burn:
        case EffectType::Paralysis:
        case EffectType::Spikes:
        case EffectType::Weak:
        case EffectType::Vulnerable: s += effect.Amount; break;
        default: break;
        }
    }
    if (a > d && a > s) return d == 0 && s == 0 ? EnemyIntent::Attack : (d > s ? EnemyIntent::AttackDefense : EnemyIntent::AttackStatus);
    if (d > s && d > a) return a == 0 && s == 0 ? EnemyIntent::Defense : (a > s ? EnemyIntent::DefenseAttack : EnemyIntent::DefenseStatus);
    if (s > d && s > a) return a == 0 && d == 0 ? EnemyIntent::Status : (a > d ? EnemyIntent::StatusAttack : EnemyIntent::StatusDefense);
    if (a == d) return EnemyIntent::AttackDefense;
    if (a == s) return EnemyIntent::AttackStatus;
    return EnemyIntent::DefenseStatus;
}

void EnemyIndicatorTooltip::UpdateIndicator(const Quorvane::Deck::Card::CardPtr& card)
{
    if (!card) return;
    _intent = Classify(*card, _indicatorAmount);
    if (auto* text = _text.Get()) {
        // The label's object carries its backing too; both go when there is no attack to show.
        text->gameObject()->SetActive(_indicatorAmount != 0);
        text->text = std::to_string(_indicatorAmount);
    }
}

std::string EnemyIndicatorTooltip::IntentDescription() const
{
    switch (_intent) {
    case EnemyIntent::Attack: return "This enemy will fiercely attack you on their turn";
    case EnemyIntent::AttackDefense: return "This enemy will fiercely attack you and defend themselves on their turn";
    case EnemyIntent::AttackStatus: return "This enemy will fiercely attack you and apply some status on their turn";
    case EnemyIntent::Defense: return "This enemy will steadfastly defend on their turn";
    case EnemyIntent::DefenseAttack: return "This enemy will steadfastly defend and attack you on their turn";
    case EnemyIntent::DefenseStatus: return "This enemy will steadfastly defend and apply some status on their turn";
    case EnemyIntent::Status: return "This enemy will apply some intense status on their turn";
    case EnemyIntent::StatusAttack: return "This enemy will apply some intense status and attack you on their turn";
    case EnemyIntent::StatusDefense: return "This enemy will apply some intense status and defend on their turn";
    case EnemyIntent::None: break;
    }
    return "DEV Note: The enemy behavior is so unexpected, even the devs dont know it, let them know somethings up";
}

} // namespace Quorvane::Combat::UI
