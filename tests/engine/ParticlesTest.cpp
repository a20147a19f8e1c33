// Particle effects: how many particles the emission makes and when, how long they live, Stop,
// simulation spaces and shapes, what is drawn, and templates read from data.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Assets.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Runs particle emitters through frames with Seconds, or by hand with Emit and Simulate where the
// exact step matters, then reads back particle counts, positions, draw items and batched geometry.
// Make hands out an emitter that makes nothing by itself, so a test switches on just what it is
// about. The last test goes from JSON text through ParticleTemplates to a live emitter, then
// through texts that must be refused. The template cache is static, so SetUp and TearDown both
// clear it to keep tests independent.
class ParticlesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ParticleSystem::InstallSystem();
        ParticleTemplates::ClearCache();
    }
    void TearDown() override
    {
        ParticleTemplates::ClearCache();
        EngineTest::TearDown();
    }
    // An emitter that only does what the case asks: long-lived, still particles, no rate.
    ParticleSystem* Make(const std::string& name = "fx")
    {
        GameObject* g = GameObject::Create(name);
        // The component wakes and starts playing inside AddComponent, so the settings below reach
        // a running emitter. No frame passes in between, so nothing is emitted with the default
        // settings.
        auto* ps = g->AddComponent<ParticleSystem>();
        // Far longer than any emission case runs (3 s at most), so there the number of live
        // particles equals the number emitted.
        ps->main.startLifetime = 100.f;
        ps->main.startSpeed = 0.f;
        ps->main.duration = 1.f;
        ps->main.looping = false;
        ps->emission.rateOverTime = 0.f;
        return ps;
    }
};

} // namespace

TEST_F(ParticlesTest, EmissionCountsFromRateAndBursts)
{
    struct Case {
        const char* what;
        FloatRange rate;
        std::vector<ParticleBurst> bursts;
        float duration;
        bool looping;
        float seconds;
        // A negative tolerance marks the ranged row: expected is ignored and the count is checked
        // against 3 to 6 instead.
        int expected, tolerance;
    };
    // A burst reads time, count, cycles, interval. {0.5, 7, 3, 0.1} fires at 0.5, 0.6 and 0.7 s:
    // nothing by 0.45 s, 3 x 7 = 21 by 1 s. Zero cycles repeat until the duration ends, both ends
    // included: 0, 0.25, 0.5, 0.75 and 1 s make 5. When looping, the burst fires again on each
    // pass: at 0, 1 and 2 s within 2.5 s, 3 x 5 = 15. The rate rows allow one particle more or
    // less, since the last one may fall on either side of the final frame.
    const Case cases[] = {
        {"rate 10/s over 1 s", 10.f, {}, 1.f, false, 1.f, 10, 1},
        {"rate stops with a non-looping duration", 10.f, {}, 1.f, false, 3.f, 10, 1},
        {"rate goes on when looping", 10.f, {}, 1.f, true, 3.f, 30, 1},
        {"a burst before its time", 0.f, {{0.5f, 7.f, 3, 0.1f}}, 1.f, false, 0.45f, 0, 0},
        {"a burst of three cycles", 0.f, {{0.5f, 7.f, 3, 0.1f}}, 1.f, false, 1.f, 21, 0},
        {"a burst at the start", 0.f, {{0.f, 12.f, 1, 0.01f}}, 1.f, false, 0.02f, 12, 0},
        {"a burst at the very end", 0.f, {{1.f, 4.f, 1, 0.01f}}, 1.f, false, 1.5f, 4, 0},
        {"a looping burst every pass", 0.f, {{0.f, 5.f, 1, 0.01f}}, 1.f, true, 2.5f, 15, 0},
        {"endless cycles fill the duration", 0.f, {{0.f, 1.f, 0, 0.25f}}, 1.f, false, 2.f, 5, 0},
        {"a ranged count stays in range", 0.f, {{0.f, {3.f, 6.f}, 1, 0.01f}}, 1.f, false, 0.1f, 0, -1},
    };
    for (const Case& c : cases) {
        // Drops the emitter of the case before, so a single one runs while the frames advance.
        Engine::Shutdown();
        ParticleSystem* ps = Make();
        ps->emission.rateOverTime = c.rate;
        ps->emission.bursts = c.bursts;
        ps->main.duration = c.duration;
        ps->main.looping = c.looping;
        Seconds(c.seconds);
        if (c.tolerance < 0) {
            EXPECT_GE(ps->particleCount(), 3) << c.what;
            EXPECT_LE(ps->particleCount(), 6) << c.what;
        } else {
            EXPECT_NEAR(ps->particleCount(), c.expected, c.tolerance) << c.what;
        }
    }
}

