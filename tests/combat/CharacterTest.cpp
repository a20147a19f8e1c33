// The combatant core on real components: damage through guard and block, heal and health bounds,
// applying statuses, the summon rule, and every sound, particle, trigger, widget and camera shake
// the rules drive.
#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "cards/Glossary.h"
#include "combat/status/AStatus.h"
#include "engine/core/Log.h"

using namespace combat_test;

namespace {

class CharacterRules : public CombatRulesTest {};

class CombatCharacter : public CombatTest {
  protected:
    // The largest camera offset, per axis as a share of the full shake strength, while the shake
    // plays out.
    float ShakeShare()
    {
        // The strength's x and y are divisors below, so both must be nonzero. Offsets are measured
        // from the origin, so a caller has to put the camera at local position zero before the
        // blow.
        const engine::Vec3 full = cameraEffects->ShakePosStrength();
        float share = 0.f;
        // The cast cuts off a partial frame; the three extra frames cover it and let the tween
        // finish, so the camera is at rest again when this returns.
        const int frames = static_cast<int>(cameraEffects->ShakeDuration() / Step) + 3;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const engine::Vec3 p = cameraObject->transform().localPosition;
            // Sampled once a frame, so the true peak can fall between two samples and the result
            // may be lower than it.
            share = std::max({share, std::fabs(p.x) / full.x, std::fabs(p.y) / full.y});
        }
        return share;
    }
};

