// Card and action resolution through the real fight: the private copy, the summon and status
// adjustments, effect-by-effect resolution with its waits, and where every effect lands.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "engine/core/Log.h"

using namespace combat_test;

namespace {

template <class Fight> class Resolving : public Fight {
  protected:
    // Steps frames until `pred` holds; the real seconds that took, or -1 after `maxSeconds`.
    template <class F> double SecondsUntil(F&& pred, double maxSeconds = 10.0)
    {
        const double start = engine::Time::RealTimeD();
        while (!pred()) {
            if (engine::Time::RealTimeD() - start > maxSeconds) return -1.0;
            this->Frames(1);
        }
        return engine::Time::RealTimeD() - start;
    }
    void ResolveAll()
    {
        ASSERT_GE(SecondsUntil([&] { return this->targeting->ResolvingCount() == 0; }), 0.0);
    }
};
// Where the fight's show is watched too (its particles hold the resolution).
class CombatResolution : public Resolving<CombatTest> {};
// The rules alone: nothing plays, so nothing holds the resolution but its pause.
class ResolutionRules : public Resolving<CombatRulesTest> {};

// Each effect is followed by a wait until neither side's effects are playing, then 0.5 s of real
// time; only then does the next effect resolve.
TEST_F(CombatResolution, EffectsResolveOneByOneAfterAnimationsAndThePause)
{
    SetAllEffectDurations(0.2f); // every particle holds its combatant 0.2 + 0.5 s
    const CardPtr card = MakeCard(
        CardType::Attack, {{EffectType::Attack, 3}, {EffectType::Block, 2}, {EffectType::Heal, 1}}, 1);
    player.self->TakeDamage(5, EffectType::Recoil);

    targeting->PlayCard(card);
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 3) << "the first effect resolves at once";
    EXPECT_EQ(player.self->CurrentMana, 2);
    EXPECT_EQ(player.self->GetStatus(EffectType::Block), nullptr);

    // The enemy's hit particle (0.7 s), then the pause (0.5 s).
    const double toBlock = SecondsUntil([&] { return player.self->GetStatus(EffectType::Block) != nullptr; });
    EXPECT_NEAR(toBlock, 1.2, 3 * Step);
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth - 5) << "the heal waits its turn";
    // The block's own particle on the player (0.7 s), then the pause.
    const double toHeal = SecondsUntil([&] { return player.self->CurrentHealth() == PlayerHealth - 4; });
    EXPECT_NEAR(toHeal, 1.2, 3 * Step);
    // After the last effect the routine still waits out its animations and pause before it ends.
    EXPECT_EQ(targeting->ResolvingCount(), 1);
    ResolveAll();
    EXPECT_FALSE(player.self->IsActing());
}

TEST_F(ResolutionRules, ThePauseIsRealTimeEvenWhileTheGameIsPaused)
{
    const CardPtr card = MakeCard(CardType::Defense, {{EffectType::None, 0}, {EffectType::Block, 2}});
    engine::Time::SetTimeScale(0.f);
    targeting->PlayCard(card);
    const double toBlock = SecondsUntil([&] { return player.self->GetStatus(EffectType::Block) != nullptr; });
    EXPECT_GE(toBlock, 0.5);
    EXPECT_LE(toBlock, 0.5 + 2 * Step);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(ResolutionRules, AKillOnTheFirstEffectStillResolvesTheRest)
{
    enemy.self->SetMaximumHealth(3);
    const CardPtr card =
        MakeCard(CardType::Attack, {{EffectType::Attack, 5}, {EffectType::Block, 2}, {EffectType::Burn, 1}});
    targeting->PlayCard(card);
    EXPECT_TRUE(enemy.self->IsDead());
    ResolveAll();
    EXPECT_EQ(StatusAmount(*player.self, EffectType::Block), 2);
    EXPECT_EQ(StatusAmount(*enemy.self, EffectType::Burn), 1);
}

// Each play works on its own copy: the first play's spikes recoil belongs to it alone, and the
// spikes it used up are gone for the second.
TEST_F(ResolutionRules, TwoPlaysOfOneCardGetIndependentCopies)
{
    enemy.self->ApplyStatus(EffectType::Spikes, 1);
    const CardPtr card = MakeCard(CardType::Attack, {{EffectType::Attack, 2}});
    targeting->PlayCard(card);
    EXPECT_EQ(enemy.self->GetStatus(EffectType::Spikes), nullptr);
    targeting->PlayCard(card);
    EXPECT_EQ(targeting->ResolvingCount(), 2);
    ResolveAll();
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 4);
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth - 1) << "one recoil, from the first play only";
    ASSERT_EQ(card->EffectList.size(), 1u);
    EXPECT_EQ(card->EffectList[0], CardEffect(EffectType::Attack, 2)) << "the definition is never changed";
}

