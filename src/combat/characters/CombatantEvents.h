// What the rules tell whoever listens (the fight's presentation) when a combatant changes: a blow
// that breaks through the guard (told as it lands, before the damage is counted), damage taken,
// guard gained, health restored, mana spent on a card or refilled at the upkeep. The rules never wait on a listener and never learn who
// listens; a listener that goes away unsubscribes.
#pragma once
#include <functional>

#include "cards/EffectType.h"

namespace Quorvane::Combat::CharacterSystem {

class Character;

struct CombatantChange {
    enum class Kind { GuardBroken, Damage, Guard, Heal, ManaSpent, ManaRefilled };
    Character* Who = nullptr;
    Kind What = Kind::Damage;
    // GuardBroken: the whole blow, guard included; Damage: health lost; Guard: guard gained; Heal:
    // health restored (after the limits); ManaSpent: the card's cost; ManaRefilled: the full gauge.
    int Amount = 0;
    // Damage only: how much the guard took of the blow.
    int Absorbed = 0;
    Quorvane::Deck::Card::EffectType Cause = Quorvane::Deck::Card::EffectType::None;
};

class CombatantEvents {
public:
    using Listener = std::function<void(const CombatantChange&)>;
    // Returns the subscription's id for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    static void Raise(const CombatantChange& change);
};

} // namespace Quorvane::Combat::CharacterSystem