TEST_F(CombatCharacter, DamageGoesThroughGuardAndBlock)
{
    // guard and block are the state before the blow and hp is its strength. The After fields are
    // the state following it, with lossAfter counted in health points. shakes says whether the
    // camera is tweening right after the blow.
    struct Row {
        const char* what;
        int guard, block, hp;
        EffectType type;
        int guardAfter, lossAfter, blockAfter; // blockAfter 0: no Block status left
        bool shakes;
    };
    // A blow of 8 on guard 5 uses up the guard and costs 3 health. Block absorbs nothing itself
    // but wears off by the whole blow: guard 5 and block 5 against 7 still lose 2 health, while
    // block drops to none. Burn and Recoil pass guard by, and they cost health without a shake;
    // the shake needs an Attack that gets through.
    const Row rows[] = {
        {"absorbed", 5, 0, 3, EffectType::Attack, 2, 0, 0, false},
        {"breaks through", 5, 0, 8, EffectType::Attack, 0, 3, 0, true},
        {"exactly the guard", 5, 0, 5, EffectType::Attack, 0, 0, 0, false},
        {"burn ignores guard", 10, 0, 4, EffectType::Burn, 10, 4, 0, false},
        {"recoil ignores guard", 10, 0, 4, EffectType::Recoil, 10, 4, 0, false},
        {"block worn by an absorbed hit", 5, 5, 3, EffectType::Attack, 2, 0, 2, false},
        {"block used up by a hit through", 5, 5, 7, EffectType::Attack, 0, 2, 0, true},
        {"burn leaves block alone", 5, 5, 3, EffectType::Burn, 5, 3, 5, false},
        {"negative blow adds guard", 4, 0, -1, EffectType::Attack, 5, 0, 0, false},
        {"health stops at 0", 0, 0, 100, EffectType::Attack, 0, 100, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The same two characters go through all rows, so the lines up to the blow must undo what
        // the previous row left. SetMaximumHealth also refills health, and a Block status is
        // removed by applying its own amount negated.
        for (Character* c : {static_cast<Character*>(player.self), static_cast<Character*>(enemy.self)}) {
            const int max = c == player.self ? PlayerHealth : EnemyHealth;
            c->SetMaximumHealth(max);
            c->ResetGuard();
            if (auto* b = c->GetStatus(EffectType::Block)) c->ApplyStatus(EffectType::Block, -b->Amount());
            if (r.guard) c->IncreaseGuard(r.guard);
            if (r.block) c->ApplyStatus(EffectType::Block, r.block);
            // A shake left from an earlier row would make IsTweening true for a blow that shakes
            // nothing. Clearing can stop it midway, hence the position reset by hand next.
            engine::TweenManager::Clear();
            cameraObject->transform().localPosition = {0, 0, 0};

            c->TakeDamage(r.hp, r.type);

            EXPECT_EQ(c->CurrentDefense(), r.guardAfter);
            // lossAfter may exceed the health there is: in the last row the maximum minus 100 can
            // fall below 0, and the expected value is then cut to 0.
            EXPECT_EQ(c->CurrentHealth(), std::max(0, max - r.lossAfter));
            EXPECT_EQ(StatusAmount(*c, EffectType::Block), r.blockAfter);
            EXPECT_EQ(c->GetStatus(EffectType::Block) != nullptr, r.blockAfter > 0);
            EXPECT_EQ(engine::TweenManager::IsTweening(cameraObject), r.shakes);
            // The widgets follow: guard badge, health bar (gliding), block badge.
            auto* health = c == player.self ? player.health : enemy.health;
            auto* guard = c == player.self ? player.guard : enemy.guard;
            auto* status = c == player.self ? player.status : enemy.status;
            EXPECT_EQ(guard->ShownDefense(), r.guardAfter);
            // No frame has run since the blow, so Value is the health the bar glides to, not how
            // far the glide has come.
            EXPECT_EQ(health->Value(), c->CurrentHealth());
            EXPECT_TRUE(health->LastChangeWasSmooth());
            EXPECT_EQ(status->ShownStatus(EffectType::Block), r.blockAfter);
        }
    }
}

TEST_F(CombatCharacter, CameraShakesWithTheWholeBlowUpToTen)
{
    // share is the blow divided by 10 and capped at 1: 8 gives 0.8, 4 gives 0.4 and 25 gives 1.
    struct Row {
        int hp;
        float share;
    };
    // Guard 2 takes part of the blow, yet the shake follows the whole of it.
    for (Row r : {Row{8, 0.8f}, Row{4, 0.4f}, Row{25, 1.f}}) {
        SCOPED_TRACE(r.hp);
        engine::TweenManager::Clear();
        cameraObject->transform().localPosition = {0, 0, 0};
        enemy.self->ResetGuard();
        enemy.self->IncreaseGuard(2);
        enemy.self->TakeDamage(r.hp, EffectType::Attack);
        const float share = ShakeShare();
        // The upper bound has a little room for rounding. The lower one is loose because sampling
        // can miss the peak: for a blow of 8 the measured share may lie between 0.4 and 0.8.
        EXPECT_LE(share, r.share + 1e-4f);
        EXPECT_GE(share, 0.5f * r.share) << "the shake reaches most of its strength";
        EXPECT_EQ(cameraObject->transform().localPosition, engine::Vec3(0, 0, 0)) << "and returns to rest";
    }
}

// Blows that land while the camera still shakes: the camera must come back to where it rested,
// not to wherever the earlier shake had moved it.
TEST_F(CombatCharacter, OverlappingShakesReturnToTheRestPose)
{
    // Away from the origin, so a camera sent back to zero instead of its rest pose fails the test.
    const engine::Vec3 rest{0.5f, -0.25f, -10.f};
    cameraObject->transform().localPosition = rest;
    cameraObject->transform().localRotation = 0.f;
    const float duration = cameraEffects->ShakeDuration();
    // Each gap is a share of the shake duration below 1, so every new shake starts before the
    // previous one has run its time. At 0.3 the third starts at 0.6 of the first one's duration,
    // so it overlaps the time of both.
    for (float gap : {0.3f, 0.5f, 0.8f}) {
        SCOPED_TRACE(gap);
        cameraEffects->ScreenShake(10);
        Seconds(gap * duration);
        // Stops the test unless the camera really is displaced when the second shake begins;
        // otherwise the return checked below would prove nothing.
        ASSERT_NE(cameraObject->transform().localPosition, rest) << "off rest mid-shake";
        cameraEffects->ScreenShake(7);
        Seconds(gap * duration);
        cameraEffects->ScreenShake(10);
        Seconds(duration + 2 * Step);
        EXPECT_EQ(cameraObject->transform().localPosition, rest);
        EXPECT_EQ(cameraObject->transform().localRotation, 0.f);
    }
}

TEST_F(CombatCharacter, DamageAndHealPlayTheirShows)
{
    // onPlayer picks the character that is hit and whose recorded effects are read. The three
    // lists are exact: order and repeats count.
    struct Row {
        const char* what;
        bool onPlayer;
        int hp;
        EffectType type;
        std::vector<SoundEffects> sounds;
        std::vector<ParticleType> fx;
        std::vector<std::string> triggers;
    };
    // An enemy hit plays EnemyHurt twice, a player hit plays one sound. A hit of 0 keeps both
    // enemy sounds but shows Guard instead of EnemyHit. Burn adds its own sound and particle and
    // the Hurt trigger on either side; the Attack and Recoil rows fire no trigger.
    const Row rows[] = {
        {"player hit", true, 3, EffectType::Attack, {SoundEffects::PlayerHurt}, {}, {}},
        {"enemy hit",
         false,
         3,
         EffectType::Attack,
         {SoundEffects::EnemyHurt, SoundEffects::EnemyHurt},
         {ParticleType::EnemyHit},
         {}},
        {"enemy hit of 0",
         false,
         0,
         EffectType::Attack,
         {SoundEffects::EnemyHurt, SoundEffects::EnemyHurt},
         {ParticleType::Guard},
         {}},
        {"player burn",
         true,
         2,
         EffectType::Burn,
         {SoundEffects::PlayerHurt, SoundEffects::Burn},
         {ParticleType::Burn},
         {"Hurt"}},
        {"enemy burn",
         false,
         2,
         EffectType::Burn,
         {SoundEffects::EnemyHurt, SoundEffects::Burn},
         {ParticleType::Burn},
         {"Hurt"}},
        {"enemy recoil", false, 2, EffectType::Recoil, {SoundEffects::EnemyHurt}, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ClearPresentationRecords();
        (r.onPlayer ? static_cast<Character*>(player.self) : enemy.self)->TakeDamage(r.hp, r.type);
        EXPECT_EQ(NewSounds(), r.sounds);
        EXPECT_EQ(r.onPlayer ? NewPlayerEffects() : NewEnemyEffects(), r.fx);
        EXPECT_EQ(r.onPlayer ? NewPlayerTriggers() : NewEnemyTriggers(), r.triggers);
    }

    ClearPresentationRecords();
    player.self->Heal(1);
    EXPECT_EQ(NewSounds(), std::vector<SoundEffects>{SoundEffects::Heal});
    EXPECT_EQ(NewPlayerEffects(), std::vector<ParticleType>{ParticleType::Heal});
    EXPECT_EQ(NewPlayerTriggers(), std::vector<std::string>{"Heal"});

    ClearPresentationRecords();
    enemy.self->IncreaseGuard(3);
    EXPECT_EQ(NewEnemyEffects(), std::vector<ParticleType>{ParticleType::Guard});
    EXPECT_EQ(enemy.guard->ShownDefense(), enemy.self->CurrentDefense());
    enemy.self->ResetGuard();
    EXPECT_EQ(enemy.guard->ShownDefense(), 0);
}

TEST_F(CombatCharacter, HealthStaysBetweenZeroAndTheMaximum)
{
    player.self->TakeDamage(5, EffectType::Attack);
    player.self->Heal(100);
    EXPECT_EQ(player.self->CurrentHealth(), PlayerHealth);
    EXPECT_EQ(player.health->Value(), PlayerHealth);
    // A heal that a summon drawback made negative costs health, but never below 0.
    player.self->TakeDamage(PlayerHealth - 1, EffectType::Recoil);
    // The recoil left 1 point, so 1 - 3 would be -2 and is held at 0, which counts as dead.
    player.self->Heal(-3);
    EXPECT_EQ(player.self->CurrentHealth(), 0);
    EXPECT_TRUE(player.self->IsDead());
    player.self->TakeDamage(5, EffectType::Recoil);
    EXPECT_EQ(player.self->CurrentHealth(), 0);

    // Setting the maximum also fills health up to it, which brings a character at 0 back to life.
    player.self->SetMaximumHealth(12);
    EXPECT_EQ(player.self->CurrentHealth(), 12);
    EXPECT_EQ(player.health->MaxValue(), 12);
    EXPECT_FALSE(player.self->IsDead());
}

TEST_F(CombatCharacter, StartSetsHealthToTheMaximumAndTheBar)
{
    auto* go = engine::GameObject::Create("Late");
    auto* late = go->AddComponent<Enemy>();
    auto* bar = go->AddComponent<HealthUI>();
    bar->Wire({.Who = late});
    // This and the damage run before the enemy's first frame and take health from 9 to 5. Its
    // start in that frame then sets health to the maximum, so the earlier damage is gone and
    // character and bar both read 9.
    late->SetMaximumHealth(9);
    late->TakeDamage(4, EffectType::Recoil);
    Frames(1);
    EXPECT_EQ(late->CurrentHealth(), 9);
    EXPECT_EQ(bar->MaxValue(), 9);
    EXPECT_EQ(bar->Value(), 9);
}

// The receiving side's show when a status lands, by kind and side.
TEST_F(CombatCharacter, ApplyingAStatusPlaysTheReceiversShow)
{
    struct Row {
        EffectType type;
        bool onPlayer;
        std::vector<SoundEffects> sounds;
        std::vector<ParticleType> fx;
        std::vector<std::string> triggers;
    };
    const Row rows[] = {
        {EffectType::DelayedHeal, true, {}, {ParticleType::Heal}, {}},
        {EffectType::DelayedHeal, false, {}, {ParticleType::Heal}, {}},
        {EffectType::Spikes, true, {SoundEffects::SpikesApplied}, {ParticleType::SpikesApplied}, {}},
        {EffectType::Spikes, false, {SoundEffects::SpikesApplied}, {ParticleType::SpikesApplied}, {}},
        {EffectType::Block, true, {SoundEffects::Guard}, {ParticleType::PlayerBlock}, {"Guard"}},
        {EffectType::Block, false, {SoundEffects::Guard}, {ParticleType::EnemyBlock}, {"Guard"}},
        {EffectType::Burn, false, {SoundEffects::Status}, {ParticleType::Status}, {}},
        {EffectType::Weak, false, {SoundEffects::Status}, {ParticleType::Status}, {}},
        // The player's reaction to a hostile status comes from the enemy's attack animation.
        {EffectType::Burn, true, {}, {}, {}},
        {EffectType::Vulnerable, true, {}, {}, {}},
    };
    // Each pair of kind and side occurs once in the table. Statuses stay on the characters from
    // row to row, so a repeated pair would start at 3 and end at 6.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.type)) + (r.onPlayer ? " player" : " enemy"));
        Character* c = r.onPlayer ? static_cast<Character*>(player.self) : enemy.self;
        StatusUI* ui = r.onPlayer ? player.status : enemy.status;
        ClearPresentationRecords();
        c->ApplyStatus(r.type, 2);
        c->ApplyStatus(r.type, 1);
        EXPECT_EQ(StatusAmount(*c, r.type), 3) << "one status per kind; applying again raises it";
        if (r.type != EffectType::DelayedHeal) {
            EXPECT_EQ(ui->ShownStatus(r.type), 3);
        }
        std::vector<SoundEffects> sounds;
        std::vector<ParticleType> fx;
        std::vector<std::string> triggers;
        // Both applications play the show, the raise as well as the first, so each expected list
        // is its row's list twice over.
        for (int i = 0; i < 2; ++i) {
            sounds.insert(sounds.end(), r.sounds.begin(), r.sounds.end());
            fx.insert(fx.end(), r.fx.begin(), r.fx.end());
            triggers.insert(triggers.end(), r.triggers.begin(), r.triggers.end());
        }
        EXPECT_EQ(NewSounds(), sounds);
        EXPECT_EQ(r.onPlayer ? NewPlayerEffects() : NewEnemyEffects(), fx);
        EXPECT_EQ(r.onPlayer ? NewPlayerTriggers() : NewEnemyTriggers(), triggers);
        EXPECT_EQ(c->GetStatus(r.type)->IsOnEnemy, !r.onPlayer) << "the enemy marks what it receives";
    }
}

// The acting side's show of a status effect it plays.
TEST_F(CombatCharacter, PlayStatusShowsByKindAndSide)
{
    struct Row {
        EffectType type;
        bool onPlayer;
        std::vector<SoundEffects> sounds;
        std::vector<ParticleType> fx;
        std::vector<std::string> triggers;
    };
    // Recoil looks alike on both sides. For a hostile status the player uses the Status trigger
    // and the enemy its Attack one. Block only triggers Guard and Spikes plays nothing here; their
    // sounds and particles come with ApplyStatus. An enemy's Heal has the sound but no trigger.
    const Row rows[] = {
        {EffectType::Recoil, true, {SoundEffects::SpikesRecoil}, {ParticleType::SpikesRecoil}, {}},
        {EffectType::Recoil, false, {SoundEffects::SpikesRecoil}, {ParticleType::SpikesRecoil}, {}},
        {EffectType::Block, true, {}, {}, {"Guard"}},
        {EffectType::Block, false, {}, {}, {"Guard"}},
        {EffectType::Burn, true, {SoundEffects::Status}, {}, {"Status"}},
        {EffectType::Paralysis, false, {SoundEffects::Status}, {}, {"Attack"}},
        {EffectType::Vulnerable, false, {SoundEffects::Status}, {}, {"Attack"}},
        {EffectType::Spikes, true, {}, {}, {}},
        {EffectType::Spikes, false, {}, {}, {}},
        {EffectType::Heal, true, {SoundEffects::Status}, {}, {"Status"}},
        {EffectType::Heal, false, {SoundEffects::Status}, {}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.type)) + (r.onPlayer ? " player" : " enemy"));
        ClearPresentationRecords();
        (r.onPlayer ? static_cast<Character*>(player.self) : enemy.self)->PlayStatus(r.type);
        EXPECT_EQ(NewSounds(), r.sounds);
        EXPECT_EQ(r.onPlayer ? NewPlayerEffects() : NewEnemyEffects(), r.fx);
        EXPECT_EQ(r.onPlayer ? NewPlayerTriggers() : NewEnemyTriggers(), r.triggers);
    }
    ClearPresentationRecords();
    player.self->PlayAttackAnimation();
    enemy.self->PlayAttackAnimation();
    EXPECT_EQ(NewSounds(),
              (std::vector<SoundEffects>{SoundEffects::PlayerAttack, SoundEffects::EnemyAttack}));
    EXPECT_EQ(NewPlayerTriggers(), std::vector<std::string>{"Attack"});
    EXPECT_EQ(NewEnemyTriggers(), std::vector<std::string>{"Attack"});
}

