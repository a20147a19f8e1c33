// How the bot weighs a card: in a fight, against what this turn needs (the damage that would end it,
// the blow the intent announces, the guard already coming, the statuses on both sides); in a draft,
// by what the card adds to the deck the run already holds. Pure functions of what a player can read
// on the screen.
#pragma once
#include <vector>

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
// The run as a draft reads it: the cards of the deck and its health over its maximum.
struct DeckView {
    std::vector<const Deck::Card::CardScriptable*> cards;
    double healthShare = 1.0;
};

// What taking the card into this deck is worth (higher is better): its worth in a fight per mana,
// raised for what the deck has little of and lowered for what it already has plenty of.
double DraftValue(const Deck::Card::CardScriptable& card, const DeckView& deck);
// The card of `candidates` whose loss costs the deck least; nullptr when there is none.
const Deck::Card::CardScriptable* CardToRemove(const std::vector<const Deck::Card::CardScriptable*>& candidates,
                                               const DeckView& deck);

} // namespace Quorvane::Bot
