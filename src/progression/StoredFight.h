// The fight under way, stored under its own key at the start of each of its turns (the newest
// replaces the one before), so that a game closed or killed in the middle of a fight goes back into
// it at the start of that turn instead of replaying the day. It is taken when the state is settled:
// the upkeep is over (statuses ticked, hand drawn, intent shown) and nothing animates.
//
// The run record it was taken with is kept inside it whole: a stored fight belongs to the run whose
// record equals that one in everything but the counters that grow during a fight, and on resuming
// the counters go back to their values at the turn's start, so a replayed turn is not counted twice.
//
// Cards are stored by their save keys; statuses as kinds and amounts in the bearer's table order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progression/ASerializable.h"
#include "progression/Save.h"

namespace Quorvane::Progression {

// What both combatants have at the turn's start.
struct StoredFighter {
    std::int32_t Health = 0;
    std::int32_t MaxHealth = 0;
    std::int32_t Guard = 0;
    bool Paralyzed = false;
    std::vector<std::int32_t> StatusKinds; // EffectType numbers, in table order
    std::vector<std::int32_t> StatusAmounts;

    bool operator==(const StoredFighter&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Health", self.Health);
        v("MaxHealth", self.MaxHealth);
        v("Guard", self.Guard);
        v("Paralyzed", self.Paralyzed);
        v("StatusKinds", self.StatusKinds);
        v("StatusAmounts", self.StatusAmounts);
    }
};

class StoredFight : public ASerializable<StoredFight> {
public:
    Save Run;                      // the run record at the turn's start
    std::int32_t Turn = 0;         // the fight's turn, from 1
    float FightSeconds = 0.f;      // game-clock seconds of the fight before this turn
    StoredFighter Player;
    std::int32_t Mana = 0;
    std::int32_t MaxMana = 0;
    std::int32_t Summon = 0;       // EffectType: None, or the demon summoned (Summon_None once dismissed)
    std::int32_t SummonScore = 0;  // the rune's score (0..2) of the latest summon
    StoredFighter Enemy;
    std::int32_t EnemyIdentity = -1;
    std::int32_t EnemyLevel = 0;
    std::int32_t EnemyAction = 0;  // index of its next action in its list
    std::vector<std::uint64_t> Hand; // left to right
    std::vector<std::uint64_t> DrawPile; // in draw order
    std::vector<std::uint64_t> DiscardPile;
    std::vector<std::uint64_t> Random; // the game's random generator

    std::string GetSaveLoc() const override { return StorageKey; }
    const StoredFight& GetSerializableObject() const override { return *this; }
    bool operator==(const StoredFight&) const = default;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v)
    {
        v("Run", self.Run);
        v("Turn", self.Turn);
        v("FightSeconds", self.FightSeconds);
        v("Player", self.Player);
        v("Mana", self.Mana);
        v("MaxMana", self.MaxMana);
        v("Summon", self.Summon);
        v("SummonScore", self.SummonScore);
        v("Enemy", self.Enemy);
        v("EnemyIdentity", self.EnemyIdentity);
        v("EnemyLevel", self.EnemyLevel);
        v("EnemyAction", self.EnemyAction);
        v("Hand", self.Hand);
        v("DrawPile", self.DrawPile);
        v("DiscardPile", self.DiscardPile);
        v("Random", self.Random);
    }

    static constexpr const char* StorageKey = "Fight";

    // What the current run looks like to a stored fight.
    struct RunNow {
        const Save* Run = nullptr;
        std::vector<std::uint64_t> Deck; // the run's deck as card keys, in any order
        std::int32_t EnemyIdentity = -1; // the enemy of the coming fight
        std::int32_t EnemyLevel = 0;     // the level it fights at
        std::int32_t EnemyActions = 0;   // the number of actions at that level
    };
    // Empty when `fight` can be resumed in `now`; else why not, for the log. `readable` tells a
    // fight of another run (or day, or enemy) from one that is damaged.
    static std::string WhyNotResumable(const StoredFight& fight, const RunNow& now, bool& readable);
    // The run record with the counters of `fight`, as resuming makes it.
    static Save WithCountersOf(const Save& run, const Save& fightRun);
};

} // namespace Quorvane::Progression
