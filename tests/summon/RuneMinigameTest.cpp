// The rune minigame through the real layer and the real finger follower: start-up of a play, hits,
// skips, misses by expiry, the envelope's frame rules, brightness and score, and the end sequence.
#include <gtest/gtest.h>

#include <stdexcept>

#include "MinigameFixture.h"
#include "engine/physics/Collider2D.h"

using namespace summon_test;

namespace {

// Thresholds are strict and in single precision: exactly 0.95 and exactly 0.6 fall below.
TEST(RuneScore, ThresholdsAndBrightnessFollowTheShareOfHits)
{
    struct Row {
        int hits, completed, score;
    };
    const Row rows[] = {{19, 20, 1}, {20, 20, 2}, {3, 5, 0}, {4, 5, 1}, {2, 3, 1}, {0, 4, 0}, {0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.hits) + " of " + std::to_string(r.completed));
        EXPECT_EQ(RuneMinigame::ScoreFor(r.hits, r.completed), r.score);
    }
    struct Light {
        int hits, completed;
        float brightness;
    };
    const Light lights[] = {{4, 4, 1.f}, {0, 4, 0.25f}, {2, 4, 0.8125f}};
    for (const Light& l : lights) {
        EXPECT_FLOAT_EQ(RuneMinigame::BrightnessFor(l.hits, l.completed), l.brightness) << l.hits << " of " << l.completed;
    }
}

TEST(RuneScore, ScoreTexts)
{
    EXPECT_EQ(MinigameManager::ScoreToText(0), "Ok");
    EXPECT_EQ(MinigameManager::ScoreToText(1), "Well Done");
    EXPECT_EQ(MinigameManager::ScoreToText(2), "Excellent");
    EXPECT_EQ(MinigameManager::ScoreToText(3), "");
    EXPECT_EQ(MinigameManager::ScoreToText(-1), "");
}

class RuneMinigameTest : public MinigameTest {};

TEST_F(RuneMinigameTest, BeginningAPlayShowsTheLayerScalesTheRuneAndStartsEveryVertexOnItsCumulativeTime)
{
    auto rune = std::make_shared<RuneData>();
    rune->Vertices = {{{-100, 0}, 0.4f, {0.2f, 3.f, 0.2f}}, {{0, 0}, 0.25f, {0.2f, 3.f, 0.2f}},
                      {{100, 0}, 0.f, {0.2f, 3.f, 0.2f}}};
    EXPECT_FALSE(manager->IsActive());
    RuneMinigame* game = Begin(rune);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(manager->IsActive());
    // The container is 800 units high, the size the runes are laid out for.
    EXPECT_FLOAT_EQ(game->transform().localScale.x, 1.f);
    EXPECT_EQ(game->CompletedIndex(), -1);
    const float starts[] = {0.4f, 0.65f, 0.65f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Vertex(game, i)->Index(), i);
        EXPECT_FLOAT_EQ(Vertex(game, i)->StartTimer(), starts[i]);
    }
    Frames(1);
    // Invisible and untouchable until the Attack phase.
    RuneVertex* first = Vertex(game, 0);
    EXPECT_EQ(first->transform().localScale.x, 0.f);
    EXPECT_EQ(first->Display()->color.a, 0.f);
    EXPECT_FALSE(first->TouchArea()->enabled());
    ASSERT_TRUE(StepUntilShowing(first));
    EXPECT_EQ(first->State(), State::Attack);
    EXPECT_TRUE(first->TouchArea()->enabled());
    EXPECT_NEAR(engine::Time::GameTime(), 0.4 + 2 * Step, 2 * Step);
    // The backdrop dims to 0.8 over 2 s.
    Seconds(2.f);
    EXPECT_TRUE(manager->Background()->enabled());
    EXPECT_FLOAT_EQ(manager->Background()->color.a, 0.8f);
}