// Five particles are born at 0 s and live 0.5 s, while emission ends at 0.2 s. At 0.45 s all five
// remain and the effect counts as playing but not emitting; at 0.55 s they are dead and playing
// ends by itself, without a call to Stop.
TEST_F(ParticlesTest, ParticlesDieAtTheEndOfTheirLifeAndThenTheEffectStops)
{
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 0.5f;
    ps->main.duration = 0.2f;
    ps->emission.bursts = {{0.f, 5.f, 1, 0.01f}};
    Seconds(0.45f);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->isPlaying()) << "an effect that stopped emitting plays on while its particles live";
    EXPECT_FALSE(ps->isEmitting());
    Seconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Ranged lifetimes: every particle dies within its range.
    ps->main.startLifetime = {0.2f, 0.4f};
    // Emit works on an effect that has already stopped, and its particles still age with the
    // frames. At 0.15 s none has reached the shortest life of 0.2 s; at 0.42 s all are past the
    // longest, 0.4 s.
    ps->Emit(50);
    Seconds(0.15f);
    EXPECT_EQ(ps->particleCount(), 50);
    Seconds(0.27f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticlesTest, StopEndsEmissionAndMayClear)
{
    ParticleSystem* ps = Make();
    ps->main.looping = true;
    ps->main.startLifetime = 1.f;
    ps->emission.rateOverTime = 20.f;
    Seconds(0.5f);
    const int before = ps->particleCount();
    // 20 per second over half a second gives 10, with one to spare for frame rounding.
    EXPECT_NEAR(before, 10, 1);
    ps->Stop();
    // Stop ends playing at once, even with particles alive, unlike an effect that runs out and
    // plays on until its last particle dies.
    EXPECT_FALSE(ps->isPlaying());
    // The oldest particle is about 0.8 s old after this, still under its life of 1 s, so the count
    // must not change. After the next 0.75 s even the youngest is past 1 s.
    Seconds(0.3f);
    EXPECT_EQ(ps->particleCount(), before) << "no new particles, the old ones live on";
    Seconds(0.75f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    Seconds(0.5f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    // With true the living particles go in the same call; no frame has to pass.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);

    // A template's builder may turn playing on wake off before the emitter wakes.
    Template t{"quiet", [](GameObject& g) { g.AddComponent<ParticleSystem>()->main.playOnAwake = false; }};
    EXPECT_FALSE(Instantiate(t)->GetComponent<ParticleSystem>()->isPlaying());
    // On a live object the component wakes before AddComponent returns, so changing playOnAwake
    // afterwards would come too late. That is why the quiet case goes through a template's
    // builder.
    EXPECT_TRUE(GameObject::Create("loud")->AddComponent<ParticleSystem>()->isPlaying()) << "plays on wake by default";
}

// Each row emits one still particle, then moves the emitter to (5, 0) and the room to (0, 3). No
// step is simulated in between, so the drawn position shows only how the stored position is
// carried into the world.
TEST_F(ParticlesTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter)
{
    struct Case {
        SimulationSpace space;
        bool withCustom;
        Vec2 expected; // world position of a particle born at the origin, after the moves below
    };
    const Case cases[] = {
        {SimulationSpace::Local, false, {5, 0}},  // follows the emitter
        {SimulationSpace::World, false, {0, 0}},  // stays where it was born
        {SimulationSpace::Custom, true, {0, 3}},  // follows the other object only
        {SimulationSpace::Custom, false, {0, 0}}, // no object given: the world
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = Make();
        // A zero radius removes the random birth offset, so the particle starts exactly at the
        // emitter.
        ps->shape.radius = 0.f;
        ps->main.simulationSpace = c.space;
        GameObject* room = GameObject::Create("room");
        if (c.withCustom) ps->main.customSimulationSpace = room;
        ps->Emit(1);
        ps->transform().localPosition = {5, 0, 0};
        room->transform().localPosition = {0, 3, 0};
        const auto& items = ps->BuildDrawItems(nullptr);
        ASSERT_EQ(items.size(), 1u);
        // Corners 0 and 2 lie opposite each other, so their mean is the quad's centre whatever its
        // size.
        const Vec2 centre = (items[0].corners[0] + items[0].corners[2]) * 0.5f;
        EXPECT_NEAR(centre.x, c.expected.x, 1e-4f) << static_cast<int>(c.space) << c.withCustom;
        EXPECT_NEAR(centre.y, c.expected.y, 1e-4f) << static_cast<int>(c.space) << c.withCustom;
    }

    // Gravity pulls down the world; speed carries particles out of the circle.
    ParticleSystem* ps = Make();
    ps->main.simulationSpace = SimulationSpace::World;
    ps->main.gravityModifier = 1.f;
    ps->shape.radius = 0.f;
    ps->Emit(1);
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);
    // 100 steps of 0.01 s are 1 s of fall, ideally 4.905 units. Adding up velocity step by step
    // errs by about 9.81 x 0.01 / 2 = 0.049, which the tolerance of 0.06 must cover; longer steps
    // would need a wider one.
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.06f);
    // Removes the fallen particle, which would otherwise fail the distance checks below.
    ps->Clear();
    ps->main.startSpeed = 2.f;
    ps->main.gravityModifier = 0.f;
    ps->shape.radius = 1.f;
    ps->Emit(20);
    ps->Simulate(0.5f);
    // Particles fly straight out from the centre, so each adds 2 x 0.5 = 1 to a birth distance
    // between 0 and 1 and ends between 1 and 2 from the origin.
    for (const auto& p : ps->particles()) {
        EXPECT_LE(p.position.Length(), 2.f + 1e-4f);
        EXPECT_GE(p.position.Length(), 1.f - 1e-4f) << "at least a second's half of speed 2 from within radius 1";
    }
}

