// The combat presentation pieces the rules wait on or drive: the particle effect player's queue and
// timing, the template table, and the two animators' trigger names.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CombatFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

using namespace combat_test;

namespace {

// Adds nothing to the shown fight but a suite name of its own for these tests.
class CombatEffectPlayer : public CombatTest {};

// Effects queued together play one after another: each starts in the frame after the previous one
// has run its duration plus 0.5 s, and the end-turn button is withdrawn while each plays.
TEST_F(CombatEffectPlayer, QueuedEffectsPlayOneAtATimeAndGateTheEndTurnButton)
{
    SetAllEffectDurations(0.25f); // 0.75 s each
    player.fx->PlayFX(ParticleType::Heal);
    player.fx->PlayFX(ParticleType::Guard);
    player.fx->PlayFX(ParticleType::Status);
    // No frame has run yet, so all three still wait and the button is untouched: queuing alone
    // does not hold the turn.
    EXPECT_EQ(player.fx->QueuedCount(), 3);
    EXPECT_TRUE(endTurn->enabled());

    std::vector<long> starts;     // frames in which an effect was taken from the queue
    std::vector<long> buttonBack; // frames in which the button was enabled again
    int queued = 3;
    bool wasEnabled = true;
    // The number of the next frame, in which the first effect is due.
    const long first = engine::Time::FrameCount() + 1;
    // The loop has to outlast all three effects. At a step of 1/60 s, for example, one takes 45
    // frames plus the one between, so three need about 138 of the 200.
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        // A shorter queue means an effect was taken this frame. Two taken in one frame would be
        // recorded as a single start, and the check for three starts would fail.
        if (player.fx->QueuedCount() < queued) {
            queued = player.fx->QueuedCount();
            starts.push_back(engine::Time::FrameCount());
            EXPECT_TRUE(player.self->IsAnimating());
            EXPECT_TRUE(hand->IsAnimationActive());
        }
        // Only the change from off to on is recorded. wasEnabled begins as true, so the button's
        // initial state does not count as a return.
        if (endTurn->enabled() && !wasEnabled) buttonBack.push_back(engine::Time::FrameCount());
        wasEnabled = endTurn->enabled();
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], first);
    const long play = std::lround(0.75 / Step);
    // The extra frame is the gap between two effects. One frame either way is allowed because the
    // summed time steps may cross 0.75 s a frame early or late.
    EXPECT_NEAR(starts[1] - starts[0], play + 1, 1);
    EXPECT_NEAR(starts[2] - starts[1], play + 1, 1);
    // Back on for the single frame between two effects, and for good after the last.
    ASSERT_EQ(buttonBack.size(), 3u);
    // The button returns in the frame just before the next start. The third return has no start
    // after it, so only its presence is checked.
    EXPECT_EQ(buttonBack[0], starts[1] - 1);
    EXPECT_EQ(buttonBack[1], starts[2] - 1);
    EXPECT_FALSE(player.self->IsAnimating());
    EXPECT_FALSE(hand->IsAnimationActive());
    EXPECT_TRUE(endTurn->enabled());
}

TEST_F(CombatEffectPlayer, ACombatantWithoutSpritesStillHoldsTheTurn)
{
    SetAllEffectDurations(0.5f);
    // Stands outside the fight with no character beside it, so the test asks the effect player
    // itself whether it is busy.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<DisperseFXAmongRenderers>();
    bare->Initialize();
    EXPECT_EQ(bare->ScaleEmissions(), 1.f);
    bare->PlayFX(ParticleType::Burn);
    Frames(1);
    EXPECT_TRUE(bare->IsParticleFX());
    EXPECT_TRUE(bare->LastCopies().empty()) << "nothing to emit from";
    // The effect holds for 0.5 s plus the 0.5 s pause. The first check falls just short of that
    // second and the next one, 0.1 s later, just past it.
    Seconds(0.95f);
    EXPECT_TRUE(bare->IsParticleFX());
    Seconds(0.1f);
    EXPECT_FALSE(bare->IsParticleFX());
}

TEST_F(CombatEffectPlayer, DeactivationMidEffectReleasesTheTurn)
{
    player.fx->PlayFX(ParticleType::Heal);
    // One frame is enough to start the effect and far too short to finish it, as the pause alone
    // lasts 0.5 s. The release seen below can therefore only come from the deactivation.
    Frames(1);
    ASSERT_TRUE(player.self->IsAnimating());
    ASSERT_TRUE(hand->IsAnimationActive());
    player.self->gameObject()->SetActive(false);
    // No frame runs between SetActive and these checks, so the release has to happen within the
    // call itself.
    EXPECT_FALSE(player.self->IsAnimating());
    EXPECT_FALSE(hand->IsAnimationActive());
    EXPECT_TRUE(endTurn->enabled());
}