TEST_F(RuneMinigameTest, OnlyTheThreeSummonKindsHaveARune)
{
    for (EffectType t : {EffectType::Summon_None, EffectType::Attack}) {
        manager->SetActive(false);
        try {
            manager->BeginMinigame(t, [this](int s) { reports.push_back(s); });
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid EffectType for Minigame");
        }
        EXPECT_TRUE(manager->IsActive()) << "the layer was shown before the kind was looked at";
        EXPECT_EQ(manager->RuneParent()->gameObject()->transform().childCount(), 0) << "no rune was made";
    }
}

// Hitting vertex 3 while 1 and 2 still show: both become misses, drawn before 3, in vertex order.
TEST_F(RuneMinigameTest, AHitOnALaterVertexSkipsTheEarlierOnesStillShowing)
{
    RuneMinigame* game = Begin(MakeRune({{-300, 0}, {-100, 150}, {100, -150}, {300, 0}, {300, 300}}, 0.2f,
                                        {0.1f, 5.f, 0.5f}));
    ASSERT_TRUE(StepUntilShowing(Vertex(game, 0)));
    Frames(6); // past the grow-in: the vertex is at full size
    Down(ScreenPos(Vertex(game, 0)));
    Frames(1);
    ASSERT_TRUE(Vertex(game, 0)->Done());
    EXPECT_EQ(game->HitVertices(), 1);
    Up(ScreenPos(Vertex(game, 0)));
    ASSERT_TRUE(StepUntilShowing(Vertex(game, 3)));
    Frames(6);
    ASSERT_FALSE(Vertex(game, 1)->Done());
    ASSERT_FALSE(Vertex(game, 2)->Done());

    Down(ScreenPos(Vertex(game, 3)));
    Frames(1);
    EXPECT_TRUE(Vertex(game, 1)->Done());
    EXPECT_TRUE(Vertex(game, 2)->Done());
    EXPECT_FALSE(Vertex(game, 4)->Done()) << "later vertices are not touched";
    EXPECT_EQ(game->HitVertices(), 2);
    EXPECT_EQ(game->CompletedVertices(), 4);
    EXPECT_EQ(game->CompletedIndex(), 3);
    EXPECT_FALSE(Vertex(game, 1)->TouchArea()->enabled());
    const auto points = TrailPoints(*game->Trail());
    ASSERT_EQ(points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p = ScreenPos(Vertex(game, i));
        EXPECT_FLOAT_EQ(points[static_cast<size_t>(i)].x, p.x) << "vertex " << i;
        EXPECT_FLOAT_EQ(points[static_cast<size_t>(i)].y, p.y) << "vertex " << i;
    }
    // The skipped ones fade out quickly; their envelope runs on without effect.
    Seconds(0.3f);
    EXPECT_EQ(Vertex(game, 1)->Display()->color.a, 0.f);
    EXPECT_NE(Vertex(game, 1)->State(), State::None);
    EXPECT_EQ(game->CompletedVertices(), 4);
}

// The skipped vertices complete the count inside the hit; the end sequence and the report happen
// once, 3 s later, and the rune then removes itself.
TEST_F(RuneMinigameTest, HittingTheLastVertexWhileEarlierOnesShowEndsThePlayOnce)
{
    RuneMinigame* game = Begin(MakeRune({{-300, 0}, {-100, 0}, {100, 0}, {300, 0}}, 0.1f, {0.1f, 5.f, 0.5f}));
    ASSERT_TRUE(StepUntilShowing(Vertex(game, 3)));
    Frames(6);
    Down(ScreenPos(Vertex(game, 3)));
    Frames(1);
    EXPECT_TRUE(game->HasEnded());
    EXPECT_EQ(game->CompletedVertices(), 4);
    EXPECT_EQ(game->HitVertices(), 1);
    EXPECT_EQ(TrailPoints(*game->Trail()).size(), 4u) << "the hit vertex is in the trail before it fades";
    auto* results = manager->Captions()->Results();
    EXPECT_TRUE(results->enabled());
    EXPECT_EQ(results->text, "Ok") << "1 of 4";

    engine::Ref<RuneMinigame> alive = game;
    Seconds(2.9f);
    EXPECT_TRUE(reports.empty());
    Seconds(0.15f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], 0);
    Seconds(0.2f);
    EXPECT_FALSE(alive) << "the rune removes itself 0.1 s after reporting";
    Seconds(3.f);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(manager->Background()->enabled()) << "the backdrop is off 3 s after the end";
}

