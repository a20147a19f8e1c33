// The bot's reading of a turn: the card that ends the fight comes first; guard is worth most when a
// blow is coming that the guard already coming does not cover; spikes make many small blows worse
// than one big one without ever stopping the bot from attacking; a draft weighs what a card adds to
// the deck the run holds.
#include <gtest/gtest.h>

#include <memory>

#include "bot/BotJudgement.h"

using namespace Quorvane::Bot;
using namespace Quorvane::Deck::Card;

namespace {
CardScriptable Card(CardType type, std::initializer_list<CardEffect> effects, int cost)
{
    CardScriptable c;
    c.Type = type;
    c.EffectList.assign(effects.begin(), effects.end());
    c.Cost = cost;
    return c;
}
FightView Turn(int enemyHealth, int incoming, int guardSoon = 0, int spikes = 0)
{
    FightView v;
    v.enemyHealth = enemyHealth;
    v.incoming = incoming;
    v.incomingHits = incoming > 0 ? 1 : 0;
    v.playerHealth = 20;
    v.playerMaximum = 20;
    v.playerGuardSoon = guardSoon;
    v.enemySpikes = spikes;
    v.handSize = 5;
    return v;
}
} // namespace

TEST(BotJudgement, WeighsTheCardsAgainstWhatTheTurnNeeds)
{
    const CardScriptable snip = Card(CardType::Attack, {{EffectType::Attack, 5}}, 1);
    const CardScriptable guard = Card(CardType::Defense, {{EffectType::Block, 5}}, 1);
    const CardScriptable twoHits = Card(CardType::Attack, {{EffectType::Attack, 3}, {EffectType::Attack, 3}}, 1);
    const CardScriptable oneHit = Card(CardType::Attack, {{EffectType::Attack, 6}}, 1);
    struct Case {
        const char* what;
        const CardScriptable& better;
        const CardScriptable& worse;
        FightView view;
    };
    const Case cases[] = {
        {"the blow that ends the fight beats guard against a big hit", snip, guard, Turn(5, 12)},
        {"guard against a big hit that nothing covers", guard, snip, Turn(30, 12)},
        {"the attack when the coming guard already covers the hit", snip, guard, Turn(30, 12, 12)},
        {"one big blow into spikes", oneHit, twoHits, Turn(30, 0, 0, 3)},
        {"many small blows when there are no spikes", twoHits, Card(CardType::Attack, {{EffectType::Attack, 5}}, 1),
         Turn(30, 0)},
    };
    for (const Case& c : cases) EXPECT_GT(PlayValue(c.better, c.view), PlayValue(c.worse, c.view)) << c.what;

    FightView bristling = Turn(30, 0, 0, 20);
    EXPECT_GT(PlayValue(twoHits, bristling), 0) << "spikes never stop the fight from moving";
    FightView frail = Turn(30, 0);
    frail.enemyVulnerable = true;
    EXPECT_EQ(CardDamage(oneHit, frail), 9);
}

TEST(BotJudgement, DraftsByWhatTheCardAddsToTheDeck)
{
    auto named = [](CardScriptable c, const char* name) {
        c.Name = name;
        return c;
    };
    const CardScriptable snip = named(Card(CardType::Attack, {{EffectType::Attack, 5}}, 1), "Snip");
    const CardScriptable cape = named(Card(CardType::Defense, {{EffectType::Block, 4}}, 1), "Cape");
    const CardScriptable chop = named(Card(CardType::Attack, {{EffectType::Attack, 9}}, 1), "Chop");
    const CardScriptable dearChop = named(Card(CardType::Attack, {{EffectType::Attack, 9}}, 2), "Dear Chop");
    const CardScriptable wall = named(Card(CardType::Defense, {{EffectType::Block, 6}}, 1), "Wall");
    DeckView attacks;
    for (int i = 0; i < 8; ++i) attacks.cards.push_back(&snip);
    attacks.cards.push_back(&cape);
    DeckView guards;
    for (int i = 0; i < 8; ++i) guards.cards.push_back(&cape);
    guards.cards.push_back(&snip);

    // Cheaper is better; the deck's lack decides between an attack and a guard of like worth.
    EXPECT_GT(DraftValue(chop, attacks), DraftValue(dearChop, attacks));
    EXPECT_GT(DraftValue(wall, attacks), DraftValue(chop, attacks));
    EXPECT_GT(DraftValue(chop, guards), DraftValue(wall, guards));
    // A second copy adds less than the first.
    DeckView withChop = attacks;
    withChop.cards.push_back(&chop);
    EXPECT_LT(DraftValue(chop, withChop), DraftValue(chop, attacks));

    CardScriptable health = Card(CardType::SpecialReward, {}, 0);
    health.SpecialReward = Reward::Health;
    CardScriptable mana = health;
    mana.SpecialReward = Reward::Mana;
    DeckView hurt = attacks, well = attacks;
    hurt.healthShare = 0.3;
    well.healthShare = 0.95;
    EXPECT_GT(DraftValue(health, hurt), DraftValue(mana, hurt));
    EXPECT_GT(DraftValue(mana, well), DraftValue(health, well));

    // The card to give up is the one the deck misses least; a pose is never given up.
    const CardScriptable pose = named(Card(CardType::Pose, {{EffectType::Summon_None, 0}, {EffectType::Draw, 1}}, 0), "Pose");
    DeckView mixed = attacks;
    mixed.cards.push_back(&chop);
    mixed.cards.push_back(&pose);
    EXPECT_EQ(CardToRemove({&chop, &snip, &pose}, mixed), &snip);
    EXPECT_EQ(CardToRemove({&pose}, mixed), nullptr);
}
