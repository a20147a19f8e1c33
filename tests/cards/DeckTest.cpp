// The draw-and-discard pile and the collections built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "cards/CardList.h"
#include "cards/Deck.h"
#include "cards/DeckBehavior.h"
#include "cards/EnemyList.h"
#include "cards/HashUtil.h"
#include "engine/core/Random.h"

using namespace Quorvane;
using namespace Quorvane::Deck;
using namespace Quorvane::Deck::Card;
using Quorvane::Combat::CharacterSystem::EnemyPtr;
using Quorvane::Combat::CharacterSystem::EnemyScriptable;
using Strings = std::vector<std::string>;

namespace {

// Takes its argument by value, so the caller's vector keeps its order. Comparing sorted copies
// checks which cards a shuffled pile holds, duplicates included, without depending on the shuffle.
std::vector<std::string> Sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

Strings Pile(const std::deque<std::string>& d) { return Strings(d.begin(), d.end()); }

// Two calls with one name give distinct objects that share a key, since type and effects are the
// same for all of them. The card-list tests rely on this to tell matching by key from matching by
// pointer.
CardPtr Named(const std::string& name)
{
    auto c = std::make_shared<CardScriptable>();
    c->Name = name;
    c->Type = CardType::Attack;
    c->EffectList = {{EffectType::Attack, 5}};
    return c;
}

EnemyPtr EnemyWithId(std::uint32_t id)
{
    auto e = std::make_shared<EnemyScriptable>();
    e->EnemyID = id;
    return e;
}

} // namespace

TEST(CardsDeck, ConstructionShufflesEverythingIntoTheDrawPile)
{
    // DrawCount is a running total, so the tests compare differences. Three elements cost three
    // numbers, one per position, the last position included.
    const std::uint64_t before = engine::Random::DrawCount();
    Quorvane::Deck::Deck<std::string> deck({"a", "b", "c"});
    EXPECT_EQ(engine::Random::DrawCount() - before, 3u);
    EXPECT_EQ(Sorted(Pile(deck.DrawPile())), (Strings{"a", "b", "c"}));
    EXPECT_TRUE(deck.DiscardPile().empty());
    EXPECT_EQ(deck.GetAvailableCards(), Pile(deck.DrawPile()));
}

TEST(CardsDeck, ShuffleSwapsOverTheWholePileInPositionOrder)
{
    Quorvane::Deck::Deck<std::string> deck({"a", "b"});
    deck.DiscardCard("c");
    // The rest of the draw pile goes behind the discards, front first: [c, front, back].
    Strings expected = {"c", deck.DrawPile()[0], deck.DrawPile()[1]};

    engine::Random::Seed(1234);
    std::vector<int> partners;
    // The upper bound is exclusive: the results index a three-element vector, so they must stay
    // within 0 to 2. A partner may be the position itself or an earlier one.
    for (int i = 0; i < 3; ++i) partners.push_back(engine::Random::Range(0, 3));
    // With partners 2, 0, 1 a pile [c, f, k] becomes [k, f, c], then [f, k, c], and ends as [f, c,
    // k]. Each swap works on the result of the one before, so the order of the swaps matters.
    for (size_t idx = 0; idx < 3; ++idx) std::swap(expected[idx], expected[static_cast<size_t>(partners[idx])]);

    // Seeding again with the same value makes the deck draw the very numbers used for the
    // expectation. Reading the count after this leaves out the draws made by hand.
    engine::Random::Seed(1234);
    const std::uint64_t before = engine::Random::DrawCount();
    deck.Shuffle();
    EXPECT_EQ(engine::Random::DrawCount() - before, 3u);
    EXPECT_EQ(Pile(deck.DrawPile()), expected);
    EXPECT_TRUE(deck.DiscardPile().empty());
}

