#include "bot/BotJudgement.h"

#include <algorithm>
#include <cmath>

namespace Quorvane::Bot {

using Deck::Card::CardScriptable;
using Deck::Card::CardType;
using Deck::Card::EffectType;
using Deck::Card::Reward;

int CardDamage(const CardScriptable& card, const FightView& view)
{
    double damage = 0;
    for (const auto& e : card.EffectList)
        if (e.Type == EffectType::Attack)
            damage += std::floor(e.Amount * (view.playerWeak ? 0.75 : 1.0) * (view.enemyVulnerable ? 1.5 : 1.0));
    return static_cast<int>(damage);
}

double PlayValue(const CardScriptable& card, const FightView& view)
{
    const int damage = CardDamage(card, view);
    if (damage > 0 && damage >= view.enemyHealth + view.enemyGuard) return 1000 + damage;
    // Turns the fight may still last, for statuses that pay back over time.
    const double turnsLeft = std::clamp(view.enemyHealth / 7.0, 1.0, 4.0);
    const int unmet = std::max(0, view.incoming - view.playerGuardSoon);
    const int missing = std::max(0, view.playerMaximum - view.playerHealth);
    const bool inDanger = view.playerHealth <= unmet + 3;
    double value = 0;
    int hits = 0;
    for (const auto& e : card.EffectList) {
        const int a = e.Amount;
        switch (e.Type) {
        case EffectType::Attack: ++hits; break;
        case EffectType::Block: value += std::min(a, unmet) * (inDanger ? 2.0 : 1.2) + std::max(0, a - unmet) * 0.15; break;
        case EffectType::Heal: value += std::min(a, missing) * (inDanger ? 1.5 : 0.7); break;
        case EffectType::DelayedHeal: value += std::min(a, missing) * 0.5; break;
        case EffectType::Rinse: value += std::min(a * 2, view.harmfulOnPlayer) * 0.8; break;
        case EffectType::Burn: value += a * turnsLeft * 0.8; break;
        case EffectType::Weak: value += view.enemyWeak ? 0.5 : std::min(a, 3) * std::max(view.incoming, 4) * 0.3; break;
        case EffectType::Vulnerable:
            value += view.enemyVulnerable ? 0.5 : 1.0 + std::min(view.otherAttackInHand, 20) * 0.5;
            break;
        case EffectType::Paralysis: value += a * (0.25 * view.incoming + 2.0); break;
        case EffectType::Spikes: value += a * std::max(view.incomingHits, 0) * 0.9 + 0.3 * a; break;
        case EffectType::Draw: value += view.handSize < 7 ? a * 2.5 : 0; break;
        default: break;
        }
    }
    value += damage;
    // The client's spikes answer every blow; they matter most when the player can hardly take it,
    // and never so much that the fight stops moving.
    if (hits > 0) value = std::max(value - hits * view.enemySpikes * (inDanger ? 1.5 : 0.4), damage * 0.25);
    return value;
}

double DraftValue(const CardScriptable& card, double healthShare)
{
    if (card.Type == CardType::SpecialReward) {
        switch (card.SpecialReward) {
        case Reward::Mana: return 12;
        case Reward::Health: return healthShare < 0.75 ? 14 : 9;
        case Reward::RemoveCard: return 10;
        default: return 0;
        }
    }
    double value = 0;
    for (const auto& e : card.EffectList) {
        const int a = e.Amount;
        switch (e.Type) {
        case EffectType::Attack: value += a; break;
        case EffectType::Block: value += a * 1.0; break;
        case EffectType::Heal: value += a * 0.9; break;
        case EffectType::DelayedHeal: value += a * 0.7; break;
        case EffectType::Rinse: value += a * 0.9; break;
        case EffectType::Burn: value += a * 2.0; break;
        case EffectType::Weak: value += a * 1.5; break;
        case EffectType::Vulnerable: value += a * 2.0; break;
        case EffectType::Paralysis: value += a * 3.0; break;
        case EffectType::Spikes: value += a * 1.3; break;
        case EffectType::Draw: value += a * 1.8; break;
        case EffectType::Summon_Attack:
        case EffectType::Summon_Defense:
        case EffectType::Summon_Status: value += 6; break;
        default: break;
        }
    }
    // A free card still takes a place in the hand.
    return value / (card.Cost + 1.5);
}

} // namespace Quorvane::Bot
