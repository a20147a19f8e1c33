// The combat presentation pieces the rules wait on or drive: the particle effect player's queue and
// timing, the template table, and the two animators' trigger names.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CombatFixture.h"

using namespace combat_test;

namespace {

class CombatEffectPlayer : public CombatTest {};

// Effects queued together play one after another: each starts in the frame after the previous one
// has run its duration plus 0.5 s, and the end-turn button is withdrawn while each plays.
TEST_F(CombatEffectPlayer, QueuedEffectsPlayOneAtATimeAndGateTheEndTurnButton)
{
    SetAllEffectDurations(0.25f); // 0.75 s each
    player.fx->PlayFX(ParticleType::Heal);
    player.fx->PlayFX(ParticleType::Guard);
    player.fx->PlayFX(ParticleType::Status);
    EXPECT_EQ(player.fx->QueuedCount(), 3);
    EXPECT_TRUE(endTurn->enabled());

    std::vector<long> starts;     // frames in which an effect was taken from the queue
    std::vector<long> buttonBack; // frames in which the button was enabled again
    int queued = 3;
    bool wasEnabled = true;
    const long first = engine::Time::FrameCount() + 1;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        if (player.fx->QueuedCount() < queued) {
            queued = player.fx->QueuedCount();
            starts.push_back(engine::Time::FrameCount());
            EXPECT_TRUE(player.self->IsAnimating());
            EXPECT_TRUE(hand->IsAnimationActive());
        }
        if (endTurn->enabled() && !wasEnabled) buttonBack.push_back(engine::Time::FrameCount());
        wasEnabled = endTurn->enabled();
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], first);
    const long play = std::lround(0.75 / Step);
    EXPECT_NEAR(starts[1] - starts[0], play + 1, 1);
    EXPECT_NEAR(starts[2] - starts[1], play + 1, 1);
    // Back on for the single frame between two effects, and for good after the last.
    ASSERT_EQ(buttonBack.size(), 3u);
    EXPECT_EQ(buttonBack[0], starts[1] - 1);
    EXPECT_EQ(buttonBack[1], starts[2] - 1);
    EXPECT_FALSE(player.self->IsAnimating());
    EXPECT_FALSE(hand->IsAnimationActive());
    EXPECT_TRUE(endTurn->enabled());
}

TEST_F(CombatEffectPlayer, ACombatantWithoutSpritesStillHoldsTheTurn)
{
    SetAllEffectDurations(0.5f);
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<DisperseFXAmongRenderers>();
    bare->Initialize();
    EXPECT_EQ(bare->ScaleEmissions(), 1.f);
    bare->PlayFX(ParticleType::Burn);
    Frames(1);
    EXPECT_TRUE(bare->IsParticleFX());
    Seconds(0.95f);
    EXPECT_TRUE(bare->IsParticleFX());
    Seconds(0.1f);
    EXPECT_FALSE(bare->IsParticleFX());
}

TEST_F(CombatEffectPlayer, DeactivationMidEffectReleasesTheTurn)
{
    player.fx->PlayFX(ParticleType::Heal);
    Frames(1);
    ASSERT_TRUE(player.self->IsAnimating());
    ASSERT_TRUE(hand->IsAnimationActive());
    player.self->gameObject()->SetActive(false);
    EXPECT_FALSE(player.self->IsAnimating());
    EXPECT_FALSE(hand->IsAnimationActive());
    EXPECT_TRUE(endTurn->enabled());
}

TEST_F(CombatEffectPlayer, EmissionSpreadGrowsWithTheSpriteCount)
{
    for (auto [sprites, scale] : {std::pair{1, 1.f}, {2, 1.f}, {3, 1.5f}, {10, 5.f}}) {
        auto* go = engine::GameObject::Create("Sprites");
        auto* fx = go->AddComponent<DisperseFXAmongRenderers>();
        for (int i = 0; i < sprites; ++i)
            engine::GameObject::Create("s", go)->AddComponent<engine::SpriteRenderer>();
        engine::GameObject::Create("hidden", go)->SetActive(false);
        fx->Initialize();
        EXPECT_EQ(fx->ScaleEmissions(), scale) << sprites;
    }
}

TEST_F(CombatEffectPlayer, TemplatesByTypeAndTheOutOfRangeError)
{
    ParticleTemplate t;
    t.main.duration = 2.5f;
    particles->SetParticleSystem(ParticleType::Minigame, t);
    EXPECT_EQ(particles->GetParticleSystem(ParticleType::Minigame).main.duration, 2.5f);
    for (int v = 0; v < Quorvane::Combat::UI::ParticleTypeCount; ++v)
        EXPECT_GT(particles->GetParticleSystem(static_cast<ParticleType>(v)).main.duration, 0.f);
    try {
        player.fx->PlayFX(static_cast<ParticleType>(14));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("particleType"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("14"), std::string::npos);
    }
    EXPECT_EQ(player.fx->QueuedCount(), 0);

    // A second manager removes itself and leaves the first in charge.
    auto* second = engine::GameObject::Create("Second");
    second->AddComponent<ParticleSystemManager>();
    Frames(1);
    EXPECT_EQ(ParticleSystemManager::Instance.Get(), particles);
}

TEST_F(CombatEffectPlayer, AnimatorsNameTheirTriggers)
{
    struct Row {
        AnimationTriggers trigger;
        EffectType pose;
        const char* player;
        const char* enemy;
    };
    const Row rows[] = {
        {AnimationTriggers::Attack, EffectType::Summon_None, "Attack", "Attack"},
        {AnimationTriggers::Attack, EffectType::Summon_Attack, "SummonAttack", "Attack"},
        {AnimationTriggers::Attack, EffectType::Summon_Status, "Attack", "Attack"},
        {AnimationTriggers::Guard, EffectType::Summon_Defense, "SummonDefense", "Guard"},
        {AnimationTriggers::Heal, EffectType::Summon_Defense, "SummonDefense", "Heal"},
        {AnimationTriggers::Status, EffectType::Summon_Status, "SummonStatus", "Status"},
        {AnimationTriggers::Hurt, EffectType::Summon_Attack, "Hurt", "Hurt"},
        {AnimationTriggers::Thinking, EffectType::Summon_None, "Thinking", "Idle"},
        {AnimationTriggers::Victory, EffectType::Summon_None, "Victory", "Idle"},
        {AnimationTriggers::Dismiss, EffectType::Summon_None, "Dismiss", "Idle"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.player);
        player.animator->PlaySummon(r.pose);
        player.animator->PlayAnimation(r.trigger);
        enemy.animator->PlayAnimation(r.trigger);
        EXPECT_EQ(player.Triggers().back(), r.player);
        EXPECT_EQ(enemy.Triggers().back(), r.enemy);
        EXPECT_TRUE(player.animator->IsTriggerSet(r.player));
        Seconds(0.06f);
        EXPECT_FALSE(player.animator->IsTriggerSet(r.player)) << "the player's triggers clear after 0.05 s";
        EXPECT_TRUE(enemy.animator->IsTriggerSet(r.enemy)) << "the enemy's stay";
    }
    const size_t before = player.Triggers().size();
    EXPECT_THROW(player.animator->PlayAnimation(static_cast<AnimationTriggers>(11)), std::invalid_argument);
    EXPECT_EQ(player.Triggers().size(), before);
    enemy.animator->PlayAnimation(static_cast<AnimationTriggers>(11));
    EXPECT_EQ(enemy.Triggers().back(), "Idle");
}

} // namespace
