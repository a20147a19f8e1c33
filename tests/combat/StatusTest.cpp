// Statuses on real combatants: when each kind ticks on either side, what a tick does, the card
// passes of spikes, weak and frail, and rinsing.
#include <gtest/gtest.h>

#include <typeinfo>

#include "CombatFixture.h"
#include "combat/status/S_Block.h"
#include "combat/status/S_Burn.h"
#include "combat/status/S_DelayedHeal.h"
#include "combat/status/S_Paralysis.h"
#include "combat/status/S_Spikes.h"
#include "combat/status/S_Vulnerable.h"
#include "combat/status/S_Weak.h"
#include "engine/core/Log.h"

using namespace combat_test;
namespace St = Quorvane::Combat::Status;

namespace {

TEST(CombatStatusBuilder, EveryKindGetsItsClassAndTraits)
{
    struct Row {
        EffectType type;
        // A reference, because std::type_info cannot be copied. The objects that typeid refers to
        // last for the whole program, so the rows can hold on to them.
        const std::type_info& cls;
        bool ticksAtStartOfOwnTurn;
        bool rinsable;
    };
    const Row rows[] = {
        {EffectType::DelayedHeal, typeid(Quorvane::S_DelayedHeal), true, false},
        {EffectType::Burn, typeid(St::S_Burn), true, true},
        {EffectType::Paralysis, typeid(St::S_Paralysis), true, true},
        {EffectType::Spikes, typeid(St::S_Spikes), true, false},
        {EffectType::Weak, typeid(St::S_Weak), false, true},
        {EffectType::Vulnerable, typeid(St::S_Vulnerable), false, true},
        {EffectType::Block, typeid(St::S_Block), false, false},
        // Kinds the builder does not list behave as Block.
        {EffectType::None, typeid(St::S_Block), false, false},
        {EffectType::Attack, typeid(St::S_Block), false, false},
        {EffectType::Draw, typeid(St::S_Block), false, false},
        {static_cast<EffectType>(99), typeid(St::S_Block), false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.type));
        auto s = St::AStatus::StatusBuilder(r.type);
        // Must hold before the typeid below, which needs a real object to look at. Applied to a
        // dereferenced polymorphic object, typeid gives the class actually built and not AStatus.
        ASSERT_TRUE(s);
        EXPECT_EQ(typeid(*s), r.cls);
        EXPECT_EQ(s->Amount(), 0);
        EXPECT_FALSE(s->IsOnEnemy);
        EXPECT_EQ(s->TicksInUpkeep(), r.ticksAtStartOfOwnTurn) << "on the player";
        // The same object is switched to the other side, and its answer must turn round. A burn
        // ticks in upkeep on the player and not on the enemy; weak does the reverse.
        s->IsOnEnemy = true;
        EXPECT_EQ(s->TicksInUpkeep(), !r.ticksAtStartOfOwnTurn) << "on the enemy";
        EXPECT_EQ(s->IsRinsable(), r.rinsable);
    }
}

class CombatStatus : public CombatTest {};
class StatusRules : public CombatRulesTest {};