// The emitter stays at the origin while the sprite's object stands at (10, 20), so positions near
// the sprite prove that its renderer, not the emitter, places the births. World space lets them be
// read directly as world coordinates.
TEST_F(ParticlesTest, ASpriteShapeEmitsFromTheSpritesRectangle)
{
    GameObject* hair = GameObject::Create("hair");
    hair->transform().localPosition = {10, 20, 0};
    auto* sr = hair->AddComponent<SpriteRenderer>();
    auto sprite = std::make_shared<Sprite>();
    // With this pivot the 4 x 2 rectangle spans x 10 to 14 and y 20 to 22. A centred pivot would
    // give 8 to 12 and 19 to 21 and fail the bounds below.
    sprite->Pivot = {0, 0}; // bottom-left
    sr->sprite = sprite;
    sr->size = {4, 2};
    ParticleSystem* ps = Make();
    ps->main.simulationSpace = SimulationSpace::World;
    ps->shape.shapeType = ParticleShapeType::Sprite;
    ps->shape.spriteRenderer = sr;
    // Births are random, so it takes many of them for the spread checks (over 3 of 4 wide, over
    // 1.5 of 2 high) to hold reliably.
    ps->Emit(200);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& p : ps->particles()) {
        minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y), maxY = std::max(maxY, p.position.y);
    }
    EXPECT_GE(minX, 10.f);
    EXPECT_LE(maxX, 14.f);
    EXPECT_GE(minY, 20.f);
    EXPECT_LE(maxY, 22.f);
    EXPECT_GT(maxX - minX, 3.f) << "spread over the whole rectangle";
    EXPECT_GT(maxY - minY, 1.5f);
}