TEST(CardsDeck, DrawingRefillsFromTheDiscardPile)
{
    Quorvane::Deck::Deck<std::string> deck(Strings{});
    deck.DiscardCard("x");
    EXPECT_TRUE(deck.HasNextCard());
    EXPECT_EQ(deck.DrawCard(), "x");
    // A drawn card is in neither pile; it stays out until the caller discards or adds it.
    EXPECT_TRUE(deck.DrawPile().empty());
    EXPECT_TRUE(deck.DiscardPile().empty());
    EXPECT_FALSE(deck.HasNextCard());

    // Four discards and an empty draw pile: one shuffle of exactly four draws, then the front.
    deck.DiscardCards({"p", "q", "r", "s"});
    const std::uint64_t before = engine::Random::DrawCount();
    const std::string first = deck.DrawCard();
    EXPECT_EQ(engine::Random::DrawCount() - before, 4u);
    EXPECT_EQ(deck.DrawPile().size(), 3u);
    EXPECT_EQ(Sorted(Strings{first, deck.DrawPile()[0], deck.DrawPile()[1], deck.DrawPile()[2]}),
              (Strings{"p", "q", "r", "s"}));
}

TEST(CardsDeck, DrawingFromAnEmptyDeckFailsAndChangesNothing)
{
    Quorvane::Deck::Deck<std::string> deck({"only"});
    EXPECT_EQ(deck.DrawCard(), "only");
    const std::uint64_t before = engine::Random::DrawCount();
    try {
        deck.DrawCard();
        ADD_FAILURE() << "an empty deck has nothing to draw";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Queue empty.");
    }
    EXPECT_EQ(engine::Random::DrawCount(), before) << "shuffling an empty pile draws no number";
    EXPECT_FALSE(deck.HasNextCard());
    // Still usable afterwards.
    deck.DiscardCard("only");
    EXPECT_EQ(deck.DrawCard(), "only");
}

TEST(CardsDeck, AvailableCardsAndAddingCards)
{
    Quorvane::Deck::Deck<std::string> deck({"a", "b", "c", "d", "e"});
    const Strings order = Pile(deck.DrawPile());
    const std::string d1 = deck.DrawCard(), d2 = deck.DrawCard();
    deck.DiscardCard(d1);
    // d1 lies in the discards and d2 is held by the test, so neither counts as available: only the
    // third to fifth cards do.
    EXPECT_EQ(deck.GetAvailableCards(), Strings(order.begin() + 2, order.end()));

    // Adding reshuffles the discards in too: every element ends in the draw pile.
    deck.AddCardToDeck("x");
    EXPECT_TRUE(deck.DiscardPile().empty());
    // Three undrawn cards, the discarded d1 and the new x make five; d2 stays out because it was
    // never discarded.
    EXPECT_EQ(Sorted(deck.GetAvailableCards()), Sorted(Strings{order[2], order[3], order[4], d1, "x"}));

    deck.AddCardsToDeck({d2, "y"});
    EXPECT_EQ(deck.GetAvailableCards().size(), 7u);

    Quorvane::Deck::Deck<std::string> one({"solo"});
    const std::uint64_t before = engine::Random::DrawCount();
    one.Shuffle();
    // A single card is swapped with itself and still uses up a number. Skipping it would shift
    // every later random result of a seeded run.
    EXPECT_EQ(engine::Random::DrawCount() - before, 1u);
    EXPECT_EQ(one.GetAvailableCards(), Strings{"solo"});
}

