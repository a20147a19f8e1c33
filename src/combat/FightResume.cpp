/*
 * Turns a live fight into a stored record and lays such a record over a fight already set up.
 * Capture reads both sides through FighterOf and reduces cards to hash keys with KeysOf; Apply
 * goes the other way through Restore and Take, which looks the keys up in the run's deck. The two
 * must change together, since a captured field comes back only if Apply or CombatManager reads it.
 * The turn number, the random state and the run's counters are left to CombatManager.
 */
#include "combat/FightResume.h"

#include <algorithm>
#include <string>
#include <utility>

#include "combat/characters/Enemy.h"
#include "combat/characters/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "hand/HandManager.h"
#include "summon/SummonAnimator.h"

namespace Quorvane::Combat::FightResume {

using Deck::Card::CardPtr;
using Deck::Card::EffectType;
using Progression::StoredFight;
using Progression::StoredFighter;

namespace {

StoredFighter FighterOf(const CharacterSystem::Character& c)
{
    StoredFighter f;
    f.Health = c.CurrentHealth();
    f.MaxHealth = c.MaximumHealth();
    f.Guard = c.CurrentDefense();
    f.Paralyzed = c.isParalyzed();
    for (EffectType type : c.StatusTypes()) {
        // Kind and amount are pushed as a pair, so the same index in both lists means the same
        // status; a type without a status object adds to neither.
        if (const auto* status = c.GetStatus(type)) {
            f.StatusKinds.push_back(static_cast<std::int32_t>(type));
            f.StatusAmounts.push_back(status->Amount());
        }
    }
    return f;
}

void Restore(CharacterSystem::Character& c, const StoredFighter& f)
{
    std::vector<std::pair<EffectType, int>> statuses;
    // Stops at the shorter list, so a record with three kinds and two amounts restores two
    // statuses.
    for (size_t i = 0; i < f.StatusKinds.size() && i < f.StatusAmounts.size(); ++i)
        statuses.emplace_back(static_cast<EffectType>(f.StatusKinds[i]), f.StatusAmounts[i]);
    c.RestoreState(f.Health, f.MaxHealth, f.Guard, f.Paralyzed, statuses);
}

std::vector<std::uint64_t> KeysOf(const std::vector<CardPtr>& cards)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(cards.size());
    // A null card is written as key 0, which keeps the list as long as the pile and in its order.
    for (const CardPtr& card : cards) keys.push_back(card ? card->GetCustomHashcode() : 0);
    return keys;
}

// Takes each stored card out of what is left of the deck, so that copies of one card stay as many
// as the deck holds.
std::vector<CardPtr> Take(const std::vector<std::uint64_t>& keys, std::vector<CardPtr>& left)
{
    std::vector<CardPtr> cards;
    for (std::uint64_t key : keys) {
        // With 7, 7, 9 left and keys 7, 9, 7, 7, the first three are found and the fourth is
        // logged and skipped.
        auto it = std::find_if(left.begin(), left.end(), [key](const CardPtr& c) { return c && c->GetCustomHashcode() == key; });
        if (it == left.end()) {
            engine::Log::Error("A stored fight names a card the deck does not hold: " + std::to_string(key));
            continue;
        }
        cards.push_back(*it);
        left.erase(it);
    }
    return cards;
}

} // namespace

StoredFight Capture(const Sides& sides, const Progression::Save& run, int turn, float fightSeconds)
{
    StoredFight fight;
    fight.Run = run;
    // CombatManager sets its counter to one less on resuming and TurnStarts adds it back: a stored
    // turn 4 gives 3, then 4 again.
    fight.Turn = turn;
    fight.FightSeconds = fightSeconds;
    // A null side is skipped and its fields keep the record's defaults.
    if (const auto* player = sides.ThePlayer) {
        fight.Player = FighterOf(*player);
        fight.Mana = player->CurrentMana;
        fight.MaxMana = player->MaximumMana();
        fight.Summon = static_cast<std::int32_t>(player->SummonType());
        fight.SummonScore = player->MinigameScore();
    }
    if (const auto* enemy = sides.TheEnemy) {
        fight.Enemy = FighterOf(*enemy);
        fight.EnemyIdentity = enemy->Scriptable() ? enemy->Scriptable()->GetHashCode() : -1;
        fight.EnemyLevel = enemy->Level;
        fight.EnemyAction = enemy->ActionIndex();
    }
    if (const auto* hand = sides.Hand) {
        fight.Hand = KeysOf(hand->Cards());
        if (const auto* deck = hand->PlayerDeck()) {
            fight.DrawPile = KeysOf(deck->GetAvailableCards());
            fight.DiscardPile = KeysOf(deck->DiscardPile());
        }
    }
    // On a resumed turn TurnStarts sets the stored state before capturing, so the same state is
    // stored again.
    fight.Random = engine::Random::State();
    return fight;
}

void Apply(const StoredFight& fight, const Sides& sides, const std::vector<CardPtr>& deck)
{
    if (auto* player = sides.ThePlayer) {
        Restore(*player, fight.Player);
        player->RestoreMana(fight.Mana, fight.MaxMana);
    }
    if (auto* enemy = sides.TheEnemy) {
        Restore(*enemy, fight.Enemy);
        enemy->RestoreNextAction(fight.EnemyAction);
    }
    if (auto* hand = sides.Hand) {
        // One shared copy serves all three piles, so a card taken for the hand cannot turn up in
        // the draw or discard pile too.
        std::vector<CardPtr> left = deck;
        std::vector<CardPtr> inHand = Take(fight.Hand, left);
        std::vector<CardPtr> drawPile = Take(fight.DrawPile, left);
        std::vector<CardPtr> discardPile = Take(fight.DiscardPile, left);
        hand->RestoreTurn(Quorvane::Deck::Deck<CardPtr>::FromPiles(std::move(drawPile), std::move(discardPile)), inHand);
    }
    // The demon last: its strength re-colours the hand's texts.
    const auto summon = static_cast<EffectType>(fight.Summon);
    if (auto* animator = engine::FindObjectOfType<SummonAnimator>())
        animator->Restore(summon, fight.SummonScore);
    else if (auto* player = sides.ThePlayer)
        player->RestoreSummon(summon, fight.SummonScore, nullptr);
}

} // namespace Quorvane::Combat::FightResume