TEST_F(RuneMinigameTest, AVertexShrinkingAwayStillCounts)
{
    RuneMinigame* game = Begin(MakeRune({{0, 0}}, 0.1f, {0.05f, 0.05f, 1.f}));
    RuneVertex* v = Vertex(game, 0);
    while (v->State() != State::Release && !v->Done()) Frames(1);
    Frames(10); // well into the release, the target is smaller but still there
    ASSERT_EQ(v->State(), State::Release);
    EXPECT_LT(v->transform().localScale.x, 1.f);
    Down(ScreenPos(v));
    Frames(1);
    EXPECT_TRUE(v->Done());
    EXPECT_EQ(v->State(), State::None) << "a hit stops the envelope";
    EXPECT_EQ(game->HitVertices(), 1);
    EXPECT_EQ(audio->RecentSoundEffects().back(), Quorvane::Audio::SoundEffects::Minigame);
}

// Attack and Sustain in the first frame, Release in the next, a miss in the frame after.
TEST_F(RuneMinigameTest, AnAllZeroEnvelopeTakesThreeFrames)
{
    RuneMinigame* game = Begin(MakeRune({{0, 0}, {200, 0}}, 0.1f, {0.f, 0.f, 0.f}));
    RuneVertex* v = Vertex(game, 0);
    while (v->State() == State::None) {
        ASSERT_LT(engine::Time::GameTime(), 1.f);
        Frames(1);
    }
    EXPECT_EQ(v->State(), State::Sustain);
    EXPECT_FALSE(v->Done());
    Frames(1);
    EXPECT_EQ(v->State(), State::Release);
    EXPECT_FALSE(v->Done());
    Frames(1);
    EXPECT_EQ(v->State(), State::None);
    EXPECT_TRUE(v->Done());
    EXPECT_EQ(game->CompletedVertices(), 1);
    EXPECT_EQ(game->HitVertices(), 0);
    EXPECT_EQ(game->CompletedIndex(), -1) << "an expiry does not move the index";
}

TEST_F(RuneMinigameTest, WithoutATouchEveryVertexExpiresAndTheTrailStillRunsThroughAll)
{
    RuneMinigame* game = Begin(MakeRune({{-200, 0}, {0, 100}, {200, 0}}, 0.2f, {0.1f, 0.2f, 0.1f}));
    Move({960, 540}); // a pointer that never presses hits nothing
    while (!game->HasEnded()) {
        ASSERT_LT(engine::Time::GameTime(), 5.f);
        Frames(1);
    }
    EXPECT_EQ(game->HitVertices(), 0);
    EXPECT_EQ(TrailPoints(*game->Trail()).size(), 3u);
    EXPECT_FLOAT_EQ(game->Trail()->ScaledLineColor().r, game->Trail()->LineColor().r * 0.25f);
    Seconds(3.1f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], 0);
}