TEST(CardsCardList, RemovalTakesTheFirstCardWithTheKey)
{
    const CardPtr a = Named("Snip"), b = Named("Cape On"), aTwin = Named("Snip");
    CardList list;
    list.AddCards({a, b, aTwin});
    EXPECT_EQ(list.RemoveCard(a->GetCustomHashcode()), a);
    EXPECT_EQ(*list.GetCards(), (std::vector<CardPtr>{b, aTwin}));

    // By card: the key decides, so a different object with the same name removes the twin.
    EXPECT_EQ(list.RemoveCard(*a), aTwin);
    EXPECT_EQ(*list.GetCards(), std::vector<CardPtr>{b});

    // Starts out non-null, so the null below shows that a failed TryRemoveCard clears its output.
    CardPtr out = b;
    EXPECT_FALSE(list.TryRemoveCard(a->GetCustomHashcode(), out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(list.TryRemoveCard(b->GetCustomHashcode(), out));
    EXPECT_EQ(out, b);
}

TEST(CardsCardList, RemovingAnAbsentKeyFailsWithTheKey)
{
    CardList list;
    try {
        list.RemoveCard(98274);
        ADD_FAILURE() << "no card has this key";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "No card found in the card list with the given cardHash: 98274");
    }
    list.AddCard(Named("Snip"));
    EXPECT_THROW(list.RemoveCard(HashUtil::StringToHash(std::string("abc"))), std::invalid_argument);
    EXPECT_EQ(list.size(), 1u) << "a failed removal leaves the list alone";
}

TEST(CardsCardList, SetCardsEmptiesTheOldListObject)
{
    const CardPtr a = Named("Snip"), x = Named("Buzz Cut");
    CardList list;
    list.AddCard(a);
    // Holding the old list keeps it alive, so the new list cannot take over its address and the
    // inequality below means something.
    auto held = list.GetCards();
    list.SetCards({x});
    EXPECT_TRUE(held->empty()) << "an earlier holder sees the emptied list";
    EXPECT_NE(list.GetCards(), held);
    EXPECT_EQ(*list.GetCards(), std::vector<CardPtr>{x});

    // From another list, and from the list itself (which must not lose its cards).
    CardList other;
    other.AddCards({a, a});
    list.SetCards(other);
    EXPECT_EQ(*list.GetCards(), (std::vector<CardPtr>{a, a}));
    list.SetCards(*list.GetCards());
    EXPECT_EQ(*list.GetCards(), (std::vector<CardPtr>{a, a}));
    // Source and target are the same vector here, and growing a vector while reading from it can
    // invalidate the iterators in use. Two cards plus the same two make four.
    list.AddCards(*list.GetCards());
    EXPECT_EQ(list.size(), 4u);
}

TEST(CardsCardList, MakeDeckIsASnapshot)
{
    CardList list;
    EXPECT_FALSE(list.MakeDeck().HasNextCard());
    const CardPtr a = Named("Snip");
    list.AddCard(a);
    auto deck = list.MakeDeck();
    list.AddCard(Named("Cape On"));
    EXPECT_EQ(deck.GetAvailableCards(), std::vector<CardPtr>{a});
}

TEST(CardsEnemyList, EnemiesIsBuiltOnceAndCollapsesIdentities)
{
    // oneAgain is another object with the ID of one; the set compares IDs, not pointers, and keeps
    // the first object of an ID. Count reports roster entries, so it is 3.
    const EnemyPtr one = EnemyWithId(1), two = EnemyWithId(2), oneAgain = EnemyWithId(1);
    EnemyList roster({one, two, oneAgain});
    EXPECT_EQ(roster.Count(), 3);
    const auto& set = roster.Enemies();
    EXPECT_EQ(set, (std::vector<EnemyPtr>{one, two}));

    roster.SetEnemiesList({EnemyWithId(3)});
    EXPECT_EQ(&roster.Enemies(), &set);
    EXPECT_EQ(roster.Enemies().size(), 2u) << "later roster changes do not reach the set";
    EXPECT_EQ(roster.Count(), 1);
}

class CardsDeckBehavior : public EngineTest {};

TEST_F(CardsDeckBehavior, BuildsItsDeckWhenItStarts)
{
    const CardPtr a = Named("Snip"), b = Named("Cape On");
    auto* go = engine::GameObject::Create("deck");
    auto* behaviour = go->AddComponent<DeckBehavior>(std::vector<CardPtr>{a});
    // Before its first frame the component has no deck, so drawing throws instead of returning a
    // null card.
    EXPECT_THROW(behaviour->DrawCard(), std::logic_error);
    Frames(1);
    behaviour->AddCardToDeck(b);
    EXPECT_EQ(behaviour->Cards(), (std::vector<CardPtr>{a, b}));
    const CardPtr first = behaviour->DrawCard(), second = behaviour->DrawCard();
    // The deck is shuffled, so either order is right, but the two draws together must give both
    // cards.
    EXPECT_TRUE((first == a && second == b) || (first == b && second == a));
    EXPECT_THROW(behaviour->DrawCard(), std::out_of_range);
}
