/*
 * Steps the tween system by hand: tests start tweens on local objects, pass chosen time steps to
 * TweenManager::Update, then compare the written values, callback counts and handle states with
 * figures worked out beforehand. Update takes the scaled step first and the real one second. The
 * manager is shared by all tweens, so tests that loop over cases which may leave a tween running
 * call Clear before each case. Tweens read and write their object through lambdas holding
 * references or pointers, so the object must outlive the tween or be its target, whose death the
 * manager notices.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// A tween target with one field for each value kind that To is tried with. It derives from Object
// so that a tween can tell when it has died.
struct Dot : Object {
    float x = 0.f;
    Vec2 p2;
    Vec3 p3;
    Color c = Color::Black();
};

// Tweens d.x from whatever it holds when the tween starts, so no start value is passed. The
// lambdas keep a reference to d. Linear replaces the library's default curve here, which makes the
// value at half time simply half the way.
Tween MoveX(Dot& d, float end, float duration, Ease ease = Ease::Linear)
{
    return Tween::To(&d, [&d] { return d.x; }, [&d](float v) { d.x = v; }, end, duration).SetEase(ease);
}

class TweenTest : public EngineTest {
protected:
    void TearDown() override
    {
        EngineTest::TearDown();
        // Follows the base teardown, so this call has the last word on the echo setting when a
        // test ends.
        Log::SetEcho(true, false);
    }
};

// One point on a curve. The expected fraction may leave 0..1: InBack at 0.5 is below zero and
// OutBack at 0.5 is above one. Unset shares its 0.75 with OutQuad, since that is the curve used
// when none is chosen.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};
// Reference values of the textbook curves (back overshoot 1.70158).
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.5f, 0.5f},         {Ease::Unset, 0.5f, 0.75f},          {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InCirc, 0.5f, 0.1339746f},  {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},  {Ease::OutBounce, 0.2f, 0.3025f},  {Ease::OutBounce, 0.5f, 0.765625f},
};

TEST_F(TweenTest, EasingCurvesAtSamplePointsDirectAndThroughATween)
{
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f);
        // Whatever a curve does in between, it has to start at exactly 0 and finish at 1, or
        // tweens would jump at their ends.
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 0.f), 0.f);
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 1.f), 1.f);
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, -3.f), 0.f); // clamped
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 4.f), 1.f);

        Dot d;
        d.x = 10.f;
        // Each tween finishes within its own pass, so none is left running when d goes out of
        // scope.
        Tween tw = MoveX(d, 20.f, 2.f, c.ease);
        // With a duration of 2 s, 2 * t seconds is the fraction t. InBack at 0.5 gives 10 + 10 *
        // -0.0876975 = 9.123, below the start, so a tween must not clamp the eased value.
        TweenManager::Update(2.f * c.t, 0.f);
        EXPECT_NEAR(d.x, 10.f + 10.f * c.expected, 1e-4f);
        TweenManager::Update(2.f, 0.f);
        EXPECT_FLOAT_EQ(d.x, 20.f);
        EXPECT_TRUE(tw.IsComplete());
    }
}

TEST_F(TweenTest, EveryValueKindReachesItsEndExactly)
{
    Dot d;
    d.x = 0.1f;
    d.p2 = {0.1f, -0.3f};
    d.p3 = {0.7f, 0.2f, -0.9f};
    // The first three tweens keep the default curve and are checked only at the end; the colour
    // one is made linear so that its midpoint can be checked too.
    Tween::To(&d, [&] { return d.x; }, [&](float v) { d.x = v; }, 0.3f, 0.7f);
    Tween::To(&d, [&] { return d.p2; }, [&](Vec2 v) { d.p2 = v; }, Vec2(1.3f, 2.9f), 0.7f);
    Tween::To(&d, [&] { return d.p3; }, [&](Vec3 v) { d.p3 = v; }, Vec3(-1.1f, 0.3f, 5.f), 0.7f);
    Tween half = Tween::To(&d, [&] { return d.c; }, [&](Color v) { d.c = v; }, Color::White(), 0.7f)
                     .SetEase(Ease::Linear);
    EXPECT_EQ(TweenManager::ActiveCount(), 4);
    // Half of 0.7 s takes black halfway to white, 0.5 in red. Alpha is 1 at both ends and must not
    // dip on the way.
    TweenManager::Update(0.35f, 0.f);
    EXPECT_NEAR(d.c.r, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(d.c.a, 1.f);
    for (int i = 0; i < 7; ++i) TweenManager::Update(0.05f, 0.f); // sums a hair short of 0.7
    // Compared without tolerance: the last step has to write the given end value itself, as start
    // + (end - start) may round to a neighbouring float. It also shows that a total just under the
    // duration counts as finished.
    EXPECT_EQ(d.x, 0.3f);
    EXPECT_EQ(d.p2, Vec2(1.3f, 2.9f));
    EXPECT_EQ(d.p3, Vec3(-1.1f, 0.3f, 5.f));
    EXPECT_EQ(d.c, Color::White());
    EXPECT_TRUE(half.IsComplete());
    EXPECT_FALSE(half.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateAfterTheDelay)
{
    Dot d;
    int calls = 0;
    Tween tw = MoveX(d, 10.f, 1.f).SetDelay(0.5f).OnComplete([&] { ++calls; });
    // Changed after the tween was made, so a start value read at creation would be 0 and show up
    // in the checks below.
    d.x = 1.f;
    TweenManager::Update(0.3f, 0.f);
    EXPECT_EQ(d.x, 1.f) << "untouched during the delay";
    d.x = 4.f;
    TweenManager::Update(0.3f, 0.f); // 0.1 s past the delay: the start is read now, the 0.1 s carries
    // 4 + 6 * 0.1 = 4.6. A start of 0 would give 1.0 here, and a start of 1 would give 1.9.
    EXPECT_NEAR(d.x, 4.f + 6.f * 0.1f, 1e-5f);
    // Elapsed counts from the end of the delay, and Duration leaves the delay out.
    EXPECT_NEAR(tw.Elapsed(), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(tw.Duration(), 1.f);
    TweenManager::Update(0.9f, 0.f);
    EXPECT_EQ(d.x, 10.f);
    EXPECT_EQ(calls, 1);

    // Setters chained after creation take effect; From plays from the given value to the current one.
    Dot e;
    e.x = 8.f;
    // From turns the direction round: it plays from 2 to the 8 that e.x holds. InQuad replaces the
    // Linear set by MoveX, so half time gives 2 + 6 * 0.25 = 3.5.
    Tween from = MoveX(e, 2.f, 1.f).From().SetEase(Ease::InQuad);
    TweenManager::Update(0.5f, 0.f);
    EXPECT_NEAR(e.x, 2.f + 6.f * 0.25f, 1e-5f);
    TweenManager::Update(0.5f, 0.f);
    EXPECT_EQ(e.x, 8.f);
}

TEST_F(TweenTest, DelayedCallRunsAfterItsDelayAndOncePerLoop)
{
    int calls = 0, completes = 0;
    // The delayed function and OnComplete are separate callbacks, counted apart so that one cannot
    // stand in for the other. A null target ties the call to no object.
    Tween once = Tween::DelayedCall(nullptr, 0.5f, [&] { ++calls; }).OnComplete([&] { completes += 10; });
    TweenManager::Update(0.4f, 0.f);
    EXPECT_EQ(calls, 0);
    TweenManager::Update(0.1f, 0.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completes, 10);
    EXPECT_FALSE(once.IsActive());

    int ticks = 0;
    Tween::DelayedCall(nullptr, 0.25f, [&] { ++ticks; }).SetLoops(3);
    TweenManager::Update(0.6f, 0.f); // two loop ends in one frame
    EXPECT_EQ(ticks, 2);
    // Far more time than the one loop left needs; the count must stop at 3.
    TweenManager::Update(1.f, 0.f);
    EXPECT_EQ(ticks, 3);
}

// A run of updates on one tween from 0 to 10 over 1 s, with the value expected after each of them.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<std::pair<float, float>> steps; // dt, value after it
    bool activeAtEnd;
};

TEST_F(TweenTest, LoopsCarryLeftoverTimeIntoTheNextLoop)
{
    // In "yoyo 2", 0.75 + 0.5 = 1.25 s is 0.25 into the way back, so 7.5; an even number of yoyo
    // loops ends at the start, an odd one at 10. In "endless yoyo", 3.25 + 2000.5 = 2003.75 s lies
    // in loop 2003 counted from zero, an odd one running backwards, so 10 - 7.5 = 2.5.
    const LoopCase cases[] = {
        {"restart 3", 3, LoopType::Restart, {{0.75f, 7.5f}, {0.5f, 2.5f}, {0.5f, 7.5f}, {1.5f, 10.f}}, false},
        {"yoyo 2", 2, LoopType::Yoyo, {{0.75f, 7.5f}, {0.5f, 7.5f}, {0.5f, 2.5f}, {1.f, 0.f}}, false},
        {"yoyo 3", 3, LoopType::Yoyo, {{1.25f, 7.5f}, {1.f, 2.5f}, {5.f, 10.f}}, false},
        {"zero is one", 0, LoopType::Restart, {{0.5f, 5.f}, {0.5f, 10.f}}, false},
        {"endless restart", -1, LoopType::Restart, {{10.25f, 2.5f}, {1000.5f, 7.5f}}, true},
        {"endless yoyo", -1, LoopType::Yoyo, {{3.25f, 7.5f}, {2000.5f, 2.5f}}, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the endless tweens of earlier cases, so that each case starts from an empty
        // manager.
        TweenManager::Clear();
        Dot d;
        int completes = 0;
        Tween tw = MoveX(d, 10.f, 1.f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        for (auto [dt, value] : c.steps) {
            TweenManager::Update(dt, 0.f);
            // The tolerance is wider than elsewhere because steps of a thousand seconds cost float
            // precision in the fraction of a loop.
            EXPECT_NEAR(d.x, value, 1e-3f) << "after dt " << dt;
        }
        EXPECT_EQ(tw.IsActive(), c.activeAtEnd);
        EXPECT_EQ(completes, c.activeAtEnd ? 0 : 1) << "OnComplete runs once, at the very end";
        TweenManager::Update(5.f, 0.f);
        EXPECT_EQ(completes, c.activeAtEnd ? 0 : 1);
    }
}

// One kill of a tween towards 10 over 1 s, and what must hold as soon as Kill returns.
struct KillCase {
    const char* name;
    int loops;
    LoopType type;
    float before; // seconds played before the kill
    bool complete;
    float value; // right after the kill
    int completes;
};

TEST_F(TweenTest, KillCompleteJumpsToTheEndAndKillAloneFreezes)
{
    // A killed tween that never updated leaves the 3 alone. Completing four yoyo loops lands on 0,
    // where the last of them ends. The endless yoyo at 1.5 s is on its way back, and that loop
    // also ends at 0.
    const KillCase cases[] = {
        {"kill", 1, LoopType::Restart, 0.5f, false, 5.f, 0},
        {"kill before the first update", 1, LoopType::Restart, 0.f, false, 3.f, 0},
        {"complete", 1, LoopType::Restart, 0.5f, true, 10.f, 1},
        {"complete before the first update", 1, LoopType::Restart, 0.f, true, 10.f, 1},
        {"complete skips the loops left", 4, LoopType::Yoyo, 0.5f, true, 0.f, 1},
        {"complete endless: end of this loop", -1, LoopType::Yoyo, 1.5f, true, 0.f, 1},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Clear();
        Dot d;
        d.x = 3.f;
        int completes = 0;
        Tween tw = MoveX(d, 10.f, 1.f).SetLoops(c.loops, c.type).OnComplete([&] { ++completes; });
        if (c.before > 0.f) {
            // The start is read in the first update, so this makes the tween run from 0 and stand
            // at 5 after half a second.
            d.x = 0.f;
            TweenManager::Update(c.before, 0.f);
        }
        // Outside an update a kill takes effect at once: the jump, the callback and the removal
        // are all checked without another Update.
        tw.Kill(c.complete);
        EXPECT_NEAR(d.x, c.value, 1e-5f);
        EXPECT_EQ(completes, c.completes);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_EQ(tw.IsComplete(), c.complete);
        EXPECT_EQ(TweenManager::ActiveCount(), 0);
        // A marker value: any write by the dead tween would replace it.
        d.x = -1.f;
        TweenManager::Update(0.25f, 0.f);
        tw.Kill(true); // a second kill does nothing
        EXPECT_EQ(d.x, -1.f);
        EXPECT_EQ(completes, c.completes);
    }
}

TEST_F(TweenTest, KillsAskedForDuringTheUpdateAreSettledAtItsEnd)
{
    Dot a, b, c, made;
    made.x = 0.3f;
    int bCompletes = 0, cCompletes = 0;
    // These starting values are the opposite of what is expected, so a callback that never ran
    // cannot pass.
    bool bActiveInCallback = true;
    float bValueInCallback = -1.f;
    // Made first, so it updates first: its completion kills the others before their own step.
    Tween ta = MoveX(a, 1.f, 0.5f);
    Tween tb = MoveX(b, 1.f, 0.5f).OnComplete([&] { ++bCompletes; });
    Tween tc = MoveX(c, 1.f, 0.5f).OnComplete([&] { ++cCompletes; });
    // Attached after creation because the lambda needs the handles tb and tc, which did not exist
    // when ta was made.
    ta.OnComplete([&] {
        tb.Kill(true);
        bActiveInCallback = tb.IsActive();
        bValueInCallback = b.x;
        tc.Kill(false);
        MoveX(made, 1.f, 0.5f);         // waits for the next update
        ta.Kill();                      // killing itself while completing is harmless
        TweenManager::Update(1.f, 1.f); // refused
    });

    TweenManager::Update(0.25f, 0.f);
    EXPECT_FLOAT_EQ(b.x, 0.5f);
    // Reaches 0.5 s, so ta completes and its callback runs while tb and tc still have this step
    // ahead of them. Both were at 0.5 and would otherwise reach 1 by themselves.
    TweenManager::Update(0.25f, 0.f);
    EXPECT_FALSE(bActiveInCallback) << "a killed tween stops at once";
    EXPECT_FLOAT_EQ(bValueInCallback, 0.5f) << "its jump to the end waits for the end of the update";
    EXPECT_FLOAT_EQ(b.x, 1.f);
    EXPECT_EQ(bCompletes, 1);
    EXPECT_TRUE(tb.IsComplete());
    EXPECT_FLOAT_EQ(c.x, 0.5f) << "killed without completing: not stepped to its end this frame";
    EXPECT_EQ(cCompletes, 0);
    EXPECT_FLOAT_EQ(made.x, 0.3f) << "a tween made during the update starts in the next one";
    EXPECT_TRUE(Log::Contains("Update called from inside"));
    TweenManager::Update(0.25f, 0.f);
    // Half of its 0.5 s: 0.3 + 0.7 * 0.5. Had the tween also taken part in the previous update, it
    // would be finished by now.
    EXPECT_NEAR(made.x, 0.65f, 1e-5f);
    EXPECT_EQ(TweenManager::ActiveCount(), 1);
}

TEST_F(TweenTest, ClearFromACallbackDropsEverythingSafely)
{
    Dot a, b, made, made2;
    MoveX(a, 1.f, 0.5f).OnComplete([&] {
        TweenManager::Clear();
        MoveX(made, 1.f, 0.5f); // made after the Clear: these still wait for the next update
        // As many tweens as there were before the Clear, so an update that went on by position and
        // the old count would step one of them too early.
        MoveX(made2, 1.f, 0.5f);
    });
    int bCompletes = 0;
    Tween tb = MoveX(b, 1.f, 0.5f).OnComplete([&] { ++bCompletes; });
    TweenManager::Update(0.5f, 0.f);
    // b comes after a and would have finished in this same update; the Clear drops it unstepped
    // and without its completion call.
    EXPECT_FLOAT_EQ(b.x, 0.f);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FLOAT_EQ(made.x, 0.f);
    EXPECT_FLOAT_EQ(made2.x, 0.f);
    TweenManager::Update(0.5f, 0.f);
    EXPECT_FLOAT_EQ(made.x, 1.f);
    EXPECT_FLOAT_EQ(made2.x, 1.f);
    EXPECT_EQ(bCompletes, 0);
}

TEST_F(TweenTest, DelayedCallThatKillsItselfStopsCalling)
{
    int ticks = 0;
    // Declared before the call is made because the lambda captures it by reference; by the time
    // the lambda runs, the handle has been assigned.
    Tween self;
    self = Tween::DelayedCall(nullptr, 0.25f, [&] {
               if (++ticks == 2) self.Kill();
           }).SetLoops(-1);
    for (int i = 0; i < 3; ++i) TweenManager::Update(0.25f, 0.f);
    TweenManager::Update(2.f, 0.f); // would be eight more loop ends in one frame
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, KillAllCountsTheRunningTweensOfOneTarget)
{
    Dot a, b;
    Tween a1 = MoveX(a, 1.f, 1.f);
    Tween a2 = Tween::To(&a, [&] { return a.p3; }, [&](Vec3 v) { a.p3 = v; }, Vec3(2, 2, 2), 1.f);
    Tween a3 = Tween::DelayedCall(&a, 0.1f, [] {}); // finishes first: not counted
    Tween a4 = Tween::DelayedCall(&a, 3.f, [] {});
    a4.Kill(); // already killed: not counted
    Tween b1 = MoveX(b, 1.f, 1.f);
    Tween none = Tween::DelayedCall(nullptr, 1.f, [] {});
    TweenManager::Update(0.5f, 0.f);
    EXPECT_TRUE(TweenManager::IsTweening(&a));

    // Only a1 and a2 are still running on a: a3 ended at 0.1 s and a4 was killed. Completing them
    // writes their end values before the checks.
    EXPECT_EQ(TweenManager::KillAll(&a, true), 2);
    EXPECT_FLOAT_EQ(a.x, 1.f);
    EXPECT_EQ(a.p3, Vec3(2, 2, 2));
    EXPECT_FALSE(TweenManager::IsTweening(&a));
    EXPECT_TRUE(TweenManager::IsTweening(&b));
    EXPECT_TRUE(none.IsActive());
    EXPECT_EQ(TweenManager::KillAll(&a), 0);

    // Killing from a callback during the update counts the same and leaves the value where it was.
    MoveX(a, 0.f, 1.f);
    // b1 stood at 0.5 and was made earlier, so it takes its 0.25 step before this call kills it.
    // KillAll without a second argument does not complete.
    Tween::DelayedCall(nullptr, 0.1f, [&] { EXPECT_EQ(TweenManager::KillAll(&b), 1); });
    TweenManager::Update(0.25f, 0.f);
    EXPECT_FALSE(b1.IsActive());
    EXPECT_FALSE(b1.IsComplete());
    EXPECT_FLOAT_EQ(b.x, 0.75f); // stepped before the call killed it, and left there
    EXPECT_EQ(TweenManager::ActiveCount(), 2); // the new tween of a, and `none`
}

TEST_F(TweenTest, TweenOfADestroyedTargetDiesQuietly)
{
    for (bool deleteIt : {false, true}) {
        SCOPED_TRACE(deleteIt ? "deleted" : "marked dead");
        TweenManager::Clear();
        auto* d = new Dot;
        // Kept outside the Dot so that the checks can still read them after it is deleted.
        int sets = 0, completes = 0;
        float last = 0.f;
        Tween tw = Tween::To(d, [d] { return d->x; }, [&sets, &last](float v) {
            ++sets;
            last = v;
        }, 1.f, 1.f)
                       .OnComplete([&] { ++completes; });
        TweenManager::Update(0.5f, 0.f);
        EXPECT_EQ(sets, 1);
        EXPECT_FLOAT_EQ(last, 0.75f); // the default curve, out-quad, at half time
        EXPECT_EQ(tw.Target(), d);
        if (deleteIt) {
            delete d;
        } else {
            d->MarkDead();
        }
        // Both ways of dying look the same through the handle, and neither KillAll nor Kill(true)
        // may run the getter or setter, which would follow d into a dead object.
        EXPECT_EQ(tw.Target(), nullptr);
        EXPECT_FALSE(TweenManager::IsTweening(d));
        EXPECT_EQ(TweenManager::KillAll(d, true), 0);
        tw.Kill(true);
        TweenManager::Update(1.f, 0.f);
        EXPECT_EQ(sets, 1);
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_FALSE(tw.IsComplete());
        EXPECT_EQ(TweenManager::ActiveCount(), 0);
        // MarkDead ends the object's life for the engine but does not free it, so the memory is
        // still released here.
        if (!deleteIt) delete d;
    }
}

TEST_F(TweenTest, UnscaledTweensFollowRealTime)
{
    Dot scaled, real;
    MoveX(scaled, 1.f, 1.f);
    MoveX(real, 1.f, 1.f).SetUnscaled(true);
    int realCalls = 0;
    Tween::DelayedCall(nullptr, 0.5f, [&] { ++realCalls; }).SetUnscaled(true);
    // The plain tween sees a step of 0 while the unscaled tween and call see 0.5. The next update
    // swaps the roles, so each must ignore the other's clock.
    TweenManager::Update(0.f, 0.5f); // the game is paused, real time goes on
    EXPECT_FLOAT_EQ(scaled.x, 0.f);
    EXPECT_FLOAT_EQ(real.x, 0.5f);
    EXPECT_EQ(realCalls, 1);
    TweenManager::Update(0.25f, 0.f);
    EXPECT_FLOAT_EQ(scaled.x, 0.25f);
    EXPECT_FLOAT_EQ(real.x, 0.5f);
}

TEST_F(TweenTest, EmptyHandleIgnoresEveryCall)
{
    Tween t;
    // Every setter has to hand back a handle even when there is no tween behind it, or the chain
    // could not go on.
    t.SetEase(Ease::InBack).SetDelay(1.f).SetLoops(3).OnComplete([] {}).SetUnscaled(true).From();
    t.Kill(true);
    EXPECT_FALSE(t.Valid());
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(t.Duration(), 0.f);
    EXPECT_EQ(t.Target(), nullptr);
}

} // namespace
