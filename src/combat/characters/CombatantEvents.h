// What the rules tell whoever listens (the fight's presentation: widgets, particles, animators,
// camera and sound) when a combatant changes or acts: a blow that breaks through the guard (told as
// it lands, before the damage is counted), damage taken, guard gained, health restored, mana spent on
// a card or refilled at the upkeep, statuses rinsed, paralysis taking hold, a status landing on it or
// played by it, its attack, the enemy's blow reaching the player (the hair's `PlayerTakesDamage`),
// the fight's end for it, the poses the fight asks of it, and the health and guard its widgets show. Each is told where its show belongs,
// so the shows keep their order. The rules never wait on a listener and never learn who listens; a
// listener that goes away unsubscribes.
#pragma once
#include <functional>

#include "cards/EffectType.h"
#include "combat_ui/animation/AnimationTriggers.h"

namespace Quorvane::Combat::CharacterSystem {

class Character;

struct CombatantChange {
    enum class Kind {
        GuardBroken,
        Damage,
        Guard,
        Heal,
        ManaSpent,
        ManaRefilled,
        Rinsed,
        Paralysed,
        StatusApplied, // the receiving side, before the amount is added
        StatusPlayed,  // the acting side's show of a status effect it plays
        Attacks,
        BlowLands,
        Victory,
        Defeat,
        Pose,
        MaximumHealth, // a new maximum, shown as full health until the health follows
        Health,        // the health to show now, after any change
        GuardShown,    // the guard to show now, after any change
    };
    Character* Who = nullptr;
    Kind What = Kind::Damage;
    // GuardBroken: the whole blow, guard included; Damage: health lost; Guard: guard gained; Heal:
    // health restored (after the limits); ManaSpent: the card's cost; ManaRefilled: the full gauge;
    // Rinsed: the rinse's strength; StatusApplied: the amount to add; BlowLands: the blow's damage;
    // MaximumHealth: the new maximum; Health: the current health; GuardShown: the current guard.
    int Amount = 0;
    // Health only: a change in the fight (it floats and the bar glides) rather than a set-up.
    bool Smooth = false;
    // Damage only: how much the guard took of the blow, and the whole blow as it came.
    int Absorbed = 0;
    int Blow = 0;
    // The effect behind it: the damage's kind, the status applied or played.
    Quorvane::Deck::Card::EffectType Cause = Quorvane::Deck::Card::EffectType::None;
    // Pose only.
    Animation::AnimationTriggers Trigger = Animation::AnimationTriggers::Idle;
};

class CombatantEvents {
public:
    using Listener = std::function<void(const CombatantChange&)>;
    // Returns the subscription's id for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    static void Raise(const CombatantChange& change);
    // The change of that kind by that combatant, told at once.
    static void Raise(Character* who, CombatantChange::Kind what, int amount = 0,
                      Quorvane::Deck::Card::EffectType cause = Quorvane::Deck::Card::EffectType::None);
};

} // namespace Quorvane::Combat::CharacterSystem