// A status with no strength left would hide its badge yet keep acting (a weak of 0 still cutting
// attacks); it is not kept.
TEST_F(CombatCharacter, AStatusWithoutStrengthIsNotKept)
{
    player.self->ApplyStatus(EffectType::Weak, 0);
    EXPECT_EQ(player.self->GetStatus(EffectType::Weak), nullptr);
    // ProcessStatuses writes into the card it is given, so it gets a clone. The attack must still
    // be 5 afterwards.
    auto card = MakeCard(CardType::Attack, {{EffectType::Attack, 5}})->Clone();
    player.self->ProcessStatuses(*card, true);
    EXPECT_EQ(card->EffectList[0].Amount, 5);

    enemy.self->ApplyStatus(EffectType::Burn, 2);
    enemy.self->ApplyStatus(EffectType::Burn, -2);
    EXPECT_EQ(enemy.self->GetStatus(EffectType::Burn), nullptr);
    EXPECT_EQ(enemy.status->ShownStatus(EffectType::Burn), 0);
    // This builds a new status object, so the amount starts from nothing and the enemy's mark has
    // to be set again.
    enemy.self->ApplyStatus(EffectType::Burn, 3);
    EXPECT_EQ(StatusAmount(*enemy.self, EffectType::Burn), 3) << "a fresh status after its removal";
    EXPECT_TRUE(enemy.self->GetStatus(EffectType::Burn)->IsOnEnemy);
}