TEST_F(CombatEffectPlayer, EmissionSpreadGrowsWithTheSpriteCount)
{
    // The scale is half the sprite count but never below 1: three sprites give 1.5, ten give 5,
    // and one or two both give 1.
    for (auto [sprites, scale] : {std::pair{1, 1.f}, {2, 1.f}, {3, 1.5f}, {10, 5.f}}) {
        auto* go = engine::GameObject::Create("Sprites");
        auto* fx = go->AddComponent<DisperseFXAmongRenderers>();
        for (int i = 0; i < sprites; ++i)
            engine::GameObject::Create("s", go)->AddComponent<engine::SpriteRenderer>();
        // An inactive child without a sprite renderer, which must not raise the count.
        engine::GameObject::Create("hidden", go)->SetActive(false);
        fx->Initialize();
        EXPECT_EQ(fx->ScaleEmissions(), scale) << sprites;
    }
}

// One template spread over n sprites: each copy emits from its own sprite with ⌈r/n⌉ up to
// scale × ⌈r/n⌉ per second and bursts divided the same way, and lives twice the main duration.
TEST_F(CombatEffectPlayer, TheSpreadDividesRateAndBurstsAmongTheSprites)
{
    struct Row {
        int sprites;
        float low, high;
    };
    // With a rate of 10, three sprites get ⌈10/3⌉ = 4 at scale 1.5, so 4 to 6. Four get ⌈10/4⌉ = 3
    // at scale 2, so 3 to 6. With one or two the scale is 1 and both ends are equal.
    for (Row r : {Row{1, 10.f, 10.f}, Row{2, 5.f, 5.f}, Row{3, 4.f, 6.f}, Row{4, 3.f, 6.f}}) {
        SCOPED_TRACE(r.sprites);
        ParticleTemplate t;
        t.main.duration = 0.5f;
        t.main.looping = false;
        t.main.playOnAwake = false;
        t.emission.rateOverTime = 10.f;
        engine::ParticleBurst b;
        b.time = 0.2f;
        // The same number as the rate, so one low and high pair serves for both checks. Three
        // cycles differ from the default of 1, which shows that the copy does not take them over.
        b.count = 10.f;
        b.cycles = 3;
        t.emission.bursts = {b};
        particles->SetParticleSystem(ParticleType::Heal, t);

        auto* go = engine::GameObject::Create("Client");
        auto* fx = go->AddComponent<DisperseFXAmongRenderers>();
        // Kept in creation order, because copy i is expected to emit from sprite i.
        std::vector<engine::SpriteRenderer*> sprites;
        for (int i = 0; i < r.sprites; ++i)
            sprites.push_back(engine::GameObject::Create("s", go)->AddComponent<engine::SpriteRenderer>());
        fx->Initialize();
        fx->PlayFX(ParticleType::Heal);
        // The copies are made when the effect leaves the queue, so one frame must pass before they
        // can be looked at.
        Frames(1);
        ASSERT_EQ(fx->LastCopies().size(), static_cast<size_t>(r.sprites));
        for (size_t i = 0; i < sprites.size(); ++i) {
            engine::ParticleSystem* copy = fx->LastCopies()[i].Get();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->emission.rateOverTime, engine::FloatRange(r.low, r.high));
            ASSERT_EQ(copy->emission.bursts.size(), 1u);
            EXPECT_EQ(copy->emission.bursts[0].count, engine::FloatRange(r.low, r.high));
            EXPECT_EQ(copy->emission.bursts[0].time, 0.2f);
            EXPECT_EQ(copy->emission.bursts[0].cycles, 1) << "other burst settings at their defaults";
            EXPECT_EQ(copy->shape.spriteRenderer.Get(), sprites[i]);
            // These sprites are direct children of the client, so the parent whose space is used
            // is the client itself.
            EXPECT_EQ(copy->main.customSimulationSpace.Get(), go);
            EXPECT_TRUE(copy->isPlaying());
        }
        Seconds(0.9f);
        EXPECT_NE(fx->LastCopies()[0].Get(), nullptr) << "the copies outlive the effect's turn";
        // Brings the total to about 1.05 s, just past the copies' life of 1 s. The list keeps its
        // handles after the objects are gone, and Get() then returns null.
        Seconds(0.15f);
        for (const auto& copy : fx->LastCopies()) EXPECT_EQ(copy.Get(), nullptr) << "gone after 2 × 0.5 s";
        // Clears this row's client away and lets a frame pass, so the next row starts without it.
        engine::Destroy(go);
        Frames(1);
    }
}

