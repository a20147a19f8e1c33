// Keys, order and identity of cards and enemies: the keys are a stored format, the order is what the
// hand shows, and identity decides what a card list or a roster treats as the same thing.
#include <gtest/gtest.h>

#include <any>
#include <climits>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/CardScriptable.h"
#include "cards/HashUtil.h"
#include "combat/characters/EnemyScriptable.h"

using namespace Quorvane;
using namespace Quorvane::Deck::Card;
using Quorvane::Combat::CharacterSystem::EnemyPtr;
using Quorvane::Combat::CharacterSystem::EnemyScriptable;

namespace {

// Gives each call a card of its own on the heap, so two calls with equal arguments still yield two
// different objects. The identity tests depend on that.
std::shared_ptr<CardScriptable> MakeCard(std::string name, std::vector<CardEffect> effects, int cost = 1,
                                         CardType type = CardType::Attack)
{
    auto c = std::make_shared<CardScriptable>();
    c->Name = std::move(name);
    c->EffectList = std::move(effects);
    c->Cost = cost;
    c->Type = type;
    return c;
}

// The stored-key arithmetic written out with explicit 64-bit words, for ASCII names.
std::uint64_t WrappingKey(const std::string& ascii)
{
    // Unsigned 64-bit arithmetic wraps modulo 2^64 by the rules of the language, and that wrapping
    // is part of the stored key. A wider or signed type would change the result for long names.
    std::uint64_t sum = 0, power = 1;
    for (unsigned char c : ascii) {
        sum = static_cast<std::uint64_t>(sum + power * std::uint64_t{c});
        power = static_cast<std::uint64_t>(power * 31u);
    }
    // The remainder is taken once, after any wrapping. For "abc" the sum 98274 is below the
    // modulus and comes back unchanged.
    return sum % 1000000009u;
}

// The tempting wrong variant: reducing inside the loop (the same as arbitrary precision).
std::uint64_t ReducedInsideLoopKey(const std::string& ascii)
{
    // Both values stay below 1000000009 after each step, so no product comes near 64 bits and
    // nothing wraps. The result is the true mathematical remainder, which differs from WrappingKey
    // only once that one overflows.
    std::uint64_t sum = 0, power = 1;
    for (unsigned char c : ascii) {
        sum = (sum + power * c) % 1000000009u;
        power = (power * 31u) % 1000000009u;
    }
    return sum;
}

} // namespace

TEST(CardsHash, KeysOfShortAndEmptyNames)
{
    EXPECT_EQ(HashUtil::StringToHash(std::string()), 0u);
    EXPECT_EQ(HashUtil::StringToHash(std::string("abc")), 98274u); // 97 + 98*31 + 99*961
}

TEST(CardsHash, LongNamesWrapAtSixtyFourBits)
{
    // The name must be long for the two variants to part. Up to twelve ASCII characters the plain
    // sum fits in 64 bits and both give the same key; with a printable thirteenth, 31^12 times its
    // code already passes 2^64.
    const std::string name = "Thinning Shears"; // 15 characters: 31^14 no longer fits in 64 bits
    const std::uint64_t key = HashUtil::StringToHash(name);
    EXPECT_EQ(key, WrappingKey(name));
    // The literal holds the format in place even if HashUtil and the helper above were changed
    // together.
    EXPECT_EQ(key, 504528018u); // as stored by existing saves
    EXPECT_NE(key, ReducedInsideLoopKey(name));
    EXPECT_EQ(ReducedInsideLoopKey(name), 990849727u);
}

TEST(CardsHash, NonAsciiNamesHashTheirUtf16CodeUnits)
{
    // U+00DC, U+2702, and U+1F600 as the surrogate pair D83D DE00.
    const std::string utf8 = "\xC3\x9C\xE2\x9C\x82\xF0\x9F\x98\x80";
    // Nine UTF-8 bytes become four units: C3 9C gives 00DC, E2 9C 82 gives 2702, and the last four
    // bytes give the surrogate pair.
    const std::u16string units = {0x00DC, 0x2702, 0xD83D, 0xDE00};
    EXPECT_EQ(HashUtil::ToUtf16(utf8), units);
    // The powers 1, 31, 961 and 29791 advance per UTF-16 unit, so the last symbol takes two
    // positions. Hashing bytes or whole code points would give other terms.
    const std::uint64_t expected = (0xDCull + 0x2702ull * 31 + 0xD83Dull * 961 + 0xDE00ull * 29791) % 1000000009u;
    EXPECT_EQ(HashUtil::StringToHash(utf8), expected);
    EXPECT_EQ(HashUtil::StringToHash(units), expected);
}

