/*
 * Checks where a sequence puts its tweens and callbacks on one time line, and how it loops, nests,
 * refuses late changes and ends. Each test moves plain floats of local Dots, steps the time by
 * hand through TweenManager::Update and compares the values reached, the callback counts and the
 * reported state. The manager is shared by all sequences, so tests that run several cases in a
 * loop clear it before each one.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

struct Dot : Object {
    float x = 0.f;
};

// The getter and setter hold the Dot by reference, so it must live as long as the tween calls
// them. With the linear ease the expected values are plain fractions: from 0 to 1 over 1 s, 0.25 s
// gives 0.25.
Tween MoveX(Dot& d, float end, float duration)
{
    return Tween::To(&d, [&d] { return d.x; }, [&d](float v) { d.x = v; }, end, duration).SetEase(Ease::Linear);
}

class TweenSequenceTest : public EngineTest {
protected:
    void TearDown() override
    {
        EngineTest::TearDown();
        Log::SetEcho(true, false);
    }
};

TEST_F(TweenSequenceTest, AppendJoinInsertIntervalsAndCallbacksLandWhereTheySay)
{
    Dot a, b, c, d, e;
    std::vector<float> calls;
    Sequence seq = Sequence::Create();
    seq.Append(MoveX(a, 1.f, 1.f))    // 0 .. 1
        .Join(MoveX(b, 1.f, 0.5f))    // 0 .. 0.5, with a
        .AppendInterval(0.5f)         // 1 .. 1.5
        .Append(MoveX(c, 1.f, 1.f))   // 1.5 .. 2.5
        .Insert(4.f, MoveX(d, 1.f, 0.5f)) // 4 .. 4.5, padded from 2.5
        .Join(MoveX(e, 1.f, 0.25f))   // 4 .. 4.25, with d
        .InsertCallback(0.25f, [&] { calls.push_back(seq.Elapsed()); })
        .AppendCallback([&] { calls.push_back(seq.Elapsed()); }); // 4.5
    EXPECT_FLOAT_EQ(seq.Duration(), 4.5f);
    EXPECT_EQ(TweenManager::ActiveCount(), 1) << "the elements belong to the sequence";

    struct Row {
        float dt, a, b, c, d, e;
    };
    // Each row gives the step and the five values after it. In the seventh the time reaches 4.125,
    // so d is 0.125 / 0.5 = 0.25 of its way and e is 0.125 / 0.25 = 0.5.
    const Row rows[] = {
        {0.25f, 0.25f, 0.5f, 0.f, 0.f, 0.f},  {0.25f, 0.5f, 1.f, 0.f, 0.f, 0.f},
        {0.5f, 1.f, 1.f, 0.f, 0.f, 0.f},      {0.5f, 1.f, 1.f, 0.5f, 0.f, 0.f}, // c starts from what it is now
        {0.5f, 1.f, 1.f, 0.75f, 0.f, 0.f},    {1.f, 1.f, 1.f, 1.f, 0.f, 0.f},
        {1.125f, 1.f, 1.f, 1.f, 0.25f, 0.5f}, {0.375f, 1.f, 1.f, 1.f, 1.f, 1.f},
    };
    float t = 0.f;
    for (const Row& r : rows) {
        TweenManager::Update(r.dt, 0.f);
        t += r.dt;
        SCOPED_TRACE(testing::Message() << "t = " << t);
        EXPECT_FLOAT_EQ(a.x, r.a);
        EXPECT_FLOAT_EQ(b.x, r.b);
        EXPECT_FLOAT_EQ(c.x, r.c);
        EXPECT_FLOAT_EQ(d.x, r.d);
        EXPECT_FLOAT_EQ(e.x, r.e);
        // The steps are multiples of 1/8, so t adds up without rounding and this exact comparison
        // holds. The tween of c begins at 1.5 from 0.5, which makes it 0.75 halfway, at 2.
        if (t == 1.f) c.x = 0.5f; // read by c when the sequence reaches it, not before
    }
    EXPECT_EQ(calls, (std::vector<float>{0.25f, 4.5f}));
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(TweenSequenceTest, DelayAndPrependedIntervalLeadTheTimeLine)
{
    Dot a;
    Sequence seq = Sequence::Create();
    seq.Append(MoveX(a, 1.f, 1.f)).PrependInterval(0.5f).SetDelay(0.25f).SetLoops(2);
    // The delay, the leading interval and the tween of a single pass: 0.25 + 0.5 + 1. The second
    // loop is not counted.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);
    TweenManager::Update(1.25f, 0.f);
    EXPECT_FLOAT_EQ(a.x, 0.5f);
    TweenManager::Update(0.75f, 0.f); // 0.25 s into the second loop: inside the leading interval again
    // The new loop has put a back to its start value although its tween has not been reached
    // again.
    EXPECT_FLOAT_EQ(a.x, 0.f);
    TweenManager::Update(1.5f, 0.f);
    EXPECT_FLOAT_EQ(a.x, 1.f);
    EXPECT_TRUE(seq.IsComplete());
}

struct SeqLoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::vector<float>> steps; // dt, a, b
    int callbacks;                         // of the callback at 1 s
    bool activeAtEnd;
};

TEST_F(TweenSequenceTest, LoopsRestartOrYoyoWithCarriedOverTime)
{
    // One pass lasts 2 s. After 2.5 s a restart is 0.5 s into the second pass, with a at 5 and b
    // back at 0, while a yoyo is at 1.5 s on its way back, with a still 10 and b at 5. The
    // callback at 1 s counts in both directions. The endless case covers five passes in a single
    // update, so its callback must run five times there, and 0.25 s of the sixth leaves a at 2.5.
    const SeqLoopCase cases[] = {
        {"restart 2", 2, LoopType::Restart, {{2.5f, 5, 0}, {1, 10, 5}, {1, 10, 10}}, 2, false},
        {"yoyo 2", 2, LoopType::Yoyo, {{2.5f, 10, 5}, {1, 5, 0}, {1, 0, 0}}, 2, false},
        {"yoyo 3", 3, LoopType::Yoyo, {{2.5f, 10, 5}, {1, 5, 0}, {1, 5, 0}, {2, 10, 10}}, 3, false},
        {"zero is one", 0, LoopType::Restart, {{1.5f, 10, 5}, {0.5f, 10, 10}}, 1, false},
        {"endless", -1, LoopType::Restart, {{10.25f, 2.5f, 0}}, 5, true},
    };
    for (const SeqLoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Clear();
        Dot a, b;
        int calls = 0, completes = 0;
        Sequence seq = Sequence::Create();
        seq.Append(MoveX(a, 10.f, 1.f))
            .Append(MoveX(b, 10.f, 1.f))
            .InsertCallback(1.f, [&] { ++calls; })
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completes; });
        for (const auto& s : c.steps) {
            TweenManager::Update(s[0], 0.f);
            EXPECT_NEAR(a.x, s[1], 1e-4f) << "after dt " << s[0];
            EXPECT_NEAR(b.x, s[2], 1e-4f) << "after dt " << s[0];
        }
        EXPECT_EQ(calls, c.callbacks);
        EXPECT_EQ(seq.IsActive(), c.activeAtEnd);
        // Completion is reported once after the last loop, not after each one, and an endless
        // sequence does not report it.
        EXPECT_EQ(completes, c.activeAtEnd ? 0 : 1);
    }
}

TEST_F(TweenSequenceTest, NestedSequencePlaysBackwardsInsideAYoyo)
{
    Dot a, b;
    Sequence inner = Sequence::Create();
    inner.Append(MoveX(a, 1.f, 1.f));
    Sequence outer = Sequence::Create();
    // The inner sequence takes 0.5 to 1.5 on the outer time line. After 2 s the yoyo has come back
    // to 1.0, the middle of the inner one, so a is 0.5 again and b has not yet begun to go back.
    outer.Append(MoveX(b, 1.f, 0.5f)).Append(inner).SetLoops(2, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    TweenManager::Update(1.f, 0.f);
    EXPECT_FLOAT_EQ(b.x, 1.f);
    EXPECT_FLOAT_EQ(a.x, 0.5f);
    EXPECT_TRUE(inner.IsActive()) << "an element reports its sequence's state";
    TweenManager::Update(1.f, 0.f); // 0.5 s into the backward loop
    EXPECT_FLOAT_EQ(a.x, 0.5f);
    EXPECT_FLOAT_EQ(b.x, 1.f);
    TweenManager::Update(1.f, 0.f);
    EXPECT_FLOAT_EQ(a.x, 0.f);
    EXPECT_FLOAT_EQ(b.x, 0.f);
    // The inner sequence counts as complete with the outer one, even though the backward loop left
    // its value at the start.
    EXPECT_TRUE(inner.IsComplete());
}

TEST_F(TweenSequenceTest, KillCompleteFinishesEveryElementAndKillFreezesThem)
{
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        TweenManager::Clear();
        Dot a, b;
        int completes = 0;
        Tween first = MoveX(a, 1.f, 1.f);
        Sequence seq = Sequence::Create();
        seq.Append(first).Append(MoveX(b, 1.f, 1.f)).SetLoops(3).OnComplete([&] { ++completes; });
        TweenManager::Update(0.5f, 0.f);
        first.Kill(); // an element is killed through its sequence
        EXPECT_TRUE(Log::Contains("through its sequence"));
        EXPECT_TRUE(first.IsActive());
        // Completing moves both elements to their ends, including the second, which had not begun,
        // and reports completion once despite the three loops. A plain kill leaves a at 0.5 and b
        // at 0 and reports nothing.
        seq.Kill(complete);
        EXPECT_FLOAT_EQ(a.x, complete ? 1.f : 0.5f);
        EXPECT_FLOAT_EQ(b.x, complete ? 1.f : 0.f);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FALSE(first.IsActive());
        // A further second shows that neither element goes on by itself once its sequence is gone.
        TweenManager::Update(1.f, 0.f);
        EXPECT_FLOAT_EQ(b.x, complete ? 1.f : 0.f);
        EXPECT_EQ(TweenManager::ActiveCount(), 0);
    }
}

TEST_F(TweenSequenceTest, AStartedSequenceRefusesChanges)
{
    Dot a, b;
    Sequence seq = Sequence::Create();
    seq.Append(MoveX(a, 1.f, 1.f));
    TweenManager::Update(0.25f, 0.f);
    Tween late = MoveX(b, 1.f, 1.f);
    seq.Append(late).AppendInterval(2.f).SetDelay(1.f);
    // One error for each refused call: Append, AppendInterval and SetDelay. The duration therefore
    // stays at 1.
    EXPECT_EQ(Log::ErrorCount(), 3);
    EXPECT_TRUE(Log::Contains("cannot append once the sequence has started"));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
    TweenManager::Update(0.25f, 0.f);
    EXPECT_FLOAT_EQ(b.x, 0.25f) << "a refused tween still runs on its own";

    // A tween already playing on its own, or already in a sequence, is refused as well.
    Sequence other = Sequence::Create();
    other.Append(late);
    Sequence third = Sequence::Create();
    Tween fresh = MoveX(a, 0.f, 1.f);
    // No update has run since fresh was made, so it has not started and other may take it. That
    // makes it unavailable to third, which stays empty with a duration of 0.
    other.Append(fresh);
    third.Append(fresh);
    EXPECT_TRUE(Log::Contains("already started on its own"));
    EXPECT_TRUE(Log::Contains("already in a sequence"));
    EXPECT_FLOAT_EQ(other.Duration(), 1.f);
    EXPECT_FLOAT_EQ(third.Duration(), 0.f);
}

TEST_F(TweenSequenceTest, ElementsOfADeadTargetAreSkippedAndADeadSequenceDiesQuietly)
{
    auto* gone = new Dot;
    Dot stays;
    int sets = 0, completes = 0;
    Sequence seq = Sequence::Create();
    // Neither function touches the Dot itself, so the count shows whether the tween still runs
    // after the delete. The only set comes from the first update, and the sequence still completes
    // with the other element.
    seq.Append(Tween::To(gone, [] { return 0.f; }, [&](float) { ++sets; }, 1.f, 1.f))
        .Join(MoveX(stays, 1.f, 1.f))
        .OnComplete([&] { ++completes; });
    TweenManager::Update(0.5f, 0.f);
    delete gone;
    TweenManager::Update(1.f, 0.f);
    EXPECT_EQ(sets, 1);
    EXPECT_FLOAT_EQ(stays.x, 1.f);
    EXPECT_EQ(completes, 1);

    Dot owner;
    int calls = 0;
    Sequence owned = Sequence::Create(&owner);
    owned.AppendInterval(0.5f).AppendCallback([&] { ++calls; }).OnComplete([&] { ++calls; });
    EXPECT_TRUE(TweenManager::IsTweening(&owner));
    TweenManager::Update(0.25f, 0.f);
    // The owner is only marked dead and still exists. That is enough to end the sequence without
    // its callback or its completion, leaving it neither active nor complete.
    owner.MarkDead();
    TweenManager::Update(1.f, 0.f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(owned.IsComplete());
}

TEST_F(TweenSequenceTest, KillAllCountsASequenceOfTheTarget)
{
    Dot owner, other;
    Sequence seq = Sequence::Create(&owner);
    seq.Append(MoveX(other, 1.f, 1.f)); // the element's own target does not matter
    MoveX(owner, 1.f, 1.f);
    TweenManager::Update(0.5f, 0.f);
    EXPECT_EQ(TweenManager::KillAll(&other), 0);
    // The two are the sequence made for owner and the separate tween on owner. Completing the
    // sequence also carries its element to the end, so other.x becomes 1.
    EXPECT_EQ(TweenManager::KillAll(&owner, true), 2);
    EXPECT_FLOAT_EQ(other.x, 1.f);
    EXPECT_FLOAT_EQ(owner.x, 1.f);
}

} // namespace