// Each copy is made under the combatant and moved under its sprite's parent without moving in the
// world, and simulates in that parent's space.
TEST_F(CombatEffectPlayer, CopiesKeepTheirWorldPlacementUnderTheSpritesParent)
{
    auto* go = engine::GameObject::Create("Client");
    go->transform().localPosition = {3.f, 1.f, 0.f};
    go->transform().localRotation = 20.f;
    auto* fx = go->AddComponent<DisperseFXAmongRenderers>();
    auto* head = engine::GameObject::Create("Head", go);
    // The head is moved, turned and scaled so that its space differs from the client's. A copy
    // that kept its local values when moved under it would land at the head, 2 units from the
    // client's position.
    head->transform().localPosition = {0.f, 2.f, 0.f};
    head->transform().localRotation = -35.f;
    head->transform().localScale = {1.5f, 1.5f, 1.f};
    auto* hair = engine::GameObject::Create("Hair", head)->AddComponent<engine::SpriteRenderer>();
    // The hair hangs under the head and the chair directly under the client, so one copy changes
    // to a different space and the other stays in the client's.
    auto* chair = engine::GameObject::Create("Chair", go)->AddComponent<engine::SpriteRenderer>();
    fx->Initialize();
    fx->PlayFX(ParticleType::EnemyHit);
    Frames(1);
    ASSERT_EQ(fx->LastCopies().size(), 2u);
    // Both copies are expected here, at the client's own position, wherever their sprites are.
    const engine::Vec3 world = go->transform().position();
    for (auto [copyRef, sprite] : {std::pair{fx->LastCopies()[0], hair}, std::pair{fx->LastCopies()[1], chair}}) {
        engine::ParticleSystem* copy = copyRef.Get();
        ASSERT_NE(copy, nullptr);
        engine::GameObject* parent = sprite->transform().parent();
        EXPECT_EQ(copy->transform().parent(), parent);
        EXPECT_EQ(copy->main.customSimulationSpace.Get(), parent);
        const engine::Vec3 at = copy->transform().position();
        // A small tolerance is needed, because the placement is converted through the head's
        // rotation and scale and back.
        EXPECT_NEAR(at.x, world.x, 1e-4f);
        EXPECT_NEAR(at.y, world.y, 1e-4f);
        EXPECT_NEAR(copy->transform().rotation(), go->transform().rotation(), 1e-3f);
    }
}

// A blow's particles that fly into the stylist's collider make her flinch: once per effect copy,
// however many of its particles land.
TEST_F(CombatEffectPlayer, ParticlesFlyingIntoThePlayersColliderMakeHerFlinch)
{
    auto* body = player.self->gameObject()->AddComponent<engine::CircleCollider2D>();
    body->radius = 1.f;
    // Counts over the whole history, so the checks compare against the number taken before the
    // first throw.
    auto countHurts = [&] {
        return std::count(player.Triggers().begin(), player.Triggers().end(), std::string("Hurt"));
    };
    auto throwAtPlayer = [&](engine::ParticleSystem* ps, int count) {
        ps->Emit(count);
        // particles() gives read-only access, so the cast is what lets the test aim them. A
        // particle at (3, 0) gets a velocity of -180 along x and covers the 3 units to the origin
        // in a single step.
        for (auto& p : const_cast<std::vector<engine::ParticleSystem::Particle>&>(ps->particles()))
            p.velocity = (engine::Vec2{0, 0} - p.position) * 60.f; // there in one 1/60 s step
        // Steps this one system directly, so a hit is recorded before the call returns and no
        // engine frame is needed.
        ps->Simulate(1.f / 60.f);
    };
    auto makeEmitter = [&](bool collides) {
        auto* ps = engine::GameObject::Create("Blow")->AddComponent<engine::ParticleSystem>();
        // Stopped so that it emits only what Emit asks for, which keeps the particle counts exact.
        ps->Stop(true);
        // The aim is worked out from particle positions, so these must be world positions. In the
        // emitter's own space the particles would sit at (0, 0) and get no velocity at all.
        ps->main.simulationSpace = engine::SimulationSpace::World;
        ps->main.startLifetime = 5.f;
        // With no speed and no radius, the particles all start at the emitter's point and move
        // only as the throw tells them to.
        ps->main.startSpeed = 0.f;
        ps->shape.radius = 0.f;
        ps->collision.enabled = collides;
        // Three units away, well outside the collider's radius of 1, so a particle has to fly in
        // to touch it.
        ps->transform().localPosition = {3.f, 0.f, 0.f};
        return ps;
    };
    const auto before = countHurts();
    engine::ParticleSystem* blow = makeEmitter(true);
    throwAtPlayer(blow, 5);
    EXPECT_EQ(countHurts(), before + 1);
    throwAtPlayer(blow, 5);
    EXPECT_EQ(countHurts(), before + 1) << "the same effect flinches once";
    throwAtPlayer(makeEmitter(true), 2);
    EXPECT_EQ(countHurts(), before + 2) << "a new effect, a new flinch";
    throwAtPlayer(makeEmitter(false), 2);
    EXPECT_EQ(countHurts(), before + 2) << "particles without collision pass through";
}

