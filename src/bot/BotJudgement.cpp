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

namespace {

// What a deck is made of, for the draft: cards that deal damage, guard, mend the player, hex the
// client, draw, or call a demon.
enum Role { Damage, Guard, Mend, Hex, Draws, Demon, RoleCount, NoRole = RoleCount };

// The share of the deck a balanced deck gives each role.
constexpr double WantedShare[RoleCount] = {0.45, 0.25, 0.12, 0.2, 0.2, 0.08};

Role RoleOf(EffectType type)
{
    switch (type) {
    case EffectType::Attack: return Damage;
    case EffectType::Block:
    case EffectType::Spikes: return Guard;
    case EffectType::Heal:
    case EffectType::DelayedHeal:
    case EffectType::Rinse: return Mend;
    case EffectType::Burn:
    case EffectType::Weak:
    case EffectType::Vulnerable:
    case EffectType::Paralysis: return Hex;
    case EffectType::Draw: return Draws;
    case EffectType::Summon_Attack:
    case EffectType::Summon_Defense:
    case EffectType::Summon_Status: return Demon;
    default: return NoRole;
    }
}

// One effect's worth over the fight, in points of damage. Guard soaks about its amount before a blow
// breaks it; a hex pays back over the turns it lasts. Burn is counted per card (below), because its
// applications add up into one status that hurts a + (a-1) + ... + 1.
double EffectWorth(const Deck::Card::CardEffect& e)
{
    const double a = e.Amount;
    switch (e.Type) {
    case EffectType::Attack: return a;
    case EffectType::Block: return a * 1.1;
    case EffectType::Heal: return a;
    case EffectType::DelayedHeal: return a * 0.8;
    case EffectType::Rinse: return a * 0.6;
    case EffectType::Weak: return a * 1.2;
    case EffectType::Vulnerable: return a * 1.6;
    case EffectType::Paralysis: return a * 1.5;
    case EffectType::Spikes: return a * 1.3;
    case EffectType::Draw: return a * 1.8;
    case EffectType::Summon_Attack:
    case EffectType::Summon_Defense:
    case EffectType::Summon_Status: return 6.0;
    default: return 0.0;
    }
}

double BurnWorth(int burn) { return 0.35 * burn * (burn + 1); }

int BurnOf(const CardScriptable& card)
{
    int burn = 0;
    for (const auto& e : card.EffectList)
        if (e.Type == EffectType::Burn) burn += e.Amount;
    return burn;
}

double Worth(const CardScriptable& card)
{
    double worth = BurnWorth(BurnOf(card));
    for (const auto& e : card.EffectList) worth += EffectWorth(e);
    return worth;
}

bool Plays(const CardScriptable* card)
{
    return card && card->Type != CardType::SpecialReward && card->Type != CardType::None;
}

// The damage points the deck buys with one mana: what a card must beat to be worth its cost.
double ManaRate(const DeckView& deck)
{
    double worth = 0, cost = 0;
    for (const CardScriptable* c : deck.cards)
        if (Plays(c) && c->Cost > 0) {
            worth += Worth(*c);
            cost += c->Cost;
        }
    return cost > 0 ? worth / cost : 5.0;
}

double AverageCost(const DeckView& deck)
{
    double cost = 0;
    int n = 0;
    for (const CardScriptable* c : deck.cards)
        if (Plays(c)) {
            cost += c->Cost;
            ++n;
        }
    return n ? cost / n : 1.0;
}

// Above 1 for a role the deck has less of than it wants, below 1 for one it has more of.
double Need(Role role, const DeckView& deck)
{
    if (role == NoRole) return 0;
    int have = 0, n = 0;
    for (const CardScriptable* c : deck.cards) {
        if (!Plays(c)) continue;
        ++n;
        for (const auto& e : c->EffectList)
            if (RoleOf(e.Type) == role) {
                ++have;
                break;
            }
    }
    const double share = n ? static_cast<double>(have) / n : 0.0;
    double need = std::clamp(2 * WantedShare[role] / (WantedShare[role] + share), 0.5, 1.6);
    // Mending is worth what the run is missing.
    if (role == Mend) need *= 1.5 - deck.healthShare;
    return need;
}

// The demons the deck calls strengthen some effects and weaken others, as the summons do in a fight.
double DemonFavour(EffectType type, const DeckView& deck)
{
    const bool status = type == EffectType::Burn || type == EffectType::Paralysis || type == EffectType::Spikes ||
                        type == EffectType::Weak || type == EffectType::Vulnerable;
    const bool defence = type == EffectType::DelayedHeal || type == EffectType::Block || type == EffectType::Heal ||
                         type == EffectType::Rinse;
    double favour = 1.0;
    for (const CardScriptable* c : deck.cards) {
        if (!c || c->Type != CardType::Pose || c->EffectList.empty()) continue;
        bool strong = false, weak = false;
        switch (c->EffectList.front().Type) {
        case EffectType::Summon_Attack:
            strong = type == EffectType::Attack;
            weak = defence;
            break;
        case EffectType::Summon_Defense:
            strong = defence;
            weak = status;
            break;
        case EffectType::Summon_Status:
            strong = status;
            weak = type == EffectType::Attack;
            break;
        default: break;
        }
        if (strong) favour *= 1.3;
        if (weak) favour *= 0.85;
    }
    return favour;
}

} // namespace

double DraftValue(const CardScriptable& card, const DeckView& deck)
{
    if (card.Type == CardType::SpecialReward) {
        switch (card.SpecialReward) {
        case Reward::Mana: return 3.6 + 4.5 * AverageCost(deck);
        case Reward::Health: return 2.0 + 12.0 * (1.0 - deck.healthShare);
        case Reward::RemoveCard: {
            // Worth the gap between the deck's rate and its weakest card's.
            const double rate = ManaRate(deck);
            double weakest = rate;
            for (const CardScriptable* c : deck.cards)
                if (Plays(c) && c->Cost > 0) weakest = std::min(weakest, Worth(*c) / c->Cost);
            return 4.0 + 2.0 * (rate - weakest);
        }
        default: return 0;
        }
    }
    double worth = BurnWorth(BurnOf(card)) * Need(Hex, deck) * DemonFavour(EffectType::Burn, deck);
    for (const auto& e : card.EffectList)
        worth += EffectWorth(e) * Need(RoleOf(e.Type), deck) * DemonFavour(e.Type, deck);
    // A second copy adds less than the first: the deck draws it beside the first.
    int copies = 0;
    for (const CardScriptable* c : deck.cards)
        if (c && c->Name == card.Name) ++copies;
    worth *= std::pow(0.8, copies);
    // A card pays its mana at the deck's own rate, and a little for the place it takes in the hand.
    return worth - ManaRate(deck) * (card.Cost + 0.4);
}

const CardScriptable* CardToRemove(const std::vector<const CardScriptable*>& candidates, const DeckView& deck)
{
    const CardScriptable* weakest = nullptr;
    double least = 0;
    for (const CardScriptable* c : candidates) {
        // The poses stay: they call the demons, and the run always gives back the unsummon card.
        if (!Plays(c) || c->Type == CardType::Pose) continue;
        const double value = DraftValue(*c, deck);
        if (!weakest || value < least) {
            weakest = c;
            least = value;
        }
    }
    return weakest;
}

} // namespace Quorvane::Bot