TEST(CardsOrder, ComparisonTable)
{
    struct Case {
        const char* what;
        std::vector<CardEffect> a;
        int costA;
        std::vector<CardEffect> b;
        int costB;
        // The exact difference is checked, not only its sign. Negative means that a comes first.
        int expected;
    };
    // Effects are compared pair by pair up to the end of the shorter list, and the first
    // difference decides. Kinds and costs count as a minus b, amounts as b minus a so that larger
    // ones come first: 6 against 4 gives 4 - 6 = -2. Cost matters only when every compared pair is
    // equal, so in the last case 2 - 7 = -5 wins although the costs alone would give 3.
    const Case cases[] = {
        {"common prefix equal, longer list ignored", {{EffectType::Attack, 5}}, 1,
         {{EffectType::Attack, 5}, {EffectType::Block, 3}}, 1, 0},
        {"larger amount first", {{EffectType::Attack, 6}}, 1, {{EffectType::Attack, 4}}, 1, -2},
        {"smaller amount after", {{EffectType::Attack, 4}}, 1, {{EffectType::Attack, 6}}, 1, 2},
        {"lower kind number first", {{EffectType::Attack, 4}}, 1, {{EffectType::Block, 9}}, 1, -1},
        {"recoil before attack", {{EffectType::Recoil, 1}}, 1, {{EffectType::Attack, 4}}, 1, -2},
        {"second effect decides", {{EffectType::Attack, 4}, {EffectType::Draw, 1}}, 0,
         {{EffectType::Attack, 4}, {EffectType::Heal, 2}}, 0, 11},
        {"equal effects: cheaper first", {{EffectType::Block, 3}}, 1, {{EffectType::Block, 3}}, 2, -1},
        {"no effects: cost alone", {}, 3, {}, 1, 2},
        {"amount beats cost", {{EffectType::Heal, 7}}, 3, {{EffectType::Heal, 2}}, 0, -5},
    };
    for (const Case& c : cases) {
        auto a = MakeCard("A", c.a, c.costA);
        auto b = MakeCard("B", c.b, c.costB);
        EXPECT_EQ(a->CompareTo(*b), c.expected) << c.what;
        // std::any remembers the exact type put into it, so b is turned into a CardPtr before it
        // is wrapped.
        EXPECT_EQ(a->CompareTo(std::any(CardPtr(b))), c.expected) << c.what;
    }
}

TEST(CardsOrder, MissingAndForeignObjects)
{
    auto card = MakeCard("Snip", {{EffectType::Attack, 5}});
    // A missing object sorts before any real one, whether it arrives as a null pointer or as an
    // empty std::any. A foreign object is an error instead.
    EXPECT_EQ(card->CompareTo(static_cast<const CardScriptable*>(nullptr)), 1);
    EXPECT_EQ(card->CompareTo(std::any()), 1);
    try {
        card->CompareTo(std::any(CardEffect(EffectType::Attack, 5)));
        ADD_FAILURE() << "comparing a card with an effect must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Object is not a Card");
    }

    const CardEffect effect(EffectType::Block, 3);
    EXPECT_EQ(effect.CompareTo(static_cast<const CardEffect*>(nullptr)), 1);
    EXPECT_EQ(effect.CompareTo(std::any()), 1);
    // The other amount minus the own one, 5 - 3 = 2, the same direction as within card lists.
    EXPECT_EQ(effect.CompareTo(std::any(CardEffect(EffectType::Block, 5))), 2);
    try {
        effect.CompareTo(std::any(CardPtr(card)));
        ADD_FAILURE() << "comparing an effect with a card must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Object is not a CardEffect");
    }
}

