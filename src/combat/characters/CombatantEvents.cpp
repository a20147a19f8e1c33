/*
 * Holds the single signal that carries every combatant's changes, so listeners subscribe once and
 * tell the combatants apart by Who.
 */
#include "combat/characters/CombatantEvents.h"

#include <utility>

#include "engine/core/Signal.h"

namespace Quorvane::Combat::CharacterSystem {

namespace {
engine::Signal<CombatantChange>& Changes()
{
    // Built on first use, so a subscriber that runs during static initialisation still finds it
    // ready.
    static engine::Signal<CombatantChange> signal;
    return signal;
}
} // namespace

int CombatantEvents::Subscribe(Listener listener) { return Changes().Subscribe(std::move(listener)); }

void CombatantEvents::Unsubscribe(int id) { Changes().Unsubscribe(id); }

void CombatantEvents::Raise(const CombatantChange& change) { Changes().Raise(change); }

void CombatantEvents::Raise(Character* who, CombatantChange::Kind what, int amount, Deck::Card::EffectType cause)
{
    CombatantChange change;
    change.Who = who;
    change.What = what;
    change.Amount = amount;
    change.Cause = cause;
    Changes().Raise(change);
}

} // namespace Quorvane::Combat::CharacterSystem