TEST_F(CharacterRules, StatusTableKeepsEntryOrderAndAReturningKindGoesLast)
{
    for (EffectType t : {EffectType::Burn, EffectType::Weak, EffectType::Block})
        player.self->ApplyStatus(t, 1);
    player.self->TickEndStep(); // weak and block (1) are spent
    EXPECT_EQ(player.self->StatusTypes(), std::vector<EffectType>{EffectType::Burn});
    // Block enters before Weak, the reverse of the first round, so the final list shows that a
    // returning kind does not get its old place back.
    player.self->ApplyStatus(EffectType::Block, 2);
    player.self->ApplyStatus(EffectType::Weak, 2);
    EXPECT_EQ(player.self->StatusTypes(),
              (std::vector<EffectType>{EffectType::Burn, EffectType::Block, EffectType::Weak}));
}

// The summon rule: the player's demon strengthens one field by the benefit and weakens another by the
// drawback. Amounts are not clamped.
TEST_F(CombatCharacter, SummonRuleAddsBenefitAndDrawbackUnclamped)
{
    struct Row {
        EffectType summon;
        int score;
        EffectType type;
        int amount, expected;
    };
    // Score 0 gives +1 and -2, score 1 gives +1 and -1, score 2 gives +2 and -1. So Summon_Attack
    // at score 2 turns Attack 4 into 6 and Heal 3 into 2, and at score 0 it turns DelayedHeal 1
    // into -1. Kinds a demon does not affect pass through, such as Burn for Summon_Attack or Draw
    // for Summon_Status.
    const Row rows[] = {
        {EffectType::Summon_Attack, 2, EffectType::Attack, 4, 6},
        {EffectType::Summon_Attack, 2, EffectType::Heal, 3, 2},
        {EffectType::Summon_Attack, 0, EffectType::DelayedHeal, 1, -1},
        {EffectType::Summon_Attack, 0, EffectType::Rinse, 2, 0},
        {EffectType::Summon_Attack, 0, EffectType::Burn, 2, 2},
        {EffectType::Summon_Defense, 1, EffectType::Block, 2, 3},
        {EffectType::Summon_Defense, 1, EffectType::DelayedHeal, 2, 3},
        {EffectType::Summon_Defense, 1, EffectType::Weak, 1, 0},
        {EffectType::Summon_Defense, 0, EffectType::Spikes, 1, -1},
        {EffectType::Summon_Defense, 2, EffectType::Attack, 5, 5},
        {EffectType::Summon_Status, 0, EffectType::Attack, 1, -1},
        {EffectType::Summon_Status, 0, EffectType::Paralysis, 1, 2},
        {EffectType::Summon_Status, 2, EffectType::Vulnerable, 1, 3},
        {EffectType::Summon_Status, 2, EffectType::Draw, 2, 2},
        {EffectType::Summon_None, 2, EffectType::Attack, 4, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.summon)) + " score " + std::to_string(r.score) +
                     " kind " + std::to_string(static_cast<int>(r.type)));
        // The score goes in first, because the demon change is what passes it on to the hand, as
        // checked at the end.
        player.self->SetMinigameScore(r.score);
        player.self->ChangeSummon(r.summon, nullptr);
        const Player& p = *player.self;
        // One function per demon, each handing amounts on unchanged unless its own demon is
        // active. Chaining all three therefore applies at most one change: Paralysis 1 under
        // Summon_Status at score 0 goes 1, 1, 2.
        int amount = p.ProcessAttackSummon(r.type, r.amount);
        amount = p.ProcessDefenseSummon(r.type, amount);
        amount = p.ProcessStatusSummon(r.type, amount);
        EXPECT_EQ(amount, r.expected);
        // The enemy never has a summon: its amounts pass unchanged.
        const Enemy& e = *enemy.self;
        EXPECT_EQ(e.ProcessStatusSummon(
                      r.type, e.ProcessDefenseSummon(r.type, e.ProcessAttackSummon(r.type, r.amount))),
                  r.amount);
    }
    // What the demon change reports to the hand and the summon indicator.
    player.self->SetMinigameScore(0);
    player.self->ChangeSummon(EffectType::Summon_Status, nullptr);
    EXPECT_EQ(player.self->SummonBenefit(), 1);
    EXPECT_EQ(player.self->SummonDrawback(), -2);
    EXPECT_EQ(hand->CurrentSummon(), EffectType::Summon_Status);
    EXPECT_EQ(hand->GameScore(), 0);
    EXPECT_EQ(player.health->ShownSummonNerf(), -2);
    player.self->ChangeSummon(EffectType::Summon_None, nullptr);
    EXPECT_EQ(player.self->SummonBenefit(), 0);
    EXPECT_EQ(player.self->SummonDrawback(), 0);
    // The player's score is still 0, but without a demon the hand gets 3, one past the scores 0 to
    // 2.
    EXPECT_EQ(hand->GameScore(), 3) << "the card texts' column for no summon";
}

