// How the bot weighs a card: in a fight, against what this turn needs (the damage that would end it,
// the blow the intent announces, the guard already coming, the statuses on both sides); in a draft,
// by a plain value per mana. Pure functions of what a player can read on the screen.
#pragma once
#include "cards/CardScriptable.h"

namespace Quorvane::Bot {

struct FightView {
    int enemyHealth = 0;
    int enemyGuard = 0;        // guard now plus guard its Block status will give
    int enemySpikes = 0;
    bool enemyVulnerable = false;
    bool enemyWeak = false;
    int incoming = 0;          // damage the intent announces, before guard
    int incomingHits = 0;      // blows in it (spikes answer each)
    int playerHealth = 0;
    int playerMaximum = 0;
    int playerGuardSoon = 0;   // guard now plus guard the player's Block status will give
    bool playerWeak = false;
    int harmfulOnPlayer = 0;   // total of burn, paralysis, weak and frail on the player
    int handSize = 0;
    int otherAttackInHand = 0; // damage of the other attack cards in hand
};

// Damage the card's attacks deal through the statuses in play.
int CardDamage(const Deck::Card::CardScriptable& card, const FightView& view);
// What playing the card now is worth (higher is better); 1000 or more when it ends the fight.
double PlayValue(const Deck::Card::CardScriptable& card, const FightView& view);
// What taking the card into the deck is worth. `healthShare` is the run's health over its maximum.
double DraftValue(const Deck::Card::CardScriptable& card, double healthShare);

} // namespace Quorvane::Bot