TEST_F(CombatResolution, SpikesRecoilComesLastAndIgnoresGuard)
{
    SetAllEffectDurations(0.2f);
    enemy.self->ApplyStatus(EffectType::Spikes, 2);
    player.self->ApplyStatus(EffectType::Block, 5);
    player.self->TickEndStep(); // guard 5 from the block
    const int guard = player.self->CurrentDefense();
    // Let the effects of that set-up play out, so only the attack's own shows are waited for.
    ASSERT_GE(SecondsUntil([&] {
                  return player.fx->QueuedCount() == 0 && !player.self->IsAnimating() &&
                         !enemy.self->IsAnimating();
              }),
              0.0);
    ClearPresentationRecords();

    targeting->PlayCard(MakeCard(CardType::Attack, {{EffectType::Attack, 6}}));
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 6);
    EXPECT_EQ(StatusAmount(*enemy.self, EffectType::Spikes), 1);
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth);

    const double toRecoil = SecondsUntil([&] { return player.self->CurrentHealth() < PlayerHealth; });
    EXPECT_NEAR(toRecoil, 1.2, 3 * Step) << "after the attack's animations and the pause";
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth - 2);
    EXPECT_EQ(player.self->CurrentDefense(), guard);
    const auto sounds = NewSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEffects::SpikesRecoil), 1)
        << "the target shows it";
    const auto fx = NewEnemyEffects();
    EXPECT_EQ(std::count(fx.begin(), fx.end(), ParticleType::SpikesRecoil), 1);
}

TEST_F(ResolutionRules, WeakAttackerOnAFrailTargetLandsTheTablesValue)
{
    player.self->ApplyStatus(EffectType::Weak, 1);
    enemy.self->ApplyStatus(EffectType::Vulnerable, 1);
    targeting->PlayCard(MakeCard(CardType::Attack, {{EffectType::Attack, 10}}));
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 9);
    // The attacker's weak comes first: 12 -> 9 -> 10 (frail first would give 14 -> 11).
    targeting->PlayCard(MakeCard(CardType::Attack, {{EffectType::Attack, 12}}));
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 9 - 10);
}

// The summon adjusts before the statuses: with the attack demon at score 2, +2 to attacks and -1 to
// heals.
TEST_F(ResolutionRules, SummonAdjustsEachEffectBeforeStatuses)
{
    player.self->SetMinigameScore(2);
    player.self->ChangeSummon(EffectType::Summon_Attack, nullptr);
    player.self->TakeDamage(5, EffectType::Recoil);
    enemy.self->ApplyStatus(EffectType::Vulnerable, 1);
    targeting->PlayCard(MakeCard(CardType::Attack, {{EffectType::Attack, 4}, {EffectType::Heal, 3}}));
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 7) << "(4 + 2) x 1.2, rounded down";
    ResolveAll();
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth - 5 + 2);
}

// Attacks and the four hostile statuses land on the target; guard, spikes, delayed heal, heal and
// rinse on the actor.
TEST_F(CombatResolution, EachEffectLandsOnItsRecipient)
{
    struct Row {
        EffectType type;
        bool onActor;
    };
    const Row rows[] = {{EffectType::Burn, false},      {EffectType::Paralysis, false},
                        {EffectType::Weak, false},      {EffectType::Vulnerable, false},
                        {EffectType::Block, true},      {EffectType::Spikes, true},
                        {EffectType::DelayedHeal, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        engine::Log::ResetCounts();
        ClearPresentationRecords();
        targeting->PlayCard(MakeCard(CardType::Status, {{r.type, 2}}));
        const Character& receiver = r.onActor ? static_cast<const Character&>(*player.self) : *enemy.self;
        const Character& other = r.onActor ? static_cast<const Character&>(*enemy.self) : *player.self;
        EXPECT_EQ(StatusAmount(receiver, r.type), 2);
        EXPECT_EQ(other.GetStatus(r.type), nullptr);
        EXPECT_EQ(engine::Log::Contains("Oh noooo"), r.type == EffectType::Spikes);
        // The player's own show: a delayed heal has none; a block fires Guard; spikes nothing.
        const auto triggers = NewPlayerTriggers();
        const bool statusShow = !r.onActor;
        EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "Status"), statusShow ? 1 : 0);
        ResolveAll();
        player.self->Rinse(10);
        enemy.self->Rinse(10);
    }

    player.self->TakeDamage(6, EffectType::Recoil);
    player.self->ApplyStatus(EffectType::Burn, 3);
    targeting->PlayCard(MakeCard(CardType::Defense, {{EffectType::Heal, 4}, {EffectType::Rinse, 1}}));
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth - 2) << "a heal is the actor's";
    ResolveAll();
    EXPECT_EQ(StatusAmount(*player.self, EffectType::Burn), 2) << "and so is a rinse";
}

