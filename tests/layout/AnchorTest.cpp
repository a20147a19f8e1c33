#include <cmath>
#include <memory>

#include "../engine/EngineFixture.h"
#include "engine/core/Lifecycle.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "layout/AnchorRect.h"
#include "layout/AnchorSprite.h"
#include "layout/EnableAnchorOnAwake.h"
#include "layout/LetterBoxing.h"
#include "layout/PortraitPrompt.h"
#include "layout/GiveWay.h"
#include "engine/core/Time.h"

using namespace engine;
using Quorvane::AnchorType;
using Quorvane::AspectRatio::AnchorRect;
using Quorvane::AspectRatio::AnchorSprite;

namespace {

// A picture 2 × 1 world units (200 × 100 pixels at 100 a unit) with its pivot where asked.
SpritePtr Picture(Vec2 pivot = {0.5f, 0.5f}, Vec2 pixels = {200, 100})
{
    auto s = std::make_shared<Sprite>();
    s->SizePixels = s->PictureSize = pixels;
    s->Pivot = pivot;
    return s;
}

class AnchorTest : public EngineTest {
protected:
    // A camera of orthographic size 5 on a screen of `screen` pixels (16:9 unless said).
    void Screen(Vec2 screen = {1600, 900}, float size = 5.f)
    {
        Input::SetScreenSize(screen);
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->tag = "MainCamera";
        cam->orthographicSize = size;
    }
    // An anchored sprite, wired while the build holds its wake-up back, as a scene builder does.
    AnchorSprite* Anchored(AnchorType anchor, AnchorType pivot, SpritePtr picture = Picture(), float share = 0.2f)
    {
        return Anchored({.Anchor = anchor, .Pivot = pivot, .HeightShare = share}, std::move(picture));
    }
    AnchorSprite* Anchored(AnchorSprite::Placement place, SpritePtr picture = Picture())
    {
        Lifecycle::BeginBuild();
        GameObject* g = GameObject::Create("Anchored");
        g->transform().localPosition = {3, 4, 0}; // wherever the scene left it
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = std::move(picture);
        auto* a = g->AddComponent<AnchorSprite>();
        a->Wire({.Sprite = sr, .Place = place});
        Lifecycle::EndBuild();
        return a;
    }
    static Bounds Drawn(AnchorSprite* a) { return a->GetComponent<SpriteRenderer>()->WorldBounds(); }
};

} // namespace

TEST_F(AnchorTest, PinsTheChosenPointOfTheScaledBoundsToTheChosenScreenPoint)
{
    Screen(); // H = 10, W = 17.78
    const float W = 10.f * 16.f / 9.f;
    struct Case {
        AnchorType anchor, pivot;
        Vec2 pivotOfPicture;
        Vec2 expectMin; // bottom-left of the drawn picture
    } cases[] = {
        {AnchorType::TopLeft, AnchorType::TopLeft, {0.5f, 0.5f}, {-W / 2, 3}},
        {AnchorType::TopRight, AnchorType::TopRight, {0.5f, 0.5f}, {W / 2 - 4, 3}},
        {AnchorType::MiddleCenter, AnchorType::MiddleCenter, {0.5f, 0.5f}, {-2, -1}},
        {AnchorType::MiddleLeft, AnchorType::MiddleRight, {0.5f, 0.5f}, {-W / 2 - 4, -1}},
        {AnchorType::BottomCenter, AnchorType::BottomCenter, {0.5f, 0.5f}, {-2, -5}},
        // The bottom corners stand one scaled height (2) above the bottom centre.
        {AnchorType::BottomLeft, AnchorType::BottomLeft, {0.5f, 0.5f}, {-W / 2, -3}},
        {AnchorType::BottomRight, AnchorType::BottomRight, {0.5f, 0.5f}, {W / 2 - 4, -3}},
        // A picture whose own point is its bottom edge or a corner still lands its bounds' point.
        {AnchorType::BottomCenter, AnchorType::BottomCenter, {0.5f, 0.f}, {-2, -5}},
        {AnchorType::TopLeft, AnchorType::TopLeft, {1.f, 1.f}, {-W / 2, 3}},
    };
    for (const Case& c : cases) {
        AnchorSprite* a = Anchored(c.anchor, c.pivot, Picture(c.pivotOfPicture));
        SCOPED_TRACE(static_cast<int>(c.anchor) * 10 + static_cast<int>(c.pivot));
        EXPECT_FLOAT_EQ(a->Scale(), 2.f) << "a fifth of 10 units high";
        const Bounds b = Drawn(a);
        EXPECT_NEAR(b.size().x, 4.f, 1e-4f);
        EXPECT_NEAR(b.size().y, 2.f, 1e-4f);
        EXPECT_NEAR(b.min().x, c.expectMin.x, 1e-4f);
        EXPECT_NEAR(b.min().y, c.expectMin.y, 1e-4f);
        Destroy(a->gameObject());
        Frames(1);
    }
}