TEST(CardsIdentity, OnlyTheSameDefinitionIsEqual)
{
    auto snip = MakeCard("Snip", {{EffectType::Attack, 5}});
    auto twin = MakeCard("Snip", {{EffectType::Attack, 5}});
    // Clone must give a new identity: the copy can be changed without touching the definition, and
    // it must not be mistaken for it.
    std::shared_ptr<CardScriptable> copy = snip->Clone();

    EXPECT_TRUE(snip->Equals(snip.get()));
    EXPECT_TRUE(snip->Equals(std::any(CardPtr(snip))));
    EXPECT_FALSE(snip->Equals(twin.get())) << "equal contents and name are still two cards";
    EXPECT_FALSE(snip->Equals(copy.get())) << "a resolution copy is not the definition";
    EXPECT_FALSE(copy->Equals(snip.get()));
    EXPECT_FALSE(snip->Equals(static_cast<const CardScriptable*>(nullptr)));
    EXPECT_FALSE(snip->Equals(std::any(42)));
    EXPECT_FALSE(*snip == *copy);

    // The copy is a full, independent copy carrying the same key.
    copy->EffectList[0].Amount = 9;
    EXPECT_EQ(snip->EffectList[0].Amount, 5);
    EXPECT_EQ(copy->Name, "Snip");
    // Equal keys do not mean equal cards. The twin has the same name and so the same key, yet
    // Equals tells the two apart.
    EXPECT_EQ(copy->GetCustomHashcode(), snip->GetCustomHashcode());
    EXPECT_EQ(twin->GetCustomHashcode(), snip->GetCustomHashcode());

    // Assigning contents keeps the target's own identity.
    CardScriptable target;
    // The contents come over but the identity does not, so target equals itself and not the card
    // it was filled from.
    target = *snip;
    EXPECT_FALSE(target.Equals(snip.get()));
    EXPECT_TRUE(target.Equals(&target));
}

TEST(CardsIdentity, NullCheck)
{
    EXPECT_TRUE(CardScriptable::NullCheck(CardPtr()));
    // A card of type None counts as missing even though it has a name and an effect.
    EXPECT_TRUE(CardScriptable::NullCheck(MakeCard("Empty", {{EffectType::Attack, 5}}, 0, CardType::None)));
    EXPECT_FALSE(CardScriptable::NullCheck(MakeCard("Snip", {{EffectType::Attack, 5}})));
}

TEST(CardsEnemyIdentity, IdentityIsTheEnemyIdAsSignedBits)
{
    struct Case {
        std::uint32_t id;
        int hash;
    };
    // The unsigned id is reread as a signed 32-bit number: 4294967295 has all bits set and becomes
    // -1, and 2147483648 has only the top bit set and becomes INT_MIN.
    for (const Case c : {Case{7, 7}, Case{4294967295u, -1}, Case{2147483648u, INT_MIN}, Case{0, 0}}) {
        // The asset names differ on purpose, so only the shared EnemyID can make the two equal.
        EnemyScriptable a, b;
        a.EnemyID = b.EnemyID = c.id;
        a.AssetName = "a";
        b.AssetName = "b";
        EXPECT_EQ(a.GetHashCode(), c.hash) << c.id;
        EXPECT_TRUE(a.Equals(&b)) << "two definitions with one EnemyID are one enemy: " << c.id;
        EXPECT_TRUE(a.Equals(std::any(EnemyPtr(std::make_shared<EnemyScriptable>(b)))));
    }
    EnemyScriptable seven, eight;
    seven.EnemyID = 7;
    eight.EnemyID = 8;
    EXPECT_FALSE(seven.Equals(&eight));
    EXPECT_FALSE(seven.Equals(static_cast<const EnemyScriptable*>(nullptr)));
    EXPECT_FALSE(seven.Equals(std::any()));
    // A foreign object is simply unequal here, whereas CompareTo on a card throws for one.
    EXPECT_FALSE(seven.Equals(std::any(CardPtr(std::make_shared<CardScriptable>()))));
}