TEST_F(ResolutionRules, DrawEffectsDrawThroughTheHandUpToSeven)
{
    auto* listObject = engine::GameObject::Create("Deck");
    auto* list = listObject->AddComponent<Quorvane::Deck::CardList>();
    for (int i = 0; i < 12; ++i)
        list->AddCard(MakeCard(CardType::Attack, {{EffectType::Attack, i + 1}}, 1, "c" + std::to_string(i)));
    hand->NewGame(*list);
    hand->AddCards(4);
    ASSERT_EQ(hand->CardCount(), 4);

    const CardPtr draw = MakeCard(CardType::Status, {{EffectType::Draw, 2}, {EffectType::Draw, 2}});
    targeting->PlayCard(draw);
    EXPECT_EQ(hand->CardCount(), 6) << "the whole draw in one step";
    ResolveAll();
    EXPECT_EQ(hand->CardCount(), 7) << "the hand holds at most seven";
    EXPECT_EQ(hand->PlayerDeck()->GetAvailableCards().size(), 5u);
    // Sorted by the card order: larger attacks first.
    for (int i = 1; i < hand->CardCount(); ++i)
        EXPECT_GE(hand->Cards()[i - 1]->EffectList[0].Amount, hand->Cards()[i]->EffectList[0].Amount);
}

TEST_F(CombatResolution, SummonEffectsReachThePlayersAnimatorOnly)
{
    targeting->PlayCard(MakeCard(CardType::Pose, {{EffectType::Summon_Status, 0}}));
    EXPECT_EQ(player.animator->SummonPose(), EffectType::Summon_Status);
    player.self->PlayAnimation(AnimationTriggers::Status);
    EXPECT_EQ(player.Triggers().back(), "SummonStatus");

    enemy.self->IsActing(true);
    targeting->PlayEnemyActions(enemy.self, MakeCard(CardType::Pose, {{EffectType::Summon_Attack, 0}}));
    EXPECT_EQ(player.animator->SummonPose(), EffectType::Summon_Status) << "an enemy's summon does nothing";
    ResolveAll();
    EXPECT_FALSE(enemy.self->IsActing());
}

// The enemy acts through the same resolution against the player and is acting until it is done.
TEST_F(CombatResolution, AnEnemyActionResolvesAgainstThePlayer)
{
    player.self->IncreaseGuard(1);
    enemy.self->IsActing(true);
    ClearPresentationRecords();
    targeting->PlayEnemyActions(enemy.self,
                                MakeCard(CardType::Attack, {{EffectType::Attack, 4}, {EffectType::Burn, 2}}));
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth - 3);
    EXPECT_EQ(player.self->CurrentDefense(), 0);
    EXPECT_EQ(NewEnemyTriggers(), std::vector<std::string>{"Attack"});
    EXPECT_TRUE(enemy.self->IsActing());
    ResolveAll();
    EXPECT_EQ(StatusAmount(*player.self, EffectType::Burn), 2);
    EXPECT_FALSE(player.self->GetStatus(EffectType::Burn)->IsOnEnemy);
    EXPECT_EQ(NewEnemyTriggers(), (std::vector<std::string>{"Attack", "Attack"}))
        << "the enemy's status show";
    EXPECT_FALSE(enemy.self->IsActing());
    EXPECT_EQ(player.self->CurrentMana, Player::DefaultMaxMana) << "the enemy pays nothing";
}

TEST_F(ResolutionRules, APlaceholderActionResolvesToNothingAndEndsTheAction)
{
    enemy.self->IsActing(true);
    targeting->PlayEnemyActions(enemy.self, MakeCard(CardType::None, {{EffectType::Attack, 5}}));
    EXPECT_FALSE(enemy.self->IsActing());
    EXPECT_EQ(targeting->ResolvingCount(), 0);
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth);

    enemy.self->IsActing(true);
    targeting->PlayEnemyActions(enemy.self, nullptr);
    EXPECT_FALSE(enemy.self->IsActing());
}

TEST_F(CombatResolution, ACardThePlayerCannotPayForIsNotPlayed)
{
    const CardPtr dear = MakeCard(CardType::Attack, {{EffectType::Attack, 9}}, 4);
    targeting->PlayCard(dear);
    EXPECT_EQ(targeting->ResolvingCount(), 0);
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth);
    EXPECT_EQ(player.self->CurrentMana, 3);

    const float glowAlpha = manaGlow->color.a;
    EXPECT_EQ(glowAlpha, 0.f) << "the glow rests hidden";
    targeting->PlayCardWithInsufficientMana(dear);
    EXPECT_FLOAT_EQ(manaGlow->color.a, 0.8f);
    Seconds(0.5f);
    EXPECT_GT(manaGlow->color.a, 0.f);
    EXPECT_LT(manaGlow->color.a, 0.8f);
    Seconds(0.6f);
    EXPECT_EQ(manaGlow->color.a, 0.f);
    EXPECT_EQ(targeting->ResolvingCount(), 0);
    EXPECT_EQ(player.self->CurrentMana, 3);

    // Exactly enough mana plays; the gauge shows what is left.
    targeting->PlayCard(MakeCard(CardType::Attack, {{EffectType::Attack, 1}}, 3));
    EXPECT_EQ(player.self->CurrentMana, 0);
    EXPECT_EQ(mana->ShownMana(), 0);
    EXPECT_EQ(mana->ShownMaxMana(), 3);
}

} // namespace