TEST_F(RuneMinigameTest, AFingerThatMissesTheVertexOrComesBackChangesNothing)
{
    RuneMinigame* game = Begin(MakeRune({{-200, 0}, {200, 0}}, 0.1f, {0.1f, 3.f, 0.2f}));
    RuneVertex* v = Vertex(game, 0);
    ASSERT_TRUE(StepUntilShowing(Vertex(game, 1)));
    Frames(6);
    Down(ScreenPos(v) + engine::Vec2{0, 200});
    Frames(3);
    EXPECT_FALSE(v->Done());
    EXPECT_EQ(game->CompletedVertices(), 0);
    Move(ScreenPos(v));
    Frames(1);
    EXPECT_TRUE(v->Done());
    // Off it and back on: the done vertex's collider is off, so nothing more is counted.
    Move(ScreenPos(v) + engine::Vec2{0, 200});
    Frames(1);
    Move(ScreenPos(v));
    Frames(1);
    EXPECT_EQ(game->HitVertices(), 1);
    EXPECT_EQ(game->CompletedVertices(), 1);
}

// The hit leaves a burst beside the vertex, which goes after 1.5 times its duration, and a tick; a
// target let go by leaves a cross. Each mark is told by its shape, not its colour alone.
TEST_F(RuneMinigameTest, AHitLeavesABurstAndATickAndAMissACrossThatClearThemselvesAway)
{
    using Quorvane::Minigame::RuneVertex;
    RuneMinigame* game = Begin(MakeRune({{0, 0}, {300, 0}}, 0.1f, {0.1f, 3.f, 0.2f}));
    ASSERT_TRUE(StepUntilShowing(Vertex(game, 0)));
    Frames(6);
    const int before = game->transform().childCount();
    Down(ScreenPos(Vertex(game, 0)));
    Frames(1);
    ASSERT_EQ(game->transform().childCount(), before + 2);
    engine::GameObject* burst = game->transform().GetChild(before);
    auto* ps = burst->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(burst->transform().position().x, ScreenPos(Vertex(game, 0)).x);
    auto* tick = game->transform().GetChild(before + 1)->GetComponent<engine::Label>();
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->text, RuneVertex::HitMark);
    EXPECT_EQ(tick->rect()->anchoredPosition, Vertex(game, 0)->transform().rect()->anchoredPosition);
    engine::Ref<engine::GameObject> alive = burst, tickAlive = tick->gameObject();
    // Read before waiting: the burst may already be gone when the tick is.
    const float burstLife = 1.5f * ps->main.duration;
    Seconds(RuneVertex::MarkHoldSeconds + RuneVertex::MarkFadeSeconds + 0.1f);
    EXPECT_FALSE(tickAlive);
    Seconds(burstLife + 0.1f);
    EXPECT_FALSE(alive);

    Up(ScreenPos(Vertex(game, 0)));
    for (int i = 0; i < 600 && !Vertex(game, 1)->Done(); ++i) Frames(1);
    ASSERT_TRUE(Vertex(game, 1)->Done()) << "let go by, it expires";
    engine::GameObject* cross = game->transform().GetChild(game->transform().childCount() - 1);
    ASSERT_NE(cross->GetComponent<engine::Label>(), nullptr);
    EXPECT_EQ(cross->GetComponent<engine::Label>()->text, RuneVertex::MissMark);
    EXPECT_EQ(game->HitVertices(), 1);
}

// The three runes of the game can all be drawn perfectly by a finger that follows them.
TEST_F(RuneMinigameTest, APractisedFingerDrawsEveryRuneOfTheGamePerfectly)
{
    using Quorvane::Minigame::RuneCatalogue;
    for (const char* name : {RuneCatalogue::Scissors, RuneCatalogue::Comb, RuneCatalogue::Dye}) {
        SCOPED_TRACE(name);
        reports.clear();
        RuneMinigame* game = Begin(RuneCatalogue::Load(name));
        ASSERT_NE(game, nullptr);
        TraceLikeAPractisedFinger(game);
        EXPECT_TRUE(game->HasEnded());
        EXPECT_EQ(game->HitVertices(), static_cast<int>(game->Vertices().size()));
        EXPECT_FLOAT_EQ(game->Trail()->ScaledLineColor().g, game->Trail()->LineColor().g);
        Seconds(3.2f);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], 2);
    }
}

} // namespace