TEST_F(AnchorTest, OffsetsInScreenSharesAndKeepsPlaceEveryFrame)
{
    Screen({2000, 1000}); // H = 10, W = 20
    AnchorSprite* a = Anchored({.Anchor = AnchorType::MiddleCenter,
                                .Pivot = AnchorType::MiddleCenter,
                                .HeightShare = 0.2f,
                                .Position = {0.1f, -0.05f},
                                .PositionInScreenShares = true});
    a->transform().localPosition = {9, 9, 0}; // something else moved it
    Frames(1);
    EXPECT_NEAR(a->RealPosition().x, 2.f, 1e-5f);
    EXPECT_NEAR(a->RealPosition().y, -0.5f, 1e-5f);
    EXPECT_NEAR(a->transform().position().x, 2.f, 1e-5f);
    EXPECT_NEAR(a->transform().position().y, -0.5f, 1e-5f);
}

TEST_F(AnchorTest, NothingToMeasureGivesNoSizeAndAScreenWithoutHeightChangesNothing)
{
    Screen();
    // No picture at all, and a picture of no height: no size instead of an infinite or NaN one.
    for (SpritePtr picture : {SpritePtr{}, Picture({0.5f, 0.5f}, {200, 0})}) {
        AnchorSprite* a = Anchored(AnchorType::TopLeft, AnchorType::TopLeft, picture);
        EXPECT_EQ(a->Scale(), 0.f);
        const Vec3 p = a->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_EQ(a->transform().localScale.x, 0.f);
    }

    AnchorSprite* a = Anchored(AnchorType::TopLeft, AnchorType::TopLeft);
    const Vec3 before = a->transform().position();
    Input::SetScreenSize({1600, 0}); // minimised
    Frames(2);
    EXPECT_EQ(a->Scale(), 2.f);
    EXPECT_EQ(a->transform().position(), before);
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(a->Scale(), 2.f);
    EXPECT_EQ(a->transform().position(), before);

    // Back on a screen of another shape, it is measured against that one.
    Input::SetScreenSize({2000, 1000});
    Frames(1);
    EXPECT_NEAR(Drawn(a).min().x, -10.f, 1e-4f);
}