// Each kind ticks at the start of its bearer's own turn or at the end of it. For the player that is
// Upkeep or EndStep; the enemy's turn follows the player's EndStep, so on the enemy the same kinds
// tick the other way round.
TEST_F(StatusRules, EachKindTicksInItsPhaseOnEitherSide)
{
    struct Row {
        EffectType type;
        bool startOfOwnTurn;
    };
    const Row rows[] = {{EffectType::DelayedHeal, true}, {EffectType::Burn, true},
                        {EffectType::Paralysis, true},   {EffectType::Spikes, true},
                        {EffectType::Weak, false},       {EffectType::Vulnerable, false},
                        {EffectType::Block, false}};
    for (const Row& r : rows) {
        // Both combatants are viewed as Character, so one loop body covers seven kinds on two
        // bearers.
        for (Character* bearer :
             {static_cast<Character*>(player.self), static_cast<Character*>(enemy.self)}) {
            const bool onPlayer = bearer == player.self;
            SCOPED_TRACE(std::string(onPlayer ? "player " : "enemy ") +
                         std::to_string(static_cast<int>(r.type)));
            bearer->ApplyStatus(r.type, 3);
            // Equal flags mean upkeep. Burn on the player is true and true, so upkeep; burn on the
            // enemy is true and false, so end step; weak on the enemy is false and false, so
            // upkeep again.
            const bool expectUpkeep = r.startOfOwnTurn == onPlayer;
            // Runs one tick of the chosen phase and tells whether the amount has moved away from
            // the 3 that was applied.
            auto ticked = [&](bool upkeep) {
                if (upkeep)
                    bearer->TickUpkeep();
                else
                    bearer->TickEndStep();
                return StatusAmount(*bearer, r.type) != 3; // a delayed heal goes at its tick
            };
            // The wrong phase has to be tried first, while the amount is still 3. After the right
            // tick it would differ from 3 in any case, and the lambda could no longer tell whether
            // the other phase had touched it.
            EXPECT_EQ(ticked(!expectUpkeep), false) << "the other phase leaves it alone";
            EXPECT_EQ(ticked(expectUpkeep), true);
            // Clean up for the next row: rinse cannot remove every kind, so tick it out.
            for (int i = 0; i < 3; ++i)
                expectUpkeep ? bearer->TickUpkeep() : bearer->TickEndStep();
            // The tick above took the amount from 3 to 2, so the three ticks of the clean-up are
            // one more than needed.
            EXPECT_EQ(bearer->GetStatus(r.type), nullptr);
            // The ticks leave traces: burn costs health, block gives guard and paralysis may have
            // set its flag. All three are put back so that one row does not colour the next.
            bearer->SetMaximumHealth(onPlayer ? PlayerHealth : EnemyHealth);
            bearer->ResetGuard();
            bearer->isParalyzed(false);
        }
    }
}

TEST_F(CombatStatus, BurnHitsThreeTwoOneThroughGuardAndIsGone)
{
    player.self->IncreaseGuard(10);
    enemy.self->IncreaseGuard(10);
    player.self->ApplyStatus(EffectType::Burn, 3);
    enemy.self->ApplyStatus(EffectType::Burn, 3);
    // The amount is both the damage and the number of ticks left, so 3 costs 3 + 2 + 1 = 6 in all.
    // The fourth round, with a loss of 0, shows that a spent burn does nothing more.
    const int expectedLoss[] = {3, 2, 1, 0};
    int playerHealth = PlayerHealth, enemyHealth = EnemyHealth;
    for (int loss : expectedLoss) {
        // The player's burn at upkeep; the enemy's at end step.
        player.self->TickUpkeep();
        enemy.self->TickUpkeep();
        // Checked between the two phases of the round, because after the end step both sides have
        // lost the same and the order would no longer be visible.
        EXPECT_EQ(enemy.self->CurrentHealth(), enemyHealth) << "the enemy's burn waits for the end step";
        player.self->TickEndStep();
        enemy.self->TickEndStep();
        playerHealth -= loss;
        enemyHealth -= loss;
        EXPECT_EQ(player.self->CurrentHealth(), playerHealth);
        EXPECT_EQ(enemy.self->CurrentHealth(), enemyHealth);
    }
    EXPECT_EQ(player.self->GetStatus(EffectType::Burn), nullptr);
    EXPECT_EQ(enemy.self->GetStatus(EffectType::Burn), nullptr);
    EXPECT_EQ(player.self->CurrentDefense(), 10) << "burn ignores guard";
    // The display must drop to 0 along with the status, not keep the last amount it was given.
    EXPECT_EQ(player.status->ShownStatus(EffectType::Burn), 0);
}

TEST_F(CombatStatus, BlockGivesItsAmountAsGuardAndWeakensEachCycle)
{
    player.self->ApplyStatus(EffectType::Block, 5);
    // The guard is given from the amount before the tick lowers it. The first pass gives 5 and
    // shows 4 left, the last gives 1 and shows 0, after which the status is removed.
    for (int expected : {5, 4, 3, 2, 1}) {
        // Clearing the guard first means each pass measures only what its own tick gave.
        player.self->ResetGuard(); // the player's guard is cleared at its upkeep
        player.self->TickEndStep();
        EXPECT_EQ(player.self->CurrentDefense(), expected);
        EXPECT_EQ(player.guard->ShownDefense(), expected);
        EXPECT_EQ(player.status->ShownStatus(EffectType::Block), expected - 1);
    }
    EXPECT_EQ(player.self->GetStatus(EffectType::Block), nullptr);
}