TEST_F(CombatEffectPlayer, TemplatesByTypeAndTheOutOfRangeError)
{
    ParticleTemplate t;
    t.main.duration = 2.5f;
    particles->SetParticleSystem(ParticleType::Minigame, t);
    EXPECT_EQ(particles->GetParticleSystem(ParticleType::Minigame).main.duration, 2.5f);
    // Each type must have a template from the start, with a duration above 0, including those no
    // test has set.
    for (int v = 0; v < Quorvane::Combat::UI::ParticleTypeCount; ++v)
        EXPECT_GT(particles->GetParticleSystem(static_cast<ParticleType>(v)).main.duration, 0.f);
    try {
        // The error has to come from the call itself and not later, when the effect would have
        // played. An exception of another type is not caught here and fails the test too.
        player.fx->PlayFX(static_cast<ParticleType>(14));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("particleType"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("14"), std::string::npos);
    }
    // The refused effect must not stay behind in the queue.
    EXPECT_EQ(player.fx->QueuedCount(), 0);

    // A second manager removes itself and leaves the first in charge.
    auto* second = engine::GameObject::Create("Second");
    second->AddComponent<ParticleSystemManager>();
    Frames(1);
    EXPECT_EQ(ParticleSystemManager::Instance.Get(), particles);
}

TEST_F(CombatEffectPlayer, AnimatorsNameTheirTriggers)
{
    // The pose is given to the player alone; the enemy gets the bare trigger, so its expected name
    // does not depend on the pose.
    struct Row {
        AnimationTriggers trigger;
        EffectType pose;
        const char* player;
        const char* enemy;
    };
    // A pose changes the player's name only where it fits the trigger: Summon_Attack turns Attack
    // into SummonAttack, while Summon_Status leaves it as it is, and Hurt ignores the pose. The
    // enemy answers Thinking, Victory and Dismiss with Idle.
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
        // Set before the trigger in every row, Summon_None included, so no row depends on the pose
        // of the one before.
        player.animator->PlaySummon(r.pose);
        player.animator->PlayAnimation(r.trigger);
        enemy.animator->PlayAnimation(r.trigger);
        EXPECT_EQ(player.Triggers().back(), r.player);
        EXPECT_EQ(enemy.Triggers().back(), r.enemy);
        EXPECT_TRUE(player.animator->IsTriggerSet(r.player));
        // Just past the 0.05 s after which the player's trigger clears.
        Seconds(0.06f);
        EXPECT_FALSE(player.animator->IsTriggerSet(r.player)) << "the player's triggers clear after 0.05 s";
        EXPECT_TRUE(enemy.animator->IsTriggerSet(r.enemy)) << "the enemy's stay";
    }
    const size_t before = player.Triggers().size();
    // The two animators treat an unknown trigger differently: the player's throws and records
    // nothing, the enemy's falls back to Idle.
    EXPECT_THROW(player.animator->PlayAnimation(static_cast<AnimationTriggers>(11)), std::invalid_argument);
    EXPECT_EQ(player.Triggers().size(), before);
    enemy.animator->PlayAnimation(static_cast<AnimationTriggers>(11));
    EXPECT_EQ(enemy.Triggers().back(), "Idle");
}

} // namespace
