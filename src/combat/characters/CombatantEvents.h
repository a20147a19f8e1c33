// What the rules tell whoever listens (the fight's presentation: widgets, particles, animators,
// camera and sound) when a combatant changes or acts: a blow that breaks through the guard (told as
// it lands, before the damage is counted), damage taken, guard gained, health restored, mana spent on
// a card or refilled at the upkeep, statuses rinsed, paralysis taking hold, a status landing on it or
// played by it, its attack, the enemy's blow reaching the player (the hair's `PlayerTakesDamage`),
// the fight's end for it, the poses the fight asks of it, the player's summon, the client's arrival
// (whose hair its show makes), and what its widgets show (health, guard, mana, a card refused for
// lack of mana, its statuses, the enemy's intent and name, the player's demon). Each
// is told where its show belongs, so the shows keep their order. The rules never wait on a listener and never learn who listens; a
// listener that goes away unsubscribes.
#pragma once
#include <functional>

#include "cards/CardScriptable.h"
#include "cards/EffectType.h"
#include "combat_ui/animation/AnimationTriggers.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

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
        ManaShown,     // the mana to show now, after any change
        ManaShort,     // a card was refused: the player cannot pay for it
        StatusShown,   // the number to show on one status's badge now
        IntentShown,   // the enemy's coming action
        SummonShown,   // the player's demon (or none), with what it raises and lowers
        ClientChosen,  // the enemy's definition is set: its name shows
        NameShown,     // whether the enemy's name stands
        Summons,       // the player plays a summon (or the dismiss): the rune and the demon follow
        Arrives,       // the client comes into the fight, halfway through its entrance: its hair is made
        Ready,         // set up for the fight (the client: seated with its hair): its pictures are all there
    };
    Character* Who = nullptr;
    Kind What = Kind::Damage;
    // GuardBroken: the whole blow, guard included; Damage: health lost; Guard: guard gained; Heal:
    // health restored (after the limits); ManaSpent: the card's cost; ManaRefilled: the full gauge;
    // Rinsed: the rinse's strength; StatusApplied: the amount to add; BlowLands: the blow's damage;
    // MaximumHealth: the new maximum; Health: the current health; GuardShown: the current guard;
    // ManaShown: the current mana; StatusShown: the badge's number; SummonShown: the demon's gift;
    // NameShown: 1 when the name stands, 0 when it is hidden.
    int Amount = 0;
    // ManaShown only: the gauge's maximum.
    int Maximum = 0;
    // SummonShown only: what the demon takes (0 or less).
    int Drawback = 0;
    // Health only: a change in the fight (it floats and the bar glides) rather than a set-up.
    bool Smooth = false;
    // Damage only: how much the guard took of the blow, and the whole blow as it came.
    int Absorbed = 0;
    int Blow = 0;
    // The effect behind it: the damage's kind, the status applied, played or shown, the demon (shown
    // or summoned).
    Quorvane::Deck::Card::EffectType Cause = Quorvane::Deck::Card::EffectType::None;
    // Pose only.
    Animation::AnimationTriggers Trigger = Animation::AnimationTriggers::Idle;
    // IntentShown only.
    Quorvane::Deck::Card::CardPtr Action{};
    // SummonShown only: the demon's icon.
    engine::SpritePtr Icon{};
};

class CombatantEvents {
public:
    using Listener = std::function<void(const CombatantChange&)>;
    // Returns the subscription's id for Unsubscribe.
    static int Subscribe(Listener listener);
    // A component's handler, told for as long as the component lives (it unsubscribes with the id
    // when it is destroyed).
    template <class T> static int Follow(T* listener, void (T::*onChange)(const CombatantChange&))
    {
        engine::Ref<T> self = listener;
        return Subscribe([self, onChange](const CombatantChange& change) {
            if (auto* me = self.Get()) (me->*onChange)(change);
        });
    }
    static void Unsubscribe(int id);
    static void Raise(const CombatantChange& change);
    // The change of that kind by that combatant, told at once.
    static void Raise(Character* who, CombatantChange::Kind what, int amount = 0,
                      Quorvane::Deck::Card::EffectType cause = Quorvane::Deck::Card::EffectType::None);
};

} // namespace Quorvane::Combat::CharacterSystem