// A card's text must show the amount the played rule gives: for every demon, score and kind the
// number in the text is the summon rule's, and the weak and frail glossary entries state the share
// those statuses really take off or add.
TEST_F(CharacterRules, TextsStateWhatTheRulesGive)
{
    const EffectType kinds[] = {EffectType::Recoil, EffectType::DelayedHeal, EffectType::Attack, EffectType::Block,
                                EffectType::Heal,   EffectType::Rinse,       EffectType::Burn,   EffectType::Paralysis,
                                EffectType::Spikes, EffectType::Weak,        EffectType::Vulnerable, EffectType::Draw};
    for (EffectType summon : {EffectType::Summon_Attack, EffectType::Summon_Defense, EffectType::Summon_Status})
        for (int score = 0; score <= 2; ++score) {
            player.self->SetMinigameScore(score);
            player.self->ChangeSummon(summon, nullptr);
            const Player& p = *player.self;
            for (EffectType kind : kinds) {
                SCOPED_TRACE(std::to_string(static_cast<int>(summon)) + " score " + std::to_string(score) + " kind " +
                             std::to_string(static_cast<int>(kind)));
                // Amount 4 leaves room in both directions: a drawback of 2 gives 2 and a benefit
                // of 2 gives 6, so the number stays positive.
                const int ruled = p.ProcessStatusSummon(kind, p.ProcessDefenseSummon(kind, p.ProcessAttackSummon(kind, 4)));
                // The text is made from the raw amount, the demon and the score, without the
                // player object; this comparison ties it to the rule that is played.
                const std::string text = Quorvane::Deck::Card::CardEffect(kind, 4).FormattedDesc(summon, score);
                // The bracket characters around the number make it match as a whole, so 4 is not
                // found inside 14 or 40.
                EXPECT_NE(text.find(">" + std::to_string(ruled) + "<"), std::string::npos) << text;
            }
        }

    auto attackOf = [](const Quorvane::Deck::Card::CardScriptable& c) { return c.EffectList.front().Amount; };
    // An attack of 100 makes the change in points equal to a percentage. The sign tells the
    // direction: an attack left at 75 would give -25, one raised to 150 would give 50.
    auto share = [&](EffectType status) {
        Quorvane::Deck::Card::CardScriptable card;
        card.Type = Quorvane::Deck::Card::CardType::Attack;
        card.EffectList = {{EffectType::Attack, 100}};
        Quorvane::Combat::Status::StatusRemovalSet remove;
        auto s = Quorvane::Combat::Status::AStatus::StatusBuilder(status);
        s->Add(1);
        // Weak changes its bearer's own attack on the way out, while Vulnerable changes an attack
        // on the way in, so each needs its own call to have an effect.
        if (status == EffectType::Weak)
            s->ProcessOutgoing(card, remove);
        else
            s->ProcessIncoming(card, remove);
        return attackOf(card) - 100;
    };
    // Negated because the share of Weak is negative while the text states a plain number followed
    // by "% less".
    EXPECT_NE(Quorvane::Combat::UI::GlossaryText(EffectType::Weak).find(std::to_string(-share(EffectType::Weak)) + "% less"),
              std::string::npos);
    EXPECT_NE(Quorvane::Combat::UI::GlossaryText(EffectType::Vulnerable)
                  .find(std::to_string(share(EffectType::Vulnerable)) + "% more"),
              std::string::npos);
}

TEST_F(CombatCharacter, IsAnimatingFollowsTheParticlePlayer)
{
    // A fixed particle length of 0.5 s makes the limits below predictable: with the half second
    // added, the effect ends after 1.0 s. A wait of 0.9 s is still inside, and 0.9 + 0.15 = 1.05 s
    // is past it.
    SetAllEffectDurations(0.5f);
    EXPECT_FALSE(enemy.self->IsAnimating());
    enemy.self->IncreaseGuard(1); // queues the Guard particle
    EXPECT_FALSE(enemy.self->IsAnimating()) << "the queue is pumped in the next frame";
    Frames(1);
    EXPECT_TRUE(enemy.self->IsAnimating());
    EXPECT_FALSE(player.self->IsAnimating());
    Seconds(0.9f);
    EXPECT_TRUE(enemy.self->IsAnimating());
    Seconds(0.15f);
    EXPECT_FALSE(enemy.self->IsAnimating()) << "its duration and half a second";
}

} // namespace
