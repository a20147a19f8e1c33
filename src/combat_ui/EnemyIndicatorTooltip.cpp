/*
 * Sorts an enemy's next card into an intent, picks the number for the intent icon and builds the
 * pop-up's wording. UpdateIndicator feeds the rest: it stores the card, the intent and both
 * amounts, and the hover path later reads them without changing them. SetHoverText joins the
 * intent's sentence with the list of effects, so both describe the card given last. Classification
 * adds up amounts by kind, while the list takes the effects one by one in card order.
 */
#include "combat_ui/EnemyIndicatorTooltip.h"

#include "combat_ui/HoverTooltip.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

using Quorvane::Deck::Card::CardScriptable;
using Quorvane::Deck::Card::EffectType;

// The largest of three sums names the main intent and the larger of the other two its second half.
// Attack 6 with Block 3 gives a = 6, d = 3, s = 0, so AttackDefense. Kinds that fall under default
// add to no sum.
EnemyIntent EnemyIndicatorTooltip::Classify(const CardScriptable& card, int& lastAttackAmount)
{
    int a = 0, d = 0, s = 0;
    lastAttackAmount = 0;
    for (const auto& effect : card.EffectList) {
        switch (effect.Type) {
        case EffectType::Attack:
            a += effect.Amount;
            // Overwritten by each attack, not added: attacks of 3 and 5 leave 5 here while a
            // reaches 8.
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
    // No sum is strictly largest here, so the top value is shared. a == d means those two lead,
    // since a bigger s has already returned; three equal sums stop here too.
    if (a == d) return EnemyIntent::AttackDefense;
    if (a == s) return EnemyIntent::AttackStatus;
    return EnemyIntent::DefenseStatus;
}

void EnemyIndicatorTooltip::UpdateIndicator(const Quorvane::Deck::Card::CardPtr& card)
{
    // A null card leaves the last intent and number standing.
    if (!card) return;
    _card = card;
    _intent = Classify(*card, _indicatorAmount);
    _shownAmount = _indicatorAmount;
    // Starting from 0 and taking only larger amounts finds the biggest non-attack effect: Block 3
    // and Burn 5 show 5, while _indicatorAmount stays 0.
    if (_shownAmount == 0)
        for (const auto& effect : card->EffectList)
            if (effect.Type != EffectType::Attack && effect.Type != EffectType::None && effect.Amount > _shownAmount)
                _shownAmount = effect.Amount;
    // The label's object carries its backing too; both go when there is no number to show.
    _links.Text->gameObject()->SetActive(_shownAmount != 0);
    _links.Text->text = std::to_string(_shownAmount);
}

namespace {
// The enemy's effects as the player meets them.
std::string Phrase(EffectType type, int amount)
{
    const std::string n = std::to_string(amount);
    switch (type) {
    case EffectType::Attack: return "hits you for " + n;
    case EffectType::Block: return "gains " + n + " block";
    case EffectType::Heal: return "heals " + n;
    case EffectType::DelayedHeal: return "heals " + n + " next turn";
    case EffectType::Rinse: return "rinses " + n + " from its statuses";
    case EffectType::Burn: return "burns you for " + n;
    case EffectType::Paralysis: return "paralyses you (" + n + ")";
    case EffectType::Spikes: return "grows " + n + " spikes";
    case EffectType::Weak: return "weakens you (" + n + ")";
    case EffectType::Vulnerable: return "makes you frail (" + n + ")";
    case EffectType::Recoil: return "takes " + n + " recoil";
    default: return "";
    }
}
} // namespace

std::string EnemyIndicatorTooltip::ActionDescription() const
{
    if (!_card) return "";
    std::string out;
    for (const auto& effect : _card->EffectList) {
        // Kinds without wording come back empty and are skipped before the separator is chosen, so
        // no stray comma appears.
        const std::string phrase = Phrase(effect.Type, effect.Amount);
        if (phrase.empty()) continue;
        out += (out.empty() ? "Next: " : ", ") + phrase;
    }
    return out.empty() ? out : out + ".";
}

void EnemyIndicatorTooltip::SetHoverText()
{
    auto* popup = _hoverTooltip.Get();
    if (!popup) return;
    const std::string intent = IntentDescription();
    const std::string action = ActionDescription();
    // Before the first update the intent is the developers' placeholder, which the pop-up refuses.
    popup->UpdateTooltipText(action.empty() || intent.compare(0, 3, "DEV") == 0 ? intent : intent + "\n" + action);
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
    // Keep the DEV start when rewording: SetHoverText tests those three letters to pass this text
    // on without an effect list.
    return "DEV Note: The enemy behavior is so unexpected, even the devs dont know it, let them know somethings up";
}

} // namespace Quorvane::Combat::UI
