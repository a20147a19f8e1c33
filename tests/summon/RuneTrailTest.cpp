// The rune's trail, the captions and the finger follower.
#include <gtest/gtest.h>

#include "MinigameFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderSystem.h"

using namespace summon_test;
using engine::Vec3;

namespace {

class RuneTrailTest : public MinigameTest {
protected:
    LineRendererSmoother* trail = nullptr;
    void SetUp() override
    {
        MinigameTest::SetUp();
        // The line goes on before the smoother and carries what the tests look for later: white as
        // the base colour and four cap vertices. The trail pointer is null until this template
        // runs.
        engine::Template t{"Trail", [this](engine::GameObject& g) {
                               auto* own = g.AddComponent<engine::LineRenderer>();
                               own->startColor = engine::Color::White();
                               own->numCapVertices = 4;
                               trail = g.AddComponent<LineRendererSmoother>();
                           }};
        engine::Instantiate(t);
        Frames(1); // starts the trail
    }
};

TEST_F(RuneTrailTest, StartUpTakesTheWidthFromTheScreenAndTheColourFromItsOwnLine)
{
    EXPECT_FLOAT_EQ(trail->LineWidth(), 5.4f) << "1080 pixels high";
    ASSERT_EQ(trail->Pieces().size(), 1u);
    EXPECT_FLOAT_EQ(trail->Pieces()[0]->widthMultiplier, 5.4f);
    EXPECT_EQ(trail->LineColor(), engine::Color::White());
}

// A piece is split where the path turns back by more than a right angle.
TEST_F(RuneTrailTest, PiecesSplitOnlyAtCornersSharperThanTheTolerance)
{
    struct Row {
        const char* name;
        std::vector<Vec3> points;
        size_t pieces;
        std::vector<Vec3> lastPiece;
    };
    // The U-turn's arms at (20, 0) point to (10, 0) and (10, 1), about 5.7 degrees apart, so the
    // path is cut there. The new piece begins with the corner point itself, which keeps the line
    // joined. A repeated point counts as an angle of 0 and splits too; a lone point gives one
    // piece with no positions yet.
    const std::vector<Row> rows = {
        {"straight line", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 1, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"U-turn", {{0, 0}, {10, 0}, {20, 0}, {10, 1}}, 2, {{20, 0}, {10, 1}}},
        {"right angle", {{0, 0}, {10, 0}, {10, 10}}, 1, {{0, 0}, {10, 0}, {10, 10}}},
        {"repeated point", {{0, 0}, {10, 0}, {10, 0}}, 2, {{10, 0}, {10, 0}}},
        {"one point", {{5, 5}}, 1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        engine::Template t{"Trail", [](engine::GameObject& g) {
                               g.AddComponent<engine::LineRenderer>()->numCapVertices = 4;
                               g.AddComponent<LineRendererSmoother>();
                           }};
        auto* smoother = engine::Instantiate(t)->GetComponent<LineRendererSmoother>();
        Frames(1);
        for (const Vec3& p : r.points) smoother->AddVertex(p);
        ASSERT_EQ(smoother->Pieces().size(), r.pieces);
        const auto& last = smoother->Pieces().back()->positions();
        EXPECT_EQ(last, r.lastPiece);
        // A piece added at a split is a child of the trail's object and takes over the line's
        // look; without the same caps and width the trail would change shape at the corner.
        if (r.pieces > 1) {
            const engine::LineRenderer* added = smoother->Pieces().back().Get();
            EXPECT_EQ(added->gameObject()->transform().parent(), smoother->gameObject());
            EXPECT_EQ(added->numCapVertices, 4);
            EXPECT_FLOAT_EQ(added->widthMultiplier, smoother->LineWidth());
            EXPECT_EQ(added->startColor, smoother->LineColor()) << "the base colour until the next brightness";
        }
    }
}

TEST_F(RuneTrailTest, CornerAngles)
{
    // The angle is measured at the middle point between the arms to its two neighbours, so 180
    // means straight on and 0 means doubling back.
    EXPECT_FLOAT_EQ(LineRendererSmoother::AngleBetweenVertices({0, 0}, {10, 0}, {20, 0}), 180.f);
    EXPECT_NEAR(LineRendererSmoother::AngleBetweenVertices({0, 0}, {10, 0}, {10, 10}), 90.f, 1e-4f);
    EXPECT_GE(LineRendererSmoother::AngleBetweenVertices({0, 0}, {10, 0}, {10, 10}), 90.f)
        << "a right angle must not fall below the default tolerance";
    // A zero-length arm has no direction, so the function must answer with a plain 0 here; that is
    // why the repeated point above starts a new piece.
    EXPECT_EQ(LineRendererSmoother::AngleBetweenVertices({0, 0}, {10, 0}, {10, 0}), 0.f);
    // The arms are about 0.0006 degrees apart. A cosine rounded past 1 would give NaN from an arc
    // cosine, and NaN fails this comparison.
    EXPECT_NEAR(LineRendererSmoother::AngleBetweenVertices({0, 0}, {10, 0}, {0, 0.0001f}), 0.f, 0.01f);
}

TEST_F(RuneTrailTest, BrightnessDimsEveryPieceAndTheFadeStartsFromTheBaseColour)
{
    // Only the turn at (20, 0) is sharp enough to split. At (10, 1) the path bends by about 6
    // degrees, an angle of 174, and stays in the second piece.
    for (const Vec3& p : std::vector<Vec3>{{0, 0}, {10, 0}, {20, 0}, {10, 1}, {0, 1}}) trail->AddVertex(p);
    ASSERT_EQ(trail->Pieces().size(), 2u);
    trail->SetBrightness(0.25f);
    for (const auto& piece : trail->Pieces()) {
        EXPECT_EQ(piece->startColor, engine::Color(0.25f, 0.25f, 0.25f, 1.f));
        EXPECT_EQ(piece->endColor, engine::Color(0.25f, 0.25f, 0.25f, 1.f));
    }
    trail->FadeOut(2.f);
    // One frame into a two-second fade alpha has barely dropped, while red must already be back
    // near 1. A fade that started from the dimmed colour would leave it at 0.25.
    Frames(1);
    for (const auto& piece : trail->Pieces()) {
        EXPECT_GT(piece->startColor.r, 0.99f) << "back to the base colour";
        EXPECT_LT(piece->startColor.a, 1.f);
        EXPECT_EQ(piece->startColor, piece->endColor);
    }
    Seconds(2.f);
    for (const auto& piece : trail->Pieces()) EXPECT_EQ(piece->startColor.a, 0.f);
}

TEST_F(RuneTrailTest, CaptionsGrowInWordByWordAndTheResultFollowsItsOwnTiming)
{
    auto* captions = manager->Captions();
    manager->SetActive(true);
    captions->PlayPrompt();
    // (time, word index, expected: grown in at all, fully grown, faded at all)
    struct Probe {
        float time;
        int word;
        bool started, grown, fading;
    };
    // The rows pin down when each word starts: word 0 between 0.45 and 0.55 s, word 1 after 0.95 s
    // and word 2 after 1.45 s.
    const Probe probes[] = {
        {0.45f, 0, false, false, false}, {0.55f, 0, true, false, false}, {1.3f, 0, true, true, false},
        {0.95f, 1, false, false, false}, {1.8f, 1, true, true, false},  {1.45f, 2, false, false, false},
        {2.2f, 2, true, false, false},   {2.3f, 2, true, true, true},
    };
    float now = 0.f;
    for (const Probe& p : probes) {
        // Time cannot run backwards, so a probe earlier than the last one replays the prompt from
        // zero. That happens twice: from 1.3 to 0.95 and from 1.8 to 1.45.
        if (p.time < now) {
            captions->PlayPrompt();
            now = 0.f;
        }
        Seconds(p.time - now);
        now = p.time;
        engine::Label* w = captions->PromptWord(p.word);
        SCOPED_TRACE(std::to_string(p.word) + " at " + std::to_string(p.time));
        // A word that has not appeared yet is hidden by a scale of 0, not by being disabled.
        EXPECT_TRUE(w->enabled());
        EXPECT_EQ(w->transform().localScale.x > 0.f, p.started);
        if (p.grown) {
            EXPECT_NEAR(w->transform().localScale.x, 1.f, 0.02f);
        }
        EXPECT_EQ(w->color.a < 1.f, p.fading);
    }
    Seconds(7.3f - now);
    EXPECT_EQ(captions->PromptWord(0)->color.a, 0.f) << "gone 7.25 s after the prompt";
    EXPECT_FALSE(captions->Results()->enabled());

    captions->DisplayResults(2);
    EXPECT_EQ(captions->Results()->text, "Excellent");
    EXPECT_TRUE(captions->Results()->enabled());
    Seconds(0.7f);
    EXPECT_EQ(captions->Results()->transform().localScale.x, 0.f) << "the result waits 0.75 s";
    // 0.7 + 0.78 = 1.48 s since the call, just short of the fade, so the text must be full size
    // and still opaque. The next wait brings the total to 3.03 s, just past the end.
    Seconds(0.78f);
    EXPECT_NEAR(captions->Results()->transform().localScale.x, 1.f, 0.02f);
    EXPECT_EQ(captions->Results()->color.a, 1.f) << "the fade begins at 1.5 s";
    Seconds(1.55f);
    EXPECT_EQ(captions->Results()->color.a, 0.f) << "faded 3 s after the end, when the score is reported";
    captions->DisplayResults(3);
    EXPECT_EQ(captions->Results()->text, "");
}

// "Draw that Rune!" reads as one line: the space after "Draw" is as wide as the one before "Rune!",
// at every text size (the words are three captions that grow in one after another).
TEST_F(RuneTrailTest, ThePromptsWordsStandOneSpaceApartAtEveryTextSize)
{
    auto* captions = manager->Captions();
    manager->SetActive(true);
    for (float textScale : {1.f, 1.2f, 1.4f}) {
        SCOPED_TRACE(textScale);
        // The text scale is static and shared between labels, so the last line of the test puts it
        // back to 1 for the tests that follow.
        engine::Label::SetTextScale(textScale);
        captions->PlayPrompt();
        Seconds(2.2f); // every word grown in, none fading yet
        // Each word's own left and right edge on the screen, in pixels.
        float left[3] = {}, right[3] = {}, size = 0;
        for (int i = 0; i < 3; ++i) {
            const engine::Label* word = captions->PromptWord(i);
            bool drawn = false;
            // The edges come from the items submitted for drawing, laid out again with their own
            // style and box, so the check covers where the text lands on the screen and not just
            // the captions' transforms.
            for (const engine::DrawItem& d : engine::RenderSystem::Current().items) {
                engine::TextStyle style;
                engine::Vec2 box;
                if (d.label != word || !engine::LabelStyle(d, style, box)) continue;
                const engine::TextLayout layout = engine::LayoutText(word->text, style, box);
                left[i] = d.corners[1].x + layout.Extent.X;
                right[i] = d.corners[1].x + layout.Extent.Right();
                size = std::max(size, static_cast<float>(layout.FontSize));
                drawn = true;
            }
            ASSERT_TRUE(drawn) << word->text;
        }
        // The limits scale with the largest font size of the three words. At 40 pixels the two
        // gaps may differ by 2 and must each lie between 6 and 20.
        const float afterDraw = left[1] - right[0], beforeRune = left[2] - right[1];
        EXPECT_NEAR(afterDraw, beforeRune, 0.05f * size);
        EXPECT_GT(std::min(afterDraw, beforeRune), 0.15f * size) << "the words touch";
        EXPECT_LT(std::max(afterDraw, beforeRune), 0.5f * size) << "a gap wider than a space";
    }
    engine::Label::SetTextScale(1.f);
}

// The follower sits under the first touch and can hit only while the screen is touched.
class FingerTest : public MinigameTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
};

TEST_F(FingerTest, TheFollowerSitsUnderTheTouchOnAnyScreenAndTouchesOnlyWhilePressed)
{
    manager->SetActive(true);
    engine::GameObject* finger = engine::FindObjectByName(SummonBuilder::FingerName);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->tag, "DrawRune");
    auto* follower = finger->GetComponent<DrawRuneTouch>();
    Frames(1);
    // Half the screen, negated: a touch at (100, 80) plus this is (-540, -280), the same point
    // counted from the centre.
    EXPECT_EQ(follower->Offset(), Vec3(-640, -360, 0));
    EXPECT_FALSE(follower->TouchArea()->enabled());
    EXPECT_FALSE(finger->GetComponent<engine::Image>()->enabled());

    // The two touches lie on opposite sides of the centre (640, 360), so a wrong sign or a missing
    // offset would show.
    for (engine::Vec2 p : {engine::Vec2{100, 80}, engine::Vec2{1200, 700}}) {
        Down(p);
        Frames(1);
        EXPECT_TRUE(follower->TouchArea()->enabled());
        EXPECT_TRUE(finger->GetComponent<engine::Image>()->enabled());
        const engine::Vec2 at = finger->transform().position().xy();
        EXPECT_NEAR(at.x, p.x, 0.01f);
        EXPECT_NEAR(at.y, p.y, 0.01f);
        Up(p);
        Frames(2);
        EXPECT_FALSE(follower->TouchArea()->enabled());
        EXPECT_FALSE(finger->GetComponent<engine::Image>()->enabled());
    }
}

} // namespace
