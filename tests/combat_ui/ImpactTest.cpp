// How a blow feels in the real fight: the enemy's damage lands with its hair's lunge, and a hit
// flashes its target, pauses the action a few frames and floats its number from the target.
#include <string>
#include <vector>

#include "../combat/FightFixture.h"
#include "combat/characters/EnemyHair.h"
#include "../support/ReducedMotion.h"
#include "combat_ui/FloatingChangeLabel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "hand/CardFormatter.h"

namespace {

using namespace fight_test;
using Quorvane::FloatingChangeLabel;
using Quorvane::Combat::CharacterSystem::EnemyHair;

class ImpactTest : public FightTest {
protected:
    std::vector<std::string> FloatingFrom(const std::string& source)
    {
        std::vector<std::string> out;
        for (auto* l : FloatingChangeLabel::Live())
            if (l->Source == source) out.push_back(l->Text()->text);
        return out;
    }
};

TEST_F(ImpactTest, TheEnemysDamageLandsWhenItsLungeArrives)
{
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    Enemy* enemy = TheEnemy();
    enemy->SetActions({Card("Smack", CardType::Attack, {{EffectType::Attack, 5}})});
    EnemyHair* hair = enemy->GetEnemyHair();
    ASSERT_NE(hair, nullptr);
    const int full = ThePlayer()->CurrentHealth();
    int atTheBlow = -1;
    bool landed = false;
    // Told after the rig's own listener, so it sees the health the blow has left.
    hair->HairAnimator()->AddEventListener(EnemyHair::BlowLandsEvent, [&] {
        if (!landed) atTheBlow = ThePlayer()->CurrentHealth();
        landed = true;
    });
    EndTurn();
    ASSERT_TRUE(StepUntil([&] {
        if (!landed) EXPECT_EQ(ThePlayer()->CurrentHealth(), full) << "no damage before the hair gets there";
        return landed;
    }));
    EXPECT_EQ(atTheBlow, full - 5) << "the damage and the blow coincide";
    EXPECT_EQ(FloatingFrom("Player"), std::vector<std::string>{"-5"});
}

TEST_F(ImpactTest, AHitFlashesItsTargetPausesTheActionAndFloatsFromIt)
{
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    Seconds(3.f);
    auto* figure = engine::FindObjectByName("Enemy Figure", true)->GetComponent<engine::SpriteRenderer>();
    const engine::Color rest = figure->color;
    PlayWhenReady(Card("Chop", CardType::Attack, {{EffectType::Attack, 4}}));
    EXPECT_LT(figure->color.g, rest.g) << "the target flashes";
    EXPECT_EQ(figure->color.a, rest.a);
    EXPECT_EQ(FloatingFrom("Enemy"), std::vector<std::string>{"-4"});
    int stopped = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        if (engine::Time::TimeScale() == 0.f) ++stopped;
    }
    EXPECT_GE(stopped, 3) << "the action pauses a few frames";
    EXPECT_LE(stopped, 8);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(figure->color.r, rest.r);
    EXPECT_EQ(figure->color.g, rest.g) << "and the flash is over";

    // Guard and healing float from the one who gains them.
    ThePlayer()->IncreaseGuard(3);
    ThePlayer()->TakeDamage(6, EffectType::Recoil);
    ThePlayer()->Heal(2);
    EXPECT_EQ(ThePlayer()->CurrentHealth(), ThePlayer()->MaximumHealth() - 4);
    EXPECT_EQ(FloatingFrom("Player"), (std::vector<std::string>{"+3", "-6", "+2\xE2\x99\xA5"}))
        << "healing carries a heart, so it is not told from guard by its colour alone";
}

// The played card flies to the client and resolves when it lands; with reduced motion it fades where
// the finger let it go instead, and resolves at the same moment.
class PlayedCardTest : public ImpactTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayedCardTest, FliesToItsTargetBeforeItResolves)
{
    const bool reducedMotion = GetParam();
    EnterFight();
    if (reducedMotion) TurnOnReducedMotion();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    ASSERT_TRUE(StepUntil([this] { return !Hand()->IsAnimationActive(); }));
    ASSERT_FALSE(Hand()->CardViews().empty());
    Quorvane::Deck::Card::CardFormatter* view = Hand()->CardViews().front();
    // A card counts as used when it starts resolving.
    const int used = Run().SaveState().TotalCardsUsed;
    const int mana = ThePlayer()->CurrentMana;
    ASSERT_GE(mana, view->Info()->Cost);
    Hand()->PlayCard(view);
    EXPECT_EQ(ThePlayer()->CurrentMana, mana - view->Info()->Cost) << "paid at once";
    Frames(1);
    engine::GameObject* flying = engine::FindObjectByName("Flying Card");
    ASSERT_NE(flying, nullptr);
    const float startX = flying->transform().position().x;
    Seconds(0.2f);
    EXPECT_EQ(Run().SaveState().TotalCardsUsed, used) << "still on its way";
    if (reducedMotion) {
        EXPECT_EQ(flying->transform().position().x, startX) << "it stays where it was let go";
        auto* fade = flying->GetComponentInChildren<engine::CanvasGroup>();
        ASSERT_NE(fade, nullptr);
        EXPECT_LT(fade->alpha, 0.9f) << "and fades";
    } else {
        EXPECT_GT(flying->transform().position().x, startX) << "towards the client";
    }
    Seconds(0.15f);
    EXPECT_EQ(Run().SaveState().TotalCardsUsed, used + 1) << "it lands, then it resolves";
    EXPECT_EQ(engine::FindObjectByName("Flying Card"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Motion, PlayedCardTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reduced" : "Moving"; });

} // namespace