TEST_F(ParticlesTest, DrawnQuadsTakeTheirColourAndSizeFromTheirAge)
{
    ParticleSystem* ps = Make();
    ps->main.startLifetime = 2.f;
    ps->main.startSize = 0.5f;
    ps->main.startColor = ColorRange(Color(1, 0.5f, 0, 1));
    ps->shape.radius = 0.f;
    ps->colorOverLifetime.enabled = true;
    // At a quarter of its life the gradient is a quarter of the way between the keys: (0.75, 1, 1,
    // 0.75). Multiplied by the start colour (1, 0.5, 0, 1) this gives red 0.75, green 0.5 and
    // alpha 0.75.
    ps->colorOverLifetime.color.keys = {{0.f, Color(1, 1, 1, 1)}, {1.f, Color(0, 1, 1, 0)}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1.f;
    ps->sizeOverLifetime.end = 0.f;
    ps->renderer.sprite = std::make_shared<Sprite>();
    ps->transform().localScale = {2, 2, 1}; // local space: sizes grow with the emitter
    ps->Emit(1);
    ps->Simulate(0.5f); // a quarter of its life
    const auto& items = ps->BuildDrawItems(nullptr);
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& d = items[0];
    EXPECT_EQ(d.kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(d.sprite, ps->renderer.sprite);
    EXPECT_NEAR(d.color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(d.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(d.color.a, 0.75f, 1e-4f);
    // Start size 0.5, times the emitter's scale 2, times the size over lifetime, which has gone
    // from 1 to 0.75 at a quarter, is 0.75. The two edges meeting at corner 0 are both measured,
    // so the quad must be square.
    EXPECT_NEAR((d.corners[3] - d.corners[0]).Length(), 0.5f * 2.f * 0.75f, 1e-4f);
    EXPECT_NEAR((d.corners[1] - d.corners[0]).Length(), 0.75f, 1e-4f);

    // Storage is reserved on Play: a long run moves no particle in memory.
    ParticleSystem* busy = Make("busy");
    busy->main.maxParticles = 300;
    busy->main.looping = true;
    busy->main.startLifetime = 1.f;
    busy->emission.rateOverTime = 250.f;
    Seconds(0.2f);
    // Taken with about 50 particles alive. The count then climbs to about 250 (250 per second,
    // each living 1 s), so a vector that had to grow on the way would show a new address. The
    // lower bound of 240 makes sure the count really got there.
    const ParticleSystem::Particle* storage = busy->particles().data();
    Seconds(3.f);
    EXPECT_EQ(busy->particles().data(), storage);
    EXPECT_LE(busy->particleCount(), 300);
    EXPECT_GE(busy->particleCount(), 240);
}

// Emitters of one picture drawn one after another share one batch; another picture or blend starts
// its own. The batch's triangles are the particles' quads, indices relative to the batch.
TEST_F(ParticlesTest, ParticlesOfOnePictureBatchIntoOneGeometryItem)
{
    auto picture = std::make_shared<Sprite>();
    auto other = std::make_shared<Sprite>();
    auto make = [&](SpritePtr sprite, BlendMode blend, int count) {
        ParticleSystem* ps = Make();
        ps->renderer.sprite = sprite;
        ps->renderer.blend = blend;
        ps->main.startSize = 0.5f;
        ps->Emit(count);
        return ps;
    };
    ParticleSystem* a = make(picture, BlendMode::Alpha, 3);
    ParticleSystem* b = make(picture, BlendMode::Alpha, 2);
    ParticleSystem* c = make(other, BlendMode::Alpha, 1);
    ParticleSystem* d = make(picture, BlendMode::Additive, 1);
    DrawList list;
    DrawItem batch, made;
    // With no batch to join, the emitter starts one, fills in the last argument and returns true.
    // False means its quads went into the batch passed in, which then grows in place.
    ASSERT_TRUE(a->AppendGeometry(list, nullptr, nullptr, batch));
    EXPECT_FALSE(b->AppendGeometry(list, nullptr, &batch, made)) << "joins the batch";
    EXPECT_EQ(batch.kind, DrawItem::Kind::Geometry);
    EXPECT_EQ(batch.sprite, picture);
    EXPECT_EQ(batch.vertexCount, 4 * 5);
    EXPECT_EQ(batch.indexCount, 6 * 5);
    ASSERT_EQ(list.indices.size(), 30u);
    for (int i : list.indices) EXPECT_LT(i, batch.vertexCount);
    // Each quad takes 4 vertices and 6 indices, so index 24 opens the fifth quad, whose first
    // vertex is 4 x 4 = 16. It belongs to b, so b's indices carry on from a's 12 vertices.
    EXPECT_EQ(list.indices[24], 16) << "the fifth quad starts at vertex 16 of the batch";
    EXPECT_TRUE(c->AppendGeometry(list, nullptr, &batch, made)) << "another picture";
    // Vertices of all batches share one array: the new batch begins after the 20 already there.
    // Its indices still count from 0, so whoever reads them must add firstVertex.
    EXPECT_EQ(made.firstVertex, 20);
    EXPECT_EQ(list.indices[30], 0) << "indices start again in the new batch";
    DrawItem additive;
    // The picture is the same as the batch's here, so the blend alone keeps this emitter out of
    // it.
    EXPECT_TRUE(d->AppendGeometry(list, nullptr, &batch, additive)) << "another blend";
    EXPECT_EQ(batch.vertexCount, 20) << "the first batch is left as it was";
}

// A particle that flies into a collider has hit it: it dies and the collider's object hears of it
// once per step. One born inside, or a collider switched off, is no hit.
TEST_F(ParticlesTest, ParticlesThatFlyIntoAColliderReportTheHit)
{
    struct Catcher : Component, IParticleCollisionHandler {
        int hits = 0;
        ParticleSystem* from = nullptr;
        void OnParticleCollision(ParticleSystem& system) override
        {
            ++hits;
            from = &system;
        }
    };
    GameObject* target = GameObject::Create("target");
    target->transform().localPosition = {5, 0, 0};
    auto* box = target->AddComponent<BoxCollider2D>();
    auto* catcher = target->AddComponent<Catcher>();
    // Aimed: a ring of particles around the box, all flying inwards in the same step.
    ParticleSystem* ring = Make("ring");
    ring->main.simulationSpace = SimulationSpace::World;
    ring->main.startSpeed = 0.f;
    ring->collision.enabled = true;
    ring->transform().localPosition = {5, 0, 0};
    ring->shape.radius = 1.f;
    // Births lie exactly 1 from the box's centre, while the box's corners reach only about 0.71,
    // so every particle starts outside.
    ring->shape.radiusThickness = 0.f; // on the circle, outside the unit box
    ring->Emit(6);
    // With speed 0 nothing moves in this step, so it must not add a hit to the one expected below.
    ring->Simulate(0.01f);
    // The circle shape sends particles outwards, so inward velocities are written straight into
    // the emitter's particles. A particle 1 away gets speed 60 and covers that distance in the
    // next step.
    for (auto& p : const_cast<std::vector<ParticleSystem::Particle>&>(ring->particles()))
        p.velocity = (Vec2{5, 0} - p.position) * 60.f; // to the centre in 1/60 s
    ring->Simulate(1.f / 60.f);
    // Six particles hit in this step, yet the handler is called once, with the emitter and not the
    // single particles.
    EXPECT_EQ(catcher->hits, 1) << "one report per step";
    EXPECT_EQ(catcher->from, ring);
    EXPECT_EQ(ring->particleCount(), 0) << "every one that hit died";

    // Born inside the box: no hit, they fly out and live on.
    ParticleSystem* born = Make("born");
    born->transform().localPosition = {5, 0, 0};
    born->main.simulationSpace = SimulationSpace::World;
    born->main.startSpeed = 1.f;
    born->shape.radius = 0.f;
    born->collision.enabled = true;
    born->Emit(5);
    catcher->hits = 0;
    // They move 0.1 from the centre and are still inside the box, whose half width is 0.5. Overlap
    // alone is therefore no hit; a particle has to come in from outside.
    born->Simulate(0.1f);
    EXPECT_EQ(catcher->hits, 0);
    EXPECT_EQ(born->particleCount(), 5);

    // A collider that is off catches nothing.
    box->SetEnabled(false);
    // The ring lost all its particles to the first hit, so these three are the only ones it holds.
    ring->Emit(3);
    ring->Simulate(0.01f);
    for (auto& p : const_cast<std::vector<ParticleSystem::Particle>&>(ring->particles()))
        p.velocity = (Vec2{5, 0} - p.position) * 60.f;
    ring->Simulate(1.f / 60.f);
    EXPECT_EQ(catcher->hits, 0);
    EXPECT_EQ(ring->particleCount(), 3);
}

TEST_F(ParticlesTest, TemplatesAreReadAppliedAndRefusedNamingTheField)
{
    // A number stands for a constant, a pair in brackets for a range from lowest to highest, as in
    // startSpeed and startLifetime.
    const char* json = R"({
      "main": { "duration": 0.8, "looping": false, "startLifetime": [0.4, 0.8], "startSpeed": 2,
                "startColor": ["#FF0000", "#00FF0080"], "gravityModifier": -0.5,
                "simulationSpace": "custom", "maxParticles": 64, "playOnAwake": false },
      "emission": { "rateOverTime": 12, "bursts": [ { "time": 0.1, "count": [4, 8], "cycles": 2, "interval": 0.2 } ] },
      "shape": { "type": "sprite" },
      "colorOverLifetime": [ { "t": 0, "color": "#FFFFFFFF" }, { "t": 0.5, "color": "#FFFFFF80" },
                             { "t": 1, "color": "#FFFFFF00" } ],
      "sizeOverLifetime": { "start": 1, "end": 0.5 },
      "renderer": { "blend": "additive", "sortingLayer": "FX", "sortingOrder": 3 },
      "collision": { "enabled": true }
    })";
    TempDir dir;
    std::filesystem::create_directories(dir / "particles");
    TempDir::Write(dir / "particles/heal.json", json);
    // The asset root is shared by the whole program, so it is put back as soon as loading is done.
    const std::string oldRoot = Assets::Root();
    Assets::SetRoot(dir.Path());
    // The name alone is enough: Load looks for particles/heal.json under the root. A second call
    // must return the same object from the cache, and a missing file throws.
    auto desc = ParticleTemplates::Load("heal");
    EXPECT_EQ(ParticleTemplates::Load("heal").get(), desc.get());
    EXPECT_THROW(ParticleTemplates::Load("missing"), ParticleTemplateError);
    Assets::SetRoot(oldRoot);

    ParticleSystem* ps = Make();
    GameObject* room = GameObject::Create("room");
    ps->main.customSimulationSpace = room;
    // A template can ask for custom space but cannot name an object of the scene, so applying it
    // must leave the one already set alone.
    desc->ApplyTo(*ps);
    EXPECT_FLOAT_EQ(ps->main.duration, 0.8f);
    EXPECT_FALSE(ps->main.looping);
    EXPECT_EQ(ps->main.startLifetime, FloatRange(0.4f, 0.8f));
    EXPECT_TRUE(ps->main.startSpeed.IsConstant());
    EXPECT_EQ(ps->main.startColor.max, Color::Hex(0x00FF0080));
    EXPECT_FLOAT_EQ(ps->main.gravityModifier, -0.5f);
    EXPECT_EQ(ps->main.simulationSpace, SimulationSpace::Custom);
    EXPECT_EQ(ps->main.customSimulationSpace.Get(), room) << "the scene reference stays";
    EXPECT_EQ(ps->main.maxParticles, 64);
    EXPECT_EQ(ps->emission.rateOverTime, FloatRange(12.f));
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, FloatRange(4.f, 8.f));
    EXPECT_EQ(ps->emission.bursts[0].cycles, 2);
    EXPECT_EQ(ps->shape.shapeType, ParticleShapeType::Sprite);
    ASSERT_EQ(ps->colorOverLifetime.color.keys.size(), 3u);
    // 0.25 lies halfway between the keys at 0 (alpha 1) and 0.5 (alpha 0x80, 128 of 255), so the
    // alpha is their mean, about 0.751.
    EXPECT_NEAR(ps->colorOverLifetime.color.Evaluate(0.25f).a, (1.f + 128.f / 255.f) / 2.f, 1e-4f);
    EXPECT_TRUE(ps->sizeOverLifetime.enabled);
    EXPECT_EQ(ps->renderer.blend, BlendMode::Additive);
    EXPECT_EQ(ps->renderer.sortingLayerName, "FX");
    EXPECT_EQ(ps->renderer.sortingOrder, 3);
    EXPECT_TRUE(ps->collision.enabled);

    struct Bad {
        const char* json;
        const char* field;
    };
    // The field is the dotted path into the JSON, with list positions counted from 0, so the
    // second colour key's time is colorOverLifetime[1].t. Unknown keys such as "mian" are refused
    // and not skipped. Ranges must rise, key times must not go back, and numbers must fit a float:
    // 1e39 is beyond its maximum of about 3.4e38.
    const Bad bad[] = {
        {"[1, 2", "not valid JSON"},
        {R"({"mian": {}})", "mian"},
        {R"({"main": {"duration": "long"}})", "main.duration"},
        {R"({"main": {"looping": true, "duration": 0}})", "main.duration"},
        {R"({"main": {"startSize": [2, 1]}})", "main.startSize"},
        {R"({"main": {"simulationSpace": "galaxy"}})", "main.simulationSpace"},
        {R"({"main": {"maxParticles": 0}})", "main.maxParticles"},
        {R"({"emission": {"bursts": [{"time": 0}]}})", "emission.bursts[0].count"},
        {R"({"emission": {"rateOverTime": -1}})", "emission.rateOverTime"},
        {R"({"shape": {"type": "cone"}})", "shape.type"},
        {R"({"colorOverLifetime": [{"t": 0.5, "color": "#FFF"}]})", "colorOverLifetime[0].color"},
        {R"({"colorOverLifetime": [{"t": 0.5, "color": "#FFFFFF"}, {"t": 0.2, "color": "#FFFFFF"}]})",
         "colorOverLifetime[1].t"},
        {R"({"renderer": {"blend": "multiply"}})", "renderer.blend"},
        {R"({"collision": {"enabled": 1}})", "collision.enabled"},
        {R"({"renderer": {"sprite": "svg/none.svg"}})", "renderer.sprite"},
        {R"({"renderer": {"sprite": "svg/../../etc/x.svg"}})", "renderer.sprite"},
        // Values that parse but would stall every frame the effect plays.
        {R"({"emission": {"bursts": [{"count": 1, "cycles": 2000000000, "interval": 0}]}})", "emission.bursts[0].cycles"},
        {R"({"emission": {"bursts": [{"count": 1e9}]}})", "emission.bursts[0].count"},
        {R"({"emission": {"rateOverTime": 1e9}})", "emission.rateOverTime"},
        {R"({"main": {"duration": 1e300}})", "main.duration"},
        {R"({"main": {"startSpeed": [0, 1e39]}})", "main.startSpeed[1]"},
    };
    for (const Bad& b : bad) {
        try {
            // The second argument only labels the source for the message; no such file is written
            // here.
            ParticleTemplates::Parse(b.json, "particles/bad.json");
            ADD_FAILURE() << "accepted: " << b.json;
        } catch (const ParticleTemplateError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("particles/bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(b.field), std::string::npos) << what << " should name " << b.field;
        }
    }
}
