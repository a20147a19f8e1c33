// Every card the player can hold, played once each against a client of the shipped catalogue in a
// real fight: each one is paid for and resolves to the end without an error. Rewards are applied in
// the draft, never played, so they stay out.
#include "FightFixture.h"
#include "cards/Catalogue.h"
#include "engine/core/Log.h"

using namespace fight_test;

TEST_F(FightTest, EveryCardOfTheCatalogueResolvesAgainstARealClient)
{
    const auto catalogue = Quorvane::Catalogue::Load(QUORVANE_ASSETS);
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    Enemy* enemy = TheEnemy();
    ASSERT_NE(enemy->Scriptable(), nullptr);
    // Enough health that no card decides the fight before the last one is played.
    enemy->SetMaximumHealth(5000);

    int played = 0;
    for (const CardPtr& card : catalogue->Cards()) {
        if (card->Type == CardType::SpecialReward) continue;
        SCOPED_TRACE(card->Name);
        ASSERT_TRUE(StepUntil([this] { return Targeting()->ResolvingCount() == 0 && !Hand()->IsAnimationActive(); }, 30.f))
            << "the card before it never finished resolving";
        ThePlayer()->CurrentMana = 10;
        ThePlayer()->Heal(100);
        Targeting()->PlayCard(card);
        EXPECT_EQ(ThePlayer()->CurrentMana, 10 - card->Cost) << "not played";
        EXPECT_TRUE(StepUntil([this] { return Targeting()->ResolvingCount() == 0; }, 30.f)) << "never resolved";
        EXPECT_EQ(engine::Log::ErrorCount(), 0);
        ++played;
    }
    EXPECT_GE(played, 40);
    EXPECT_GT(enemy->CurrentHealth(), 0);
}
