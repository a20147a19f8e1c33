/*
 * Decides whether a stored fight can be taken up again in the current run, and merges run counters
 * for that. The check first asks whether the fight belongs to this run, day and enemy, then
 * whether its contents are possible, and stops at the first reason found. An empty string means
 * yes throughout, in the fighter helper as well as in the main check.
 */
#include "progression/StoredFight.h"

#include <algorithm>

#include "cards/EffectType.h"
#include "engine/core/Random.h"
#include "hand/HandManager.h"

namespace Quorvane::Progression {

using Quorvane::Deck::Card::EffectType;

namespace {

bool IsStatusKind(std::int32_t kind) { return Quorvane::Deck::Card::IsCarriedEffect(static_cast<EffectType>(kind)); }

// No demon, or one of them.
bool IsSummonKind(std::int32_t kind)
{
    const auto t = static_cast<EffectType>(kind);
    return t == EffectType::None || Quorvane::Deck::Card::IsSummonEffect(t);
}

// Both sides are standing at a turn's start, and a table holds each kind once, with some strength.
std::string WhyNotFighter(const StoredFighter& f, const char* who)
{
    const std::string name(who);
    // Health must lie in 1..MaxHealth: 20 of 20 passes, while 0 of 20 and 21 of 20 are refused.
    if (f.MaxHealth <= 0 || f.Health <= 0 || f.Health > f.MaxHealth) return name + "'s health is out of range";
    if (f.Guard < 0) return name + "'s guard is negative";
    // The two lists are parallel, so equal sizes must be established before the loop indexes both
    // with i.
    if (f.StatusKinds.size() != f.StatusAmounts.size()) return name + "'s statuses and amounts differ in number";
    for (size_t i = 0; i < f.StatusKinds.size(); ++i) {
        if (!IsStatusKind(f.StatusKinds[i]) || f.StatusAmounts[i] <= 0) return name + " has a status that cannot be";
        if (std::count(f.StatusKinds.begin(), f.StatusKinds.end(), f.StatusKinds[i]) != 1)
            return name + " has a status twice";
    }
    return {};
}

} // namespace

Save StoredFight::WithCountersOf(const Save& run, const Save& fightRun)
{
    // Only these three counters come from the fight. CurrentRunDuration and the rest stay as in
    // `run`, so a difference there still counts as another run.
    Save out = run;
    out.TotalManaUsed = fightRun.TotalManaUsed;
    out.TotalTurnNum = fightRun.TotalTurnNum;
    out.TotalCardsUsed = fightRun.TotalCardsUsed;
    return out;
}

std::string StoredFight::WhyNotResumable(const StoredFight& fight, const RunNow& now, bool& readable)
{
    // Until the ownership checks are passed, a refusal means the fight is merely foreign; from
    // then on it means damage. On success the flag is left false, so read it only beside a
    // non-empty reason.
    readable = true;
    if (!now.Run || now.Run->Day <= 0) return "there is no run under way";
    // Another run, or this run on another day: everything but the counters a fight raises must agree.
    if (WithCountersOf(*now.Run, fight.Run) != fight.Run) return "it belongs to another run or day";
    if (fight.EnemyIdentity != now.EnemyIdentity) return "it was fought against another client";
    readable = false;
    if (fight.EnemyLevel != now.EnemyLevel) return "the client's level differs";
    // With no actions known at this level the limit is still 1, so index 0 is accepted; with 3
    // actions, 0..2 are.
    if (fight.EnemyAction < 0 || fight.EnemyAction >= std::max(1, now.EnemyActions))
        return "the client's next action is out of range";
    if (fight.Turn < 1) return "its turn is out of range";
    // Written as a negated >= so that NaN, which fails every ordered comparison, is refused too.
    if (!(fight.FightSeconds >= 0.f)) return "its duration is out of range";
    if (std::string why = WhyNotFighter(fight.Player, "the player"); !why.empty()) return why;
    if (std::string why = WhyNotFighter(fight.Enemy, "the client"); !why.empty()) return why;
    if (fight.Mana < 0 || fight.MaxMana < 0) return "the mana is out of range";
    if (!IsSummonKind(fight.Summon) || fight.SummonScore < 0 || fight.SummonScore > 2) return "the demon cannot be";
    if (fight.Hand.size() > static_cast<size_t>(Quorvane::Deck::Card::HandManager::MaxHandSize))
        return "the hand holds more cards than a hand can";
    // The fight's cards are the run's deck, each card once: nothing lost, nothing added.
    std::vector<std::uint64_t> cards = fight.Hand;
    cards.insert(cards.end(), fight.DrawPile.begin(), fight.DrawPile.end());
    cards.insert(cards.end(), fight.DiscardPile.begin(), fight.DiscardPile.end());
    std::vector<std::uint64_t> deck = now.Deck;
    // Sorting both copies makes order and pile irrelevant but keeps duplicates: a key held twice
    // in the deck must appear exactly twice across hand, draw pile and discard pile.
    std::sort(cards.begin(), cards.end());
    std::sort(deck.begin(), deck.end());
    if (cards != deck) return "its cards are not the run's deck";
    if (!engine::Random::IsState(fight.Random)) return "its random state cannot be read";
    return {};
}

} // namespace Quorvane::Progression
