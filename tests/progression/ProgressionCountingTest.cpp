// The run counts the cards the player plays, through the real resolution of a fight.
#include <gtest/gtest.h>

#include "../combat/CombatFixture.h"
#include "../engine/TempDir.h"
#include "engine/services/PrefsStore.h"
#include "progression/ProgressionSystem.h"

using namespace combat_test;
using Quorvane::Progression::ProgressionSystem;

namespace {

// Runs real card plays against a ProgressionSystem backed by a preference store in a temporary
// directory, so the total can be checked both in SaveState and in the stored JSON. SetUp opens the
// store before it creates the system. The test plays through targeting and drains each resolution
// with ResolveAll before it reads a final total.
class RunCounting : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        engine::PrefsStore::Open(_dir.Path());
        progression = engine::GameObject::Create("Progression")->AddComponent<ProgressionSystem>();
    }
    void TearDown() override
    {
        CombatTest::TearDown();
        engine::PrefsStore::Close();
    }
    void ResolveAll()
    {
        // Gives up after 600 frames, so a resolution that never ends fails the assertion below
        // instead of hanging.
        for (int i = 0; i < 600 && targeting->ResolvingCount() > 0; ++i) Frames(1);
        // A fatal failure here leaves only ResolveAll; the calling test carries on.
        ASSERT_EQ(targeting->ResolvingCount(), 0);
    }
    TempDir _dir;
    ProgressionSystem* progression = nullptr;
};

} // namespace

TEST_F(RunCounting, EachCardThePlayerPlaysCountsOnceAndIsStoredAtOnce)
{
    const CardPtr twoEffects = MakeCard(CardType::Attack, {{EffectType::Attack, 1}, {EffectType::Block, 1}}, 0);
    targeting->PlayCard(twoEffects);
    EXPECT_EQ(progression->SaveState().TotalCardsUsed, 1) << "counted as the card starts to resolve";
    ResolveAll();
    EXPECT_EQ(progression->SaveState().TotalCardsUsed, 1) << "once per card, not per effect";
    targeting->PlayCard(twoEffects);
    ResolveAll();
    EXPECT_EQ(progression->SaveState().TotalCardsUsed, 2);
    // The test never saves by itself, so the 2 read back must have been stored by the plays.
    const auto stored = progression->SaveState().FromJSON_QV(engine::PrefsStore::GetString("Progression"));
    EXPECT_EQ(stored.TotalCardsUsed, 2);

    // Neither the enemy's actions nor a placeholder card count.
    targeting->PlayEnemyActions(enemy.self, MakeCard(CardType::Attack, {{EffectType::Attack, 1}}));
    ResolveAll();
    targeting->PlayCard(MakeCard(CardType::None, {{EffectType::Attack, 1}}));
    ResolveAll();
    EXPECT_EQ(progression->SaveState().TotalCardsUsed, 2);
}
