// Card descriptions and the keyword glossary, word for word.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cards/CardEffect.h"
#include "cards/Glossary.h"
#include "cards/Reward.h"

using namespace Quorvane::Deck::Card;
using Quorvane::Combat::UI::GlossaryText;

TEST(CardsTexts, FormattedDescriptions)
{
    // The summon and the score together choose what is added to the printed amount.
    struct Case {
        CardEffect effect;
        EffectType summon;
        int score;
        const char* expected;
    };
    // A summon favours some kinds and hinders others. In these rows a favoured amount gains 1, 2
    // or 0 at scores 1, 2 and 3, so Attack 6 under Summon_Attack shows 8 at score 2 and 6 at score
    // 3. A hindered one loses 2, 1, 1 or 0 at scores 0 to 3, and nothing stops it at zero: Heal 1
    // at score 0 shows -1. The colour follows the relation and not the number, so an adjustment of
    // 0 is still coloured. Kinds the summon leaves alone stay black.
    const Case cases[] = {
        {{EffectType::Attack, 6}, EffectType::None, 3, "Deal <color=black>6</color> damage"},
        {{EffectType::Attack, 6}, EffectType::Summon_Attack, 2, "Deal <b><color=#6B02F5ff>8</b></color> damage"},
        {{EffectType::Attack, 6}, EffectType::Summon_Status, 0, "Deal <b><color=#D4024Bff>4</b></color> damage"},
        {{EffectType::Attack, 6}, EffectType::Summon_Defense, 0, "Deal <color=black>6</color> damage"},
        {{EffectType::Block, 3}, EffectType::Summon_Defense, 1, "Gain <b><color=#6B02F5ff>4</b></color> <b>block</b>"},
        {{EffectType::Burn, 2}, EffectType::Summon_Defense, 1, "Apply <b><color=#D4024Bff>1</b></color> <b>burn</b>"},
        {{EffectType::DelayedHeal, 4}, EffectType::Summon_Defense, 2,
         "Restore <b><color=#6B02F5ff>6</b></color> health next turn"},
        {{EffectType::DelayedHeal, 4}, EffectType::Summon_Attack, 2,
         "Restore <b><color=#D4024Bff>3</b></color> health next turn"},
        {{EffectType::Heal, 1}, EffectType::Summon_Attack, 0, "Restore <b><color=#D4024Bff>-1</b></color> health"},
        {{EffectType::Vulnerable, 2}, EffectType::Summon_Status, 2,
         "Apply <b><color=#6B02F5ff>4</b></color> <b>frail</b>"},
        {{EffectType::Attack, 6}, EffectType::Summon_Attack, 3, "Deal <b><color=#6B02F5ff>6</b></color> damage"},
        {{EffectType::Rinse, 2}, EffectType::Summon_Attack, 3, "<b>Rinse</b> <b><color=#D4024Bff>2</b></color> from each status"},
        {{EffectType::Attack, 6}, EffectType::Summon_None, 1, "Deal <color=black>6</color> damage"},
        {{EffectType::Draw, 2}, EffectType::Summon_Status, 0, "Draw <color=black>2</color> card(s)"},
        {{EffectType::Summon_Defense, 0}, EffectType::Summon_Attack, 0, "Summon the Lush demon"},
        {{EffectType::Summon_None, 0}, EffectType::None, 3, "Return any summon"},
        {{EffectType::None, 0}, EffectType::None, 3, ""},
        {{EffectType::Recoil, 2}, EffectType::None, 3, "Deal <color=black>2</color> recoil damage"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.effect.FormattedDesc(c.summon, c.score), c.expected)
            << "kind " << static_cast<int>(c.effect.Type) << " under " << static_cast<int>(c.summon) << " score "
            << c.score;
}

TEST(CardsTexts, OutOfTableValues)
{
    const CardEffect attack(EffectType::Attack, 6);
    // Valid scores run from 0 to 3, so 4 and -1 are the nearest values outside. Both calls use a
    // summon that affects attacks, which makes the score matter.
    EXPECT_THROW(attack.FormattedDesc(EffectType::Summon_Attack, 4), std::out_of_range);
    EXPECT_THROW(attack.FormattedDesc(EffectType::Summon_Status, -1), std::out_of_range);
    try {
        // The cast makes a value that no enumerator has. The error must name both the argument and
        // the number, so that a bad value can be traced.
        CardEffect::DescriptionFromType(static_cast<EffectType>(17));
        ADD_FAILURE() << "17 is not an effect kind";
    } catch (const std::out_of_range& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("type"), std::string::npos) << what;
        EXPECT_NE(what.find("17"), std::string::npos) << what;
    }
    // Reward::None is a real enumerator but has no text, so it is refused just like a number
    // outside the enum.
    EXPECT_THROW(RewardText(Reward::None), std::out_of_range);
    EXPECT_THROW(RewardText(static_cast<Reward>(4)), std::out_of_range);
}

TEST(CardsTexts, RewardsAndGlossary)
{
    EXPECT_EQ(RewardText(Reward::Health), "Increase maximum health by 5");
    EXPECT_EQ(RewardText(Reward::Mana), "Increase maximum mana by 1");
    EXPECT_EQ(RewardText(Reward::RemoveCard), "Remove 1 card");

    EXPECT_EQ(GlossaryText(EffectType::Weak), "<b>Weak:</b> Deal 20% less damage");
    // Players read Vulnerable as "Frail", the same word that the card description uses.
    EXPECT_EQ(GlossaryText(EffectType::Vulnerable), "<b>Frail:</b> Take 20% more damage from attacks");
    EXPECT_EQ(GlossaryText(EffectType::Summon_None), "Lose all benefits and drawbacks of your current summon");
    // Kinds without an entry give the placeholder that the pop-up refuses.
    for (EffectType t : {EffectType::Heal, EffectType::None, EffectType::Recoil, EffectType::DelayedHeal,
                         EffectType::Attack, EffectType::Draw, static_cast<EffectType>(17)})
        EXPECT_EQ(GlossaryText(t).rfind("DEV", 0), 0u) << static_cast<int>(t);
    // Walks the enum by number from Block to Summon_None, so a kind added between them fails here
    // until it has an entry. Heal is the one exception in that range. rfind with position 0 tests
    // only the beginning of the text, giving 0 when it starts with DEV and npos otherwise.
    for (int t = static_cast<int>(EffectType::Block); t <= static_cast<int>(EffectType::Summon_None); ++t) {
        if (t == static_cast<int>(EffectType::Heal)) continue;
        EXPECT_NE(GlossaryText(static_cast<EffectType>(t)).rfind("DEV", 0), 0u) << t;
    }
}
