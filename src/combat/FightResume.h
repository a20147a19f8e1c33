// A fight as it stands at a turn's start, taken for the store and put back on resuming. Both sides
// go through the same fields, so what is stored is what comes back.
#pragma once
#include <vector>

#include "cards/CardScriptable.h"
#include "progression/StoredFight.h"

namespace Quorvane::Deck::Card {
class HandManager;
}
namespace Quorvane::Combat::CharacterSystem {
class Enemy;
class Player;
} // namespace Quorvane::Combat::CharacterSystem

namespace Quorvane::Combat::FightResume {

struct Sides {
    CharacterSystem::Player* ThePlayer = nullptr;
    CharacterSystem::Enemy* TheEnemy = nullptr;
    Deck::Card::HandManager* Hand = nullptr;
};

// The fight now, with the run record and the random generator as they are.
Progression::StoredFight Capture(const Sides& sides, const Progression::Save& run, int turn, float fightSeconds);

// Puts the stored turn's start back on sides just set up for this fight (the player initialised, the
// enemy made from its definition). `deck` is the run's deck the stored cards are found in. The
// random generator is not touched: it is put back when the turn begins (Random in the record).
void Apply(const Progression::StoredFight& fight, const Sides& sides, const std::vector<Deck::Card::CardPtr>& deck);

} // namespace Quorvane::Combat::FightResume