TEST_F(StatusRules, DelayedHealLandsWholeAtItsTickAndGoes)
{
    // Makes room for the heal: the player goes from 20 to 10, so the full 6 can land and give 16
    // without meeting the maximum.
    player.self->TakeDamage(10, EffectType::Recoil);
    player.self->ApplyStatus(EffectType::DelayedHeal, 6);
    // The end step is not this kind's phase on the player, so the health must still be 10
    // afterwards.
    player.self->TickEndStep();
    EXPECT_EQ(player.self->CurrentHealth(), 10);
    player.self->TickUpkeep();
    EXPECT_EQ(player.self->CurrentHealth(), 16);
    EXPECT_EQ(player.self->GetStatus(EffectType::DelayedHeal), nullptr);
}

// One uniform draw per tick, at the enemy's end steps, paralysing at 0.25 or less; the amount only
// counts the ticks.
TEST_F(CombatStatus, ParalysisDrawsOncePerTickAndParalysesAtAQuarter)
{
    // Seeding again with the same number repeats the same first draw, so a seed found here fixes
    // in advance what a later tick will draw.
    auto firstDrawFor = [](std::uint64_t seed) {
        engine::Random::Seed(seed);
        return engine::Random::Value();
    };
    // Zero marks a seed not yet found, which is why the search starts at 1. It goes on until it
    // has one first draw on each side of the 0.25 limit.
    std::uint64_t lowSeed = 0, highSeed = 0;
    for (std::uint64_t seed = 1; !lowSeed || !highSeed; ++seed) {
        const float v = firstDrawFor(seed);
        if (v <= 0.25f && !lowSeed) lowSeed = seed;
        if (v > 0.25f && !highSeed) highSeed = seed;
    }
    for (bool paralyses : {true, false}) {
        SCOPED_TRACE(paralyses);
        // The pass before may have left the enemy paralysed, by its first tick or by its second.
        enemy.self->isParalyzed(false);
        enemy.self->ApplyStatus(EffectType::Paralysis, 2);
        const auto before = engine::Random::DrawCount();
        enemy.self->TickUpkeep();
        EXPECT_EQ(engine::Random::DrawCount(), before) << "no draw outside its phase";
        // Seeded right before the tick under test, so that tick takes the first draw. The draw
        // counter is expected to run on across seeding, as the comparison with the earlier count
        // shows.
        engine::Random::Seed(paralyses ? lowSeed : highSeed);
        // Log and presentation records are emptied here, so the message, sound and effect looked
        // for below can only come from this one tick.
        engine::Log::ResetCounts();
        ClearPresentationRecords();
        enemy.self->TickEndStep();
        EXPECT_EQ(engine::Random::DrawCount(), before + 1);
        EXPECT_EQ(enemy.self->isParalyzed(), paralyses);
        EXPECT_EQ(engine::Log::Contains("Paralysis went through"), paralyses);
        const auto sounds = NewSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEffects::Paralysis), paralyses ? 1 : 0);
        const auto fx = NewEnemyEffects();
        EXPECT_EQ(std::count(fx.begin(), fx.end(), ParticleType::Paralyze), paralyses ? 1 : 0);
        EXPECT_EQ(StatusAmount(*enemy.self, EffectType::Paralysis), 1);
        // The second tick uses up the last of the amount. Its draw is counted but its outcome is
        // not checked, since the seed was picked for the first draw only.
        enemy.self->TickEndStep();
        EXPECT_EQ(engine::Random::DrawCount(), before + 2);
        EXPECT_EQ(enemy.self->GetStatus(EffectType::Paralysis), nullptr);
    }
}