TEST_F(AnchorTest, RectGroupsAreMeasuredFromTheOriginAndWokenByTheirObject)
{
    Screen({2000, 1000});
    Lifecycle::BeginBuild();
    // A world canvas 200 × 100 units at scale 1, standing one unit right of the origin: its bounds
    // reach back to the origin, so the measured box is 201 × 100.
    GameObject* g = GameObject::Create("Group");
    auto* rect = g->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 100};
    rect->pivot = {0, 0};
    g->AddComponent<Canvas>()->renderMode = RenderMode::World;
    g->transform().localPosition = {1, 0, 0};
    g->transform().localScale = {0.01f, 0.01f, 1};
    auto* a = g->AddComponent<AnchorRect>();
    a->SetEnabled(false); // the scene keeps it off until its object wakes
    a->Wire({.Rects = {rect}, .Place = {.Anchor = AnchorType::TopLeft, .Pivot = AnchorType::TopLeft, .HeightShare = 0.1f}});
    g->AddComponent<Quorvane::EnableAnchorOnAwake>();
    Lifecycle::EndBuild();

    ASSERT_TRUE(a->enabled());
    ASSERT_TRUE(a->Initialised());
    EXPECT_NEAR(a->WorldBounds().size().x, 201.f, 1e-3f) << "measured at scale 1: canvas units are world units";
    EXPECT_NEAR(a->Scale(), 0.01f, 1e-6f);
    Vec2 corners[4];
    rect->GetWorldCorners(corners);
    // The measured box (origin to the rectangle's far corner) has its top-left at the screen's.
    EXPECT_NEAR(corners[1].y, 5.f, 1e-4f);
    EXPECT_NEAR(corners[1].x, -10.f + 0.01f, 1e-4f) << "the rectangle starts one scaled unit inside the box";
}

TEST(LetterBoxing, WidensOnlyNarrowScreensAndLeavesAMinimisedOneAlone)
{
    struct Case {
        Vec2 screen;
        float expect;
    } cases[] = {
        {{2048, 1536}, 1.5f},  // 13.33 visible, 20 wanted
        {{2520, 1080}, 1.f},   // 23.3 visible already
        {{2000, 1000}, 1.f},   // exactly 20
        {{1600, 0}, 1.f},      // no height: nothing to fit
        {{0, 0}, 1.f},
    };
    for (const Case& c : cases) EXPECT_NEAR(LetterBoxing::Factor(20.f, c.screen, 5.f), c.expect, 1e-5f);
}

