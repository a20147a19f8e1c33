// Colour cycling, sprite sheets and sprite masks: where a cycle stands in time and on the colour
// circle, how a sheet steps against the frame rate, and what the mask followers copy.
#include <gtest/gtest.h>

#include <cmath>

#include "../engine/EngineFixture.h"
#include "engine/core/Hsv.h"
#include "engine/render/ParticleSystem.h"
#include "util/AnimatedMask.h"
#include "util/PingPongHue.h"
#include "util/PingPongParticleHue.h"
#include "util/PlayerSpriteMask.h"
#include "util/SpriteMaskAnimation.h"
#include "util/SpriteSheetAnimator.h"

using engine::Color;
using engine::Hsv;
using Quorvane::Util::PingPongHue;

namespace {

TEST(Hsv, ConvertsBothWaysAndLeavesValueUnclampedForGlow)
{
    struct Row {
        Color rgb;
        Hsv hsv;
    };
    // The last row by hand: the largest channel is 1 and the smallest 0.25, so the saturation is
    // 0.75 and the hue (0.5 - 0.25) / 0.75 / 6, which is 1/18. Grey has no hue of its own and is
    // expected to give 0.
    const Row rows[] = {
        {{1, 0, 0}, {0.f, 1.f, 1.f}},          {{0, 1, 0}, {1.f / 3, 1.f, 1.f}},
        {{0, 0, 1}, {2.f / 3, 1.f, 1.f}},      {{1, 0, 1}, {5.f / 6, 1.f, 1.f}},
        {{0.5f, 0.5f, 0.5f}, {0.f, 0.f, 0.5f}}, {{1, 0.5f, 0.25f}, {1.f / 18, 0.75f, 1.f}},
    };
    for (const Row& r : rows) {
        const Hsv h = engine::RgbToHsv(r.rgb);
        EXPECT_NEAR(h.h, r.hsv.h, 1e-5f);
        EXPECT_NEAR(h.s, r.hsv.s, 1e-5f);
        EXPECT_NEAR(h.v, r.hsv.v, 1e-5f);
        const Color back = engine::HsvToRgb(h.h, h.s, h.v);
        EXPECT_NEAR(back.r, r.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, r.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, r.rgb.b, 1e-5f);
    }
    // At hue 0 red is the value itself and green is value × (1 - saturation), so 2 and 0.5 give 2
    // and 1. With the last argument false, red stops at 1.
    const Color glow = engine::HsvToRgb(0.f, 0.5f, 2.f);
    EXPECT_FLOAT_EQ(glow.r, 2.f);
    EXPECT_FLOAT_EQ(glow.g, 1.f);
    EXPECT_FLOAT_EQ(engine::HsvToRgb(0.f, 0.5f, 2.f, false).r, 1.f);
    EXPECT_FLOAT_EQ(engine::HsvToRgb(1.f, 1.f, 1.f).r, 1.f) << "hue 1 is red again";
}

TEST(PingPongHue, TheSwingRunsThereAndBackAndAZeroDurationHoldsTheStart)
{
    struct Row {
        float seconds, duration, t;
    };
    // A full swing lasts two durations. 7.5 s of 2 is 3.75 durations, 1.75 into the second swing,
    // so it is on its way back at 0.25. A zero or negative duration stays at 0.
    for (Row r : {Row{0, 2, 0}, Row{2, 2, 1}, Row{4, 2, 0}, Row{5, 2, 0.5f}, Row{1, 2, 0.5f}, Row{3, 2, 0.5f},
                  Row{7.5f, 2, 0.25f}, Row{3, 0, 0}, Row{3, -1, 0}}) {
        const float t = PingPongHue::PingPong(r.seconds, r.duration);
        // Dividing by a zero duration could end in NaN, so that is checked by itself.
        EXPECT_FALSE(std::isnan(t));
        EXPECT_NEAR(t, r.t, 1e-5f) << r.seconds << " s of " << r.duration;
    }
}

TEST(PingPongHue, TheHueTakesTheWayAskedFor)
{
    struct Row {
        float startH, endH;
        bool wrap;
        float t, h;
    };
    // Wrapping means going across the point where 1 meets 0, even when that is the longer way.
    // From 0.9 to 0.1 it is 0.2 upwards, so a quarter of the way is 0.95; from 0.2 to 0.6 it is
    // 0.6 downwards, so halfway is -0.1, the same as 0.9. The last row asks for t = 2 and expects
    // the end hue, so t is held at 1.
    const Row rows[] = {
        {0.9f, 0.1f, true, 0.5f, 0.0f},  {0.9f, 0.1f, true, 0.25f, 0.95f}, {0.9f, 0.1f, true, 1.f, 0.1f},
        {0.9f, 0.1f, false, 0.5f, 0.5f}, {0.2f, 0.6f, true, 0.5f, 0.9f},   {0.2f, 0.6f, true, 0.f, 0.2f},
        {0.2f, 0.6f, true, 1.f, 0.6f},   {0.2f, 0.6f, false, 0.5f, 0.4f},  {0.2f, 0.6f, false, 2.f, 0.6f},
    };
    for (const Row& r : rows) {
        const Color c = PingPongHue::LerpHue(r.t, {r.startH, 1.f, 1.f}, {r.endH, 1.f, 1.f}, r.wrap);
        float h = engine::RgbToHsv(c).h;
        // Hues 0 and 1 are the same red, and rounding can put the wrapped midpoint on either side,
        // so a hue just below 1 is folded to 0 before the comparison.
        if (std::fabs(h - 1.f) < 1e-4f) h = 0.f;
        EXPECT_NEAR(h, r.h, 1e-4f) << r.startH << " → " << r.endH << (r.wrap ? " wrapped" : "") << " at " << r.t;
        EXPECT_EQ(c.a, 1.f);
    }
    const Color bright = PingPongHue::LerpHue(1.f, {0.f, 1.f, 1.f}, {0.f, 1.f, 1.5f}, false);
    EXPECT_FLOAT_EQ(bright.r, 1.5f) << "the value is not clamped";
}

// The cases from here on need game objects and a clock stepped by the fixture; those above call
// plain functions.
class SpriteAnimation : public EngineTest {};

TEST_F(SpriteAnimation, ColourCycleTintsSpritesAndImagesWithFullAlpha)
{
    auto* go = engine::GameObject::Create("Sign");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    // Starts part transparent, so the full alpha below can only come from the cycle.
    sr->color = Color(1, 1, 1, 0.3f);
    auto* cycle = go->AddComponent<PingPongHue>();
    cycle->Wire({.Sprites = {sr}, .Colours = {Color(1, 0, 0), Color(0, 0, 1), 2.f, false}});
    Frames(1);
    EXPECT_EQ(sr->color.a, 1.f);
    // Worked out from the same game clock after the frame, so no step may come between the frame
    // and this line. The colour comes from LerpHue itself: this case checks the wiring and the
    // timing, while the tables above check the arithmetic.
    const float t = PingPongHue::PingPong(engine::Time::GameTime(), 2.f);
    const Color expect = PingPongHue::LerpHue(t, {0, 1, 1}, {2.f / 3, 1, 1}, false);
    EXPECT_NEAR(sr->color.r, expect.r, 1e-5f);
    EXPECT_NEAR(sr->color.b, expect.b, 1e-5f);
}

TEST_F(SpriteAnimation, ParticleCycleColoursTheEndKeysAndKeepsTheirFade)
{
    auto* go = engine::GameObject::Create("Sparks");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color.keys = {{0.f, Color(1, 1, 1, 1)}, {0.5f, Color(0, 1, 0, 0.8f)}, {1.f, Color(1, 1, 1, 0)}};
    auto* cycle = go->AddComponent<Quorvane::Util::PingPongParticleHue>();
    // Both ends of the cycle are the same green, so the expected colour does not depend on the
    // time reached.
    cycle->Wire({ps, {Color(0, 1, 0), Color(0, 1, 0), 1.f, false}});
    Frames(2);
    const auto& keys = ps->colorOverLifetime.color.keys;
    ASSERT_EQ(keys.size(), 3u);
    // The outer keys began white with alpha 1 and 0: the colour is replaced and each alpha kept,
    // so particles still fade out.
    EXPECT_EQ(keys[0].color, Color(0, 1, 0, 1));
    EXPECT_EQ(keys[2].color, Color(0, 1, 0, 0)) << "its alpha stays";
    EXPECT_EQ(keys[2].time, 1.f);
    EXPECT_EQ(keys[1].color, Color(0, 1, 0, 0.8f)) << "inner keys are left alone";
    EXPECT_EQ(ps->main.startColor.min, Color(0, 1, 0, 1));

    // No keys: the start colour still cycles, the gradient is left alone.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<engine::ParticleSystem>();
    // This system never gets a gradient, so the cycle must neither switch the module on nor add
    // keys to it.
    auto* bareCycle = bare->gameObject()->AddComponent<Quorvane::Util::PingPongParticleHue>();
    bareCycle->Wire({bare, {Color(1, 0, 0), Color(1, 0, 0), 1.f, false}});
    Frames(2);
    EXPECT_FALSE(bare->colorOverLifetime.enabled);
    EXPECT_TRUE(bare->colorOverLifetime.color.keys.empty());
    EXPECT_EQ(bare->main.startColor.min, Color(1, 0, 0, 1));
}

// One sheet step per rendered frame at most: at 30 fps a 10 fps sheet steps every third frame; at
// 5 fps it steps every frame and falls behind, the leftover growing by 0.1 s a frame.
TEST_F(SpriteAnimation, ASpriteSheetStepsAtMostOncePerRenderedFrame)
{
    // Separate sprite objects, so that comparing pointers tells which frame is shown.
    std::vector<engine::SpritePtr> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(std::make_shared<engine::Sprite>());
    auto make = [&](std::vector<engine::SpritePtr> f) {
        auto* go = engine::GameObject::Create("Sheet");
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        auto* sheet = go->AddComponent<Quorvane::Util::SpriteSheetAnimator>();
        sheet->Wire({sr, std::move(f), 10.f, false});
        return std::pair{sr, sheet};
    };
    auto [sr, sheet] = make(frames);
    Frames(1, 1.f / 30); // starts: the renderer keeps its sprite until the first step
    EXPECT_EQ(sr->sprite, nullptr);
    std::vector<int> indices;
    for (int i = 0; i < 9; ++i) {
        Frames(1, 1.f / 30);
        indices.push_back(sheet->FrameIndex());
    }
    // The starting frame counts towards the first step: it and the first two frames of the loop
    // make 3/30 s, the 0.1 s of one sheet frame, so the index turns 1 on the second entry and then
    // moves on every third.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_EQ(sr->sprite, frames[3]);

    auto [slowSr, slow] = make(frames);
    // The starting frame already takes one step and leaves 0.2 - 0.1 = 0.1 s over. Each later
    // frame adds 0.2 and takes off 0.1, so the timer reads 0.2, 0.3 and 0.4 in the loop.
    Frames(1, 0.2f);
    for (int i = 1; i <= 3; ++i) {
        const int before = slow->FrameIndex();
        Frames(1, 0.2f);
        // Taken modulo the four frames because the last pass goes from index 3 back to 0.
        EXPECT_EQ(slow->FrameIndex(), (before + 1) % 4) << "one step, not two";
        EXPECT_NEAR(slow->FrameTimer(), 0.1f * static_cast<float>(i + 1), 1e-4f);
    }
    EXPECT_EQ(slowSr->sprite, frames[static_cast<size_t>(slow->FrameIndex())]);

    // With no frames there is nothing to count round: the index stays at 0 and no sprite is put on
    // the renderer.
    auto [emptySr, empty] = make({});
    Frames(5);
    EXPECT_EQ(empty->FrameIndex(), 0);
    EXPECT_EQ(emptySr->sprite, nullptr);
}

TEST_F(SpriteAnimation, MasksFollowTheirFramesOrTheirRenderer)
{
    auto pic = [] { return std::make_shared<engine::Sprite>(); };
    // `followed` is in no frame list, so only the renderer can have put it on a mask.
    const engine::SpritePtr a = pic(), b = pic(), start = pic(), followed = pic();
    auto* go = engine::GameObject::Create("Masks");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = a;

    auto* timedMask = engine::GameObject::Create("timed", go)->AddComponent<engine::SpriteMask>();
    // A sprite found in neither the list nor the renderer, so a mask still showing it has not been
    // touched.
    timedMask->sprite = start;
    auto* timed = timedMask->gameObject()->AddComponent<Quorvane::SpriteMaskAnimation>();
    timed->Wire({.Mask = timedMask, .Frames = {a, b}, .TimeBetweenFrames = 0.25f, .Renderer = sr});

    auto* idleMask = engine::GameObject::Create("idle", go)->AddComponent<engine::SpriteMask>();
    idleMask->sprite = start;
    // Only the mask is wired, so the frame list is empty.
    idleMask->gameObject()->AddComponent<Quorvane::SpriteMaskAnimation>()->Wire({.Mask = idleMask});

    auto* lateMask = engine::GameObject::Create("late", go)->AddComponent<engine::SpriteMask>();
    lateMask->gameObject()->AddComponent<Quorvane::AnimatedMask>()->Wire({lateMask, sr});
    auto* playerMask = engine::GameObject::Create("player", go)->AddComponent<engine::SpriteMask>();
    playerMask->gameObject()->AddComponent<Quorvane::Util::PlayerSpriteMask>()->Wire({sr, playerMask});

    Frames(1);
    EXPECT_EQ(timedMask->sprite, a);
    EXPECT_EQ(lateMask->sprite, a);
    EXPECT_EQ(playerMask->sprite, a);
    // Each picture lasts 0.25 s. Waiting 0.3 s and then 0.25 s lands about 0.05 s past each
    // change, clear of the exact moment where rounding could decide.
    Seconds(0.3f);
    EXPECT_EQ(timedMask->sprite, b);
    Seconds(0.25f);
    EXPECT_EQ(timedMask->sprite, a) << "round again";
    EXPECT_EQ(idleMask->sprite, start) << "an empty list leaves the mask alone";

    sr->sprite = followed;
    timed->SetDeriveFromSpriteRenderer(true);
    // The switch to the renderer takes effect only when the pass under way is over. A pass of two
    // pictures lasts 0.5 s, so 0.6 s is enough from any point in it.
    Seconds(0.6f);
    EXPECT_EQ(timedMask->sprite, followed) << "the flag is read again after a pass";
    EXPECT_EQ(lateMask->sprite, followed);
    EXPECT_EQ(playerMask->sprite, followed);
    // One frame is far shorter than the 0.25 s of a list step, so a change seen after it comes
    // from the renderer.
    sr->sprite = b;
    Frames(1);
    EXPECT_EQ(timedMask->sprite, b) << "followed frame by frame, not on the list's timing";
}

} // namespace