TEST_F(CombatStatus, SpikesRecoilOnAttackCardsOnlyAndRemoveThemselves)
{
    enemy.self->ApplyStatus(EffectType::Spikes, 2);
    const CardPtr attack = MakeCard(CardType::Attack, {{EffectType::Attack, 4}, {EffectType::Block, 1}});
    const CardPtr guard = MakeCard(CardType::Defense, {{EffectType::Attack, 4}});

    // Statuses rewrite the card they are handed, so each pass works on a clone. The flag false
    // marks the card as incoming, played at the bearer of the status; true marks it as the
    // bearer's own.
    auto struck = guard->Clone();
    enemy.self->ProcessStatuses(*struck, false);
    EXPECT_EQ(struck->EffectList.size(), 1u) << "a non-attack card is left alone";
    EXPECT_EQ(StatusAmount(*enemy.self, EffectType::Spikes), 2);

    // Spikes of 2 answer the first attack with a recoil of 2 and drop to 1, then answer the second
    // with 1 and are gone.
    for (int recoil : {2, 1}) {
        auto copy = attack->Clone();
        enemy.self->ProcessStatuses(*copy, false);
        // The card's own two effects plus a single recoil: spikes answer once for each card.
        ASSERT_EQ(copy->EffectList.size(), 3u);
        EXPECT_EQ(copy->EffectList.back(), CardEffect(EffectType::Recoil, recoil))
            << "appended after the card's own";
        EXPECT_EQ(enemy.status->ShownStatus(EffectType::Spikes), recoil - 1);
    }
    EXPECT_EQ(enemy.self->GetStatus(EffectType::Spikes), nullptr);
    EXPECT_EQ(attack->EffectList.size(), 2u) << "the definition itself never changes";

    auto outgoing = attack->Clone();
    player.self->ApplyStatus(EffectType::Spikes, 3);
    player.self->ProcessStatuses(*outgoing, true);
    EXPECT_EQ(outgoing->EffectList.size(), 2u) << "spikes answer cards played at their bearer, not by it";
}

// The player's weak runs first (outgoing), the enemy's frailty second (incoming); each multiplies in
// single precision and rounds toward negative infinity.
TEST_F(StatusRules, WeakAndFrailScaleAttackAmountsAsTheTable)
{
    struct Row {
        // The attack amount of the card, then what is left of it under weak alone, under frail
        // alone, and under both.
        int attack, weak, frail, both;
    };
    // The numbers fit factors of 0.8 and 1.2. For 12: weak gives 9.6, so 9; frail gives 14.4, so
    // 14; both give 9 and then 10.8, so 10, where the reverse order would give 11. For -25, frail
    // gives -31 and not -30, because 1.2 in single precision is slightly too large and the product
    // falls just below -30.
    const Row rows[] = {{1, 0, 1, 0},     {2, 1, 2, 1},     {3, 2, 3, 2},        {5, 4, 6, 4},
                        {7, 5, 8, 6},     {10, 8, 12, 9},   {12, 9, 14, 10},     {15, 12, 18, 14},
                        {20, 16, 24, 19}, {-1, -1, -2, -2}, {-25, -20, -31, -24}};
    // Sends a fresh clone through both passes and returns its attack amount. The block effect
    // carries the same number as a control that must come out unchanged.
    auto pass = [&](int amount, bool weak, bool frail) {
        auto card =
            MakeCard(CardType::Attack, {{EffectType::Attack, amount}, {EffectType::Block, amount}})->Clone();
        if (weak) player.self->ApplyStatus(EffectType::Weak, 1);
        if (frail) enemy.self->ApplyStatus(EffectType::Vulnerable, 1);
        // The order matters because each pass rounds down before the next one multiplies.
        player.self->ProcessStatuses(*card, true);
        enemy.self->ProcessStatuses(*card, false);
        EXPECT_EQ(card->EffectList[1].Amount, amount) << "only attack effects change";
        // Both statuses were applied with an amount of 1, so a rinse of 5 removes them and the
        // next call starts without any.
        player.self->Rinse(5);
        enemy.self->Rinse(5);
        return card->EffectList[0].Amount;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.attack);
        EXPECT_EQ(pass(r.attack, true, false), r.weak);
        EXPECT_EQ(pass(r.attack, false, true), r.frail);
        EXPECT_EQ(pass(r.attack, true, true), r.both);
    }
    // Statuses leave the attack effects of any other kind of card alone, and keep their amounts.
    player.self->ApplyStatus(EffectType::Weak, 2);
    enemy.self->ApplyStatus(EffectType::Vulnerable, 2);
    for (CardType type : {CardType::Status, CardType::Defense, CardType::Pose}) {
        auto card = MakeCard(type, {{EffectType::Attack, 10}})->Clone();
        player.self->ProcessStatuses(*card, true);
        enemy.self->ProcessStatuses(*card, false);
        EXPECT_EQ(card->EffectList[0].Amount, 10);
    }
    // Unlike spikes, which wear down as they answer a card, these two keep their 2 through all
    // three cards.
    EXPECT_EQ(StatusAmount(*player.self, EffectType::Weak), 2);
    EXPECT_EQ(StatusAmount(*enemy.self, EffectType::Vulnerable), 2);
}

