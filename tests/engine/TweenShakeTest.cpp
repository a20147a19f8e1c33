/*
 * Checks the path of shaking and punching tweens on a Vec3: the number of segments, the size and
 * direction of the swings, snapping and the exact return to the start. The fixture seeds the
 * random numbers before each test so that runs repeat, and owns the Dot that the tweens move. Play
 * steps the manager and collects offsets from the start, which the tests compare directly or first
 * reduce to turning points.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

struct Dot : Object {
    Vec3 p;
};

float Dot3(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class TweenShakeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Random::Seed(12345);
    }

    Tween Shake(float duration, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
    {
        return Tween::Shake(&dot, [this] { return dot.p; }, [this](Vec3 v) { dot.p = v; }, duration, strength,
                            vibrato, randomness, snapping, fadeOut);
    }
    // Offsets from `start` after each of `steps` equal steps over `duration`.
    std::vector<Vec3> Play(float duration, int steps, Vec3 start)
    {
        // With as many steps as the tween has segments, each sample falls on a segment end; with
        // many more, the samples trace the whole path.
        std::vector<Vec3> out;
        for (int i = 0; i < steps; ++i) {
            TweenManager::Update(duration / static_cast<float>(steps), 0.f);
            out.push_back(dot.p - start);
        }
        return out;
    }

    Dot dot;
};

// The path of a shake without randomness runs back and forth on one line: its turning points are the
// segment ends. Returns |offset| at each turn, the return to the start counted as the last run.
std::vector<float> TurningPoints(const std::vector<Vec3>& offsets, int* runs)
{
    // The farthest offset gives the line its positive direction. At least one offset must differ
    // from zero, or the scaling below divides by zero.
    Vec3 ref;
    for (const Vec3& o : offsets)
        if (o.Length() > ref.Length()) ref = o;
    ref = ref * (1.f / ref.Length());
    std::vector<float> peaks;
    float prev = 0.f;
    int dir = 0;
    *runs = 0;
    for (const Vec3& o : offsets) {
        const float s = Dot3(o, ref);
        const float delta = s - prev;
        // Tiny changes are taken as standing still, so rounding does not count as a turn.
        if (std::fabs(delta) > 1e-6f) {
            const int d = delta > 0 ? 1 : -1;
            if (d != dir) {
                // When the direction changes, the previous sample was the turning point. The first
                // run has none before it, so there is one peak fewer than there are runs.
                if (dir != 0) peaks.push_back(std::fabs(prev));
                ++*runs;
                dir = d;
            }
        }
        prev = s;
    }
    return peaks;
}

TEST_F(TweenShakeTest, SegmentCountFollowsVibratoTimesDurationAndFadeOutEndsAtTheStart)
{
    struct Case {
        int vibrato;
        float duration;
        int segments;
    };
    // The product is cut down to a whole number and is at least 2: 7 * 0.5 = 3.5 gives 3, while 1
    // * 0.5 and 0 * 1 both give 2.
    const Case cases[] = {{10, 1.f, 10}, {7, 0.5f, 3}, {10, 0.7f, 7}, {1, 0.5f, 2}, {0, 1.f, 2}};
    for (bool fadeOut : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "vibrato " << c.vibrato << ", duration " << c.duration
                                            << (fadeOut ? ", fading" : ", steady"));
            TweenManager::Clear();
            const Vec3 start(3.f, -1.f, 0.5f);
            dot.p = start;
            Tween tw = Shake(c.duration, Vec3(2.f, 2.f, 0.f), c.vibrato, 0.f, false, fadeOut);
            std::vector<Vec3> offsets = Play(c.duration, 2000, start);
            int runs = 0;
            std::vector<float> peaks = TurningPoints(offsets, &runs);
            EXPECT_EQ(runs, c.segments);
            ASSERT_EQ(peaks.size(), static_cast<std::size_t>(c.segments - 1));
            for (std::size_t k = 0; k < peaks.size(); ++k) {
                // Fading: the swing falls linearly from the full strength towards nothing.
                const float n = static_cast<float>(c.segments);
                // With ten segments the fading swings go 2 * 9 / 9 = 2, then 2 * 8 / 9, down to 2
                // * 1 / 9 at the last turn. The tolerance is needed because a turn may fall
                // between two samples.
                const float expected = fadeOut ? 2.f * (n - 1.f - static_cast<float>(k)) / (n - 1.f) : 2.f;
                EXPECT_NEAR(peaks[k], expected, 2e-2f) << "turn " << k;
            }
            EXPECT_EQ(dot.p, start) << "the last segment returns exactly to the start";
            EXPECT_TRUE(tw.IsComplete());
        }
    }
}

TEST_F(TweenShakeTest, EachSegmentTurnsAboutHalfAroundWithinTheRandomness)
{
    const Vec3 start(0.f, 0.f, 0.f);
    dot.p = start;
    Shake(1.f, Vec3(1.f, 1.f, 0.f), 10, 30.f, false, false);
    std::vector<Vec3> ends = Play(1.f, 10, start); // the segment ends
    float maxDeviation = 0.f;
    // Only the first nine ends are compared, since the tenth is back at the start and has no
    // direction.
    for (int k = 0; k + 1 < 9; ++k) {
        EXPECT_NEAR(ends[k].Length(), 1.f, 1e-3f);
        const float a0 = std::atan2(ends[k].y, ends[k].x), a1 = std::atan2(ends[k + 1].y, ends[k + 1].x);
        // Adding 720 keeps the value positive before fmod brings it under 360. From 170 to -20
        // degrees the difference is -190, which becomes 530 and then 170.
        float turn = std::fmod((a1 - a0) * 180.f / PI + 720.f, 360.f);
        EXPECT_GE(turn, 150.f - 0.1f) << "segment " << k;
        EXPECT_LE(turn, 210.f + 0.1f) << "segment " << k;
        maxDeviation = std::max(maxDeviation, std::fabs(turn - 180.f));
    }
    EXPECT_GT(maxDeviation, 1.f) << "the randomness is used";
    EXPECT_EQ(dot.p, start);
}

TEST_F(TweenShakeTest, SnappingKeepsEveryStepOnWholeUnits)
{
    const Vec3 start(0.3f, 0.7f, 0.2f);
    dot.p = start;
    Shake(0.5f, Vec3(6.f, 6.f, 6.f), 10, 90.f, true, true);
    std::vector<Vec3> seen;
    // These 49 steps reach 0.49 s of 0.5, so every sample is taken before the end. The start is
    // not on whole units, so the last update must land on it without snapping.
    for (int i = 0; i < 49; ++i) {
        TweenManager::Update(0.01f, 0.f);
        seen.push_back(dot.p);
    }
    for (const Vec3& v : seen) {
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
        EXPECT_EQ(v.z, std::round(v.z));
    }
    TweenManager::Update(0.1f, 0.f);
    EXPECT_EQ(dot.p, start);
}

TEST_F(TweenShakeTest, PunchAlternatesWithADecayingSwingAndEndsAtTheStart)
{
    for (float elasticity : {1.f, 0.5f, 0.f}) {
        SCOPED_TRACE(testing::Message() << "elasticity " << elasticity);
        TweenManager::Clear();
        const Vec3 start(1.f, 2.f, 3.f);
        dot.p = start;
        int completes = 0;
        Tween::Punch(&dot, [this] { return dot.p; }, [this](Vec3 v) { dot.p = v; }, Vec3(2.f, 0.f, 0.f), 1.f, 10,
                     elasticity)
            .OnComplete([&] { ++completes; });
        std::vector<Vec3> ends = Play(1.f, 10, start); // ten segments, sampled at their ends
        for (int j = 0; j < 9; ++j) {
            const float swing = 2.f * static_cast<float>(9 - j) / 9.f;
            // Even ends lie on the punch's side and odd ones opposite, scaled by the elasticity.
            // With 0.5 the first three are 2, -0.5 * 16 / 9 = -0.89 and 14 / 9 = 1.56; with 0 the
            // odd ends stop at the start.
            const float expected = j % 2 == 0 ? swing : -elasticity * swing;
            EXPECT_NEAR(ends[j].x, expected, 1e-3f) << "segment end " << j;
            EXPECT_EQ(ends[j].y, 0.f);
            EXPECT_EQ(ends[j].z, 0.f);
        }
        EXPECT_FLOAT_EQ(ends[0].x, 2.f) << "the first swing is the whole punch";
        EXPECT_EQ(dot.p, start);
        EXPECT_EQ(completes, 1);
    }
}

} // namespace