TEST_F(AnchorTest, LetterBoxingWidensTheCameraBeforeAnchorsMeasureIt)
{
    Input::SetScreenSize({2048, 1536});
    Lifecycle::BeginBuild();
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 5.f;
    camObject->AddComponent<LetterBoxing>()->Wire({20.f});
    GameObject* g = GameObject::Create("Anchored");
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = Picture();
    auto* a = g->AddComponent<AnchorSprite>();
    a->Wire({.Sprite = sr, .Place = {.Anchor = AnchorType::TopLeft, .Pivot = AnchorType::TopLeft}});
    Lifecycle::EndBuild();
    Frames(1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_NEAR(sr->WorldBounds().max().y, 7.5f, 1e-4f);
    EXPECT_NEAR(sr->WorldBounds().min().x, -10.f, 1e-4f);
}

TEST_F(AnchorTest, AnUprightScreenPausesUnderThePromptAndTurningBackResumes)
{
    Screen({1920, 1080});
    auto* prompt = GameObject::Create("Prompt");
    prompt->SetActive(false);
    auto* portrait = GameObject::Create("Portrait")->AddComponent<Quorvane::AspectRatio::PortraitPrompt>();
    portrait->Wire({prompt});
    Time::SetTimeScale(0.5f); // a slowed moment that the rotation must give back
    Frames(2);
    EXPECT_FALSE(prompt->activeSelf());

    Input::SetScreenSize({1080, 1920});
    Frames(1);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    const double paused = Time::GameTimeD();
    Frames(30);
    EXPECT_EQ(Time::GameTimeD(), paused) << "the game stands still while the phone is upright";

    Input::SetScreenSize({2340, 1080});
    Frames(2);
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_GT(Time::GameTimeD(), paused);
    Time::SetTimeScale(1.f);
}

TEST_F(AnchorTest, ATitleStepsAsideWhileAPanelOverItIsUp)
{
    Screen();
    auto* title = GameObject::Create("Title")->AddComponent<Label>();
    GameObject* panel = GameObject::Create("Panel");
    auto* dimmer = GameObject::Create("Dimmer")->AddComponent<Image>();
    dimmer->SetEnabled(false);
    auto* way = title->gameObject()->AddComponent<Quorvane::AspectRatio::GiveWay>();
    way->Wire({.WhileShown = {panel}, .WhileEnabled = {dimmer}});
    panel->SetActive(false);
    auto* fade = panel->AddComponent<CanvasGroup>();
    struct Step {
        bool panelShown;
        float panelAlpha;
        bool dimmerOn, expectTitle;
    } steps[] = {{false, 1.f, false, true}, {true, 0.2f, false, true}, {true, 0.8f, false, false},
                 {false, 1.f, false, true}, {false, 1.f, true, false}, {false, 1.f, false, true}};
    for (const Step& s : steps) {
        panel->SetActive(s.panelShown);
        fade->alpha = s.panelAlpha; // still fading in: the title is read until the panel is mostly there
        dimmer->SetEnabled(s.dimmerOn);
        Frames(1);
        EXPECT_EQ(title->enabled(), s.expectTitle);
    }
}

// A button that lives across scenes steps aside whole, face and words, for the panels each scene
// adds; a panel gone with its scene leaves it alone.
TEST_F(AnchorTest, AButtonStepsAsideWholeForEachScenesPanel)
{
    Screen();
    GameObject* button = GameObject::Create("Button");
    auto* face = button->AddComponent<Image>();
    GameObject* wordObject = GameObject::Create("Word");
    wordObject->transform().SetParent(button);
    auto* word = wordObject->AddComponent<Label>();
    GameObject* settings = GameObject::Create("Settings");
    settings->SetActive(false);
    auto* way = button->AddComponent<Quorvane::AspectRatio::GiveWay>();
    way->Wire({.WhileShown = {settings}, .WithChildren = true});
    GameObject* first = GameObject::Create("First Scene's Close-Up");
    way->AlsoWhileShown(first);
    Frames(1);
    EXPECT_FALSE(face->enabled());
    EXPECT_FALSE(word->enabled()) << "the words go with the face";
    Destroy(first);
    Frames(2); // gone at the end of the first
    EXPECT_TRUE(face->enabled());
    EXPECT_TRUE(word->enabled());
    GameObject* second = GameObject::Create("Next Scene's Close-Up");
    second->SetActive(false);
    way->AlsoWhileShown(second);
    struct Step {
        bool settingsShown, closeUpShown, expectShown;
    } steps[] = {{false, false, true}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const Step& s : steps) {
        settings->SetActive(s.settingsShown);
        second->SetActive(s.closeUpShown);
        Frames(1);
        EXPECT_EQ(face->enabled(), s.expectShown);
        EXPECT_EQ(word->enabled(), s.expectShown);
    }
}

TEST_F(AnchorTest, ATitleStepsAsideOnlyWhileAMovingBubbleCoversIt)
{
    Screen();
    GameObject* canvas = GameObject::Create("Screen Canvas");
    canvas->AddComponent<RectTransform>();
    auto* screenCanvas = canvas->AddComponent<Canvas>();
    GameObject* titleObject = CreateUIObject("Title", canvas, {0.5f, 1}, {0.5f, 1}, {0, -60}, {700, 96});
    auto* title = titleObject->AddComponent<Label>();
    GameObject* bubble = CreateUIObject("Bubble", canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 150});
    titleObject->AddComponent<Quorvane::AspectRatio::GiveWay>()->Wire({.WhileOver = {bubble->transform().rect()}});
    struct Step {
        Vec2 bubbleAt; // from the top's middle
        bool bubbleShown, expectTitle;
    } steps[] = {
        {{0, -400}, true, true},    // well below
        {{-500, -120}, true, false}, // its corner over the title's
        {{-700, -120}, true, true},  // beside it
        {{0, -60}, false, true},     // over it but hidden
        {{0, -60}, true, false},
    };
    for (const Step& s : steps) {
        bubble->transform().rect()->anchoredPosition = s.bubbleAt;
        bubble->SetActive(s.bubbleShown);
        screenCanvas->Layout(); // as the drawing pass does
        Frames(1);
        EXPECT_EQ(title->enabled(), s.expectTitle) << s.bubbleAt.x << " " << s.bubbleAt.y;
    }
}