TEST_F(CombatStatus, RinseWearsDownOnlyTheHarmfulKinds)
{
    const std::pair<EffectType, int> applied[] = {{EffectType::Burn, 3},       {EffectType::Paralysis, 1},
                                                  {EffectType::Weak, 1},       {EffectType::Vulnerable, 2},
                                                  {EffectType::Block, 4},      {EffectType::Spikes, 2},
                                                  {EffectType::DelayedHeal, 3}};
    for (auto [type, amount] : applied)
        player.self->ApplyStatus(type, amount);
    // Drops what applying the seven statuses recorded, so the lists checked at the end hold only
    // what the rinse produced.
    ClearPresentationRecords();
    player.self->Rinse(1);

    // One step of rinsing takes 1 from each harmful kind: burn goes from 3 to 2 and vulnerable
    // from 2 to 1, while paralysis and weak reach 0. Block, spikes and the delayed heal keep their
    // full amounts.
    const std::pair<EffectType, int> left[] = {{EffectType::Burn, 2},       {EffectType::Paralysis, 0},
                                               {EffectType::Weak, 0},       {EffectType::Vulnerable, 1},
                                               {EffectType::Block, 4},      {EffectType::Spikes, 2},
                                               {EffectType::DelayedHeal, 3}};
    for (auto [type, amount] : left) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(StatusAmount(*player.self, type), amount);
        // An amount of 0 alone would not tell a removed status from one left in the table with
        // nothing in it, so the entry itself is looked up.
        EXPECT_EQ(player.self->GetStatus(type) != nullptr, amount > 0) << "spent kinds are removed";
        if (type != EffectType::DelayedHeal) {
            EXPECT_EQ(player.status->ShownStatus(type), amount);
        }
    }
    // Four kinds were worn down, yet the rinse makes one sound and one effect as a whole, not one
    // for each kind.
    EXPECT_EQ(NewSounds(), std::vector<SoundEffects>{SoundEffects::Rinse});
    EXPECT_EQ(NewPlayerEffects(), std::vector<ParticleType>{ParticleType::Rinse});
}

// Ticks walk the table in the order the kinds entered it: a burn that entered first hurts before a
// delayed heal of the same phase lands, and the other way round.
TEST_F(CombatStatus, TicksFollowTheOrderKindsEnteredTheTable)
{
    struct Row {
        EffectType first, second;
        int health;
    };
    // The player starts each row at 2, with a burn of 5 and a heal of 3. Burn first takes the
    // health to 0, where it stops, and the heal brings it to 3. Heal first gives 5, and the burn
    // takes it all.
    const Row rows[] = {{EffectType::Burn, EffectType::DelayedHeal, 3},
                        {EffectType::DelayedHeal, EffectType::Burn, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.first));
        // Undoes the row before: the damage on the next line leaves exactly 2 only if the health
        // is full again.
        player.self->SetMaximumHealth(PlayerHealth);
        player.self->TakeDamage(PlayerHealth - 2, EffectType::Recoil);
        player.self->ApplyStatus(r.first, r.first == EffectType::Burn ? 5 : 3);
        player.self->ApplyStatus(r.second, r.second == EffectType::Burn ? 5 : 3);
        player.self->TickUpkeep();
        EXPECT_EQ(player.self->CurrentHealth(), r.health);
        // The heal went at its tick, but the burn still has 4 left. Rinsing it out empties the
        // table, so the next row's kinds enter it in their own order.
        player.self->Rinse(10);
    }
}

} // namespace
