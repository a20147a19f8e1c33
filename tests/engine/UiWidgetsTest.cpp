// Slider, toggle and layout groups, driven through the real pointer path: the draw pass builds the
// pick list, queued pointer events go through the event system on the next frame.
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

using namespace engine;
using K = Input::Event::Kind;

namespace {

// Sets up a canvas and the two systems the widgets need. Events are processed in the input phase
// and drawing is built in the render phase, so a frame's pointer events are matched against what
// the frame before drew. A test therefore runs one frame after making its widgets and before the
// first press.
class WidgetTest : public EngineTest {
  protected:
    GameObject* canvas = nullptr;
    Vec2 oldScreen;

    void SetUp() override
    {
        EngineTest::SetUp();
        // Read before the next line overwrites it. The screen size is global to Input, so TearDown
        // puts it back.
        oldScreen = Input::ScreenSize();
        Input::SetScreenSize({1920, 1080}); // one canvas unit is one pixel
        Engine::AddSystem(Phase::Input, "widget-test-events", [] { EventSystem::Process(); });
        Engine::AddSystem(Phase::Render, "widget-test-draw", [] { RenderSystem::Build(); });
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        Input::SetScreenSize(oldScreen);
    }

    // Screen points are pixels from the bottom-left.
    void Press(Vec2 p)
    {
        // The move comes first so that the pointer is already at p when the button goes down; one
        // frame handles both.
        Input::Push({K::Move, p});
        Input::Push({K::Down, p});
        Frames(1);
    }
    void MoveTo(Vec2 p)
    {
        Input::Push({K::Move, p});
        Frames(1);
    }
    void Release(Vec2 p)
    {
        // No move is needed first, as the release carries its own position. That lets a test lift
        // somewhere other than where it pressed.
        Input::Push({K::Up, p});
        Frames(1);
    }
    // Press and release are handled in two separate frames.
    void Click(Vec2 p)
    {
        Press(p);
        Release(p);
    }
};

// A 400 × 40 slider centred on the screen (track from x 760 to 1160 at y 540), built as the game's
// scenes build theirs: a track image, a fill area with a fill, a slide area with a handle.
struct SliderRig {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    std::vector<float> heard;
};

// The size of a stretched child is added to the span of its anchors, so the two areas, with size 0
// and anchors from corner to corner, cover the whole slider.
SliderRig MakeSlider(GameObject* canvas, float minValue, float maxValue, bool wholeNumbers)
{
    SliderRig rig{};
    GameObject* root = CreateUIObject("Slider", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    root->AddComponent<Image>();
    GameObject* fillArea = CreateUIObject("Fill Area", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Starts with no width, both x anchors being 0. The slider moves only the right anchor, so at
    // a value of 0.75 the fill is 300 of the 400 units wide.
    GameObject* fill = CreateUIObject("Fill", fillArea, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    GameObject* slideArea = CreateUIObject("Handle Slide Area", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Full height and 40 units wide. The slider moves both x anchors together, which keeps the
    // width and centres the handle on the value.
    GameObject* handle = CreateUIObject("Handle", slideArea, {0, 0}, {0, 1}, {0, 0}, {40, 0});
    handle->AddComponent<Image>();
    rig.slider = root->AddComponent<Slider>();
    rig.slider->minValue = minValue;
    rig.slider->maxValue = maxValue;
    rig.slider->wholeNumbers = wholeNumbers;
    rig.fill = fill->transform().rect();
    rig.handle = handle->transform().rect();
    rig.slider->fillRect = rig.fill;
    rig.slider->handleRect = rig.handle;
    return rig;
}

// Left edge is 960 - 400 / 2. These follow from the screen size in SetUp and the slider size in
// MakeSlider, and have to change with them.
constexpr float TrackLeft = 760.f, TrackWidth = 400.f, TrackY = 540.f;
// Screen point at fraction t of the track: 0.25 gives x 760 + 100 = 860.
Vec2 AtTrack(float t)
{
    return {TrackLeft + t * TrackWidth, TrackY};
}

} // namespace

TEST_F(WidgetTest, SliderClampsAndSnapsTheValue)
{
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // With whole numbers the value is both rounded and kept in range: 1.4 becomes 1 and 1.6
    // becomes 2, while 7 stops at 2.
    const Case cases[] = {
        {0, 1, false, 0.3f, 0.3f},    {0, 1, false, 1.5f, 1.f}, {0, 1, false, -3.f, 0.f},
        {-1, 1, false, 0.25f, 0.25f}, {0, 2, true, 1.4f, 1.f},  {0, 2, true, 1.6f, 2.f},
        {0, 2, true, 7.f, 2.f},       {0, 2, true, -0.4f, 0.f},
    };
    for (const Case& c : cases) {
        // Sliders of earlier cases stay on the canvas beneath this one. No frame or pointer event
        // runs in this test, and the checks read only the current rig.
        SliderRig rig = MakeSlider(canvas, c.min, c.max, c.whole);
        rig.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(rig.slider->value(), c.expected)
            << "range " << c.min << ".." << c.max << " set " << c.set;
        // Position within the range, not the value itself: 0.25 in -1..1 is 1.25 / 2 = 0.625.
        float n = (c.expected - c.min) / (c.max - c.min);
        EXPECT_FLOAT_EQ(rig.slider->normalizedValue(), n);
        EXPECT_FLOAT_EQ(rig.handle->anchorMin.x, n);
        EXPECT_FLOAT_EQ(rig.handle->anchorMax.x, n);
        EXPECT_FLOAT_EQ(rig.fill->anchorMax.x, n);
        // The fill stays fastened to the left end even when the range starts below zero.
        EXPECT_FLOAT_EQ(rig.fill->anchorMin.x, 0.f);
    }
}

TEST_F(WidgetTest, SliderNotifiesChangesButNotSilentSetsOrRepeats)
{
    SliderRig rig = MakeSlider(canvas, 0, 2, true);
    std::vector<float> heard;
    rig.slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    rig.slider->SetValueWithoutNotify(2.f);
    EXPECT_FLOAT_EQ(rig.slider->value(), 2.f);
    EXPECT_FLOAT_EQ(rig.handle->anchorMin.x, 1.f) << "a silent set still moves the handle";
    EXPECT_TRUE(heard.empty());

    // Compared with the value as it is now, not with the last one listeners heard, so a silent set
    // counts as the current state.
    rig.slider->SetValue(2.f);
    EXPECT_TRUE(heard.empty()) << "the same value is no change";
    rig.slider->SetValue(0.9f); // snaps to 1
    rig.slider->SetValue(1.2f); // still 1
    rig.slider->SetValue(0.f);
    // Of the three sets, 0.9 is heard as 1, 1.2 rounds to the same 1 and is not heard, and 0 is.
    // Listeners get the snapped value, never the raw one.
    EXPECT_EQ(heard, (std::vector<float>{1.f, 0.f}));

    rig.slider->SetValueWithoutNotify(2.f);
    // Only the field is assigned, with no SetValue after it, so value() itself has to reflect the
    // new limit.
    rig.slider->maxValue = 1.f; // a narrower range clamps the value it had
    EXPECT_FLOAT_EQ(rig.slider->value(), 1.f);
}

TEST_F(WidgetTest, SliderFollowsPressAndDragAlongTheTrack)
{
    SliderRig rig = MakeSlider(canvas, 0, 1, false);
    std::vector<float> heard;
    rig.slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Frames(1); // lays out and builds the pick list

    // The handle sits at value 0, spanning x 740 to 780, so this press at x 1060 is well clear of
    // it.
    Press(AtTrack(0.75f)); // on the track, away from the handle: the value jumps there
    EXPECT_NEAR(rig.slider->value(), 0.75f, 1e-4f);
    EXPECT_TRUE(rig.slider->IsDragging());
    MoveTo(AtTrack(0.25f));
    EXPECT_NEAR(rig.slider->value(), 0.25f, 1e-4f);
    // x 1500 lies past the right end at 1160, hence 1. The height of the pointer plays no part in
    // the value.
    MoveTo({1500.f, 900.f}); // the drag goes on outside the slider, and clamps
    EXPECT_FLOAT_EQ(rig.slider->value(), 1.f);
    Release({1500.f, 900.f});
    EXPECT_FALSE(rig.slider->IsDragging());
    MoveTo(AtTrack(0.1f));
    EXPECT_FLOAT_EQ(rig.slider->value(), 1.f) << "moving after the release drags nothing";
    // One call for each change: the release in the same place and the move after it add nothing.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 0.75f, 1e-4f);
    EXPECT_NEAR(heard[1], 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(heard[2], 1.f);

    // Grabbing the handle off its centre keeps the offset instead of jumping.
    rig.slider->SetValue(0.5f);
    // The value was set from code; this frame moves the handle and its pick area to the middle
    // before it is grabbed.
    Frames(1);
    // The handle reaches 20 pixels either side of its centre, so 12 pixels off is still on it.
    Vec2 grab = rig.handle->ScreenCenter() + Vec2{12.f, 0.f};
    Press(grab);
    // Had the press counted as one on the track, the value would have jumped to (972 - 760) / 400
    // = 0.53.
    EXPECT_NEAR(rig.slider->value(), 0.5f, 1e-4f);
    // Only the distance dragged matters: 100 of 400 pixels adds 0.25.
    MoveTo(grab + Vec2{100.f, 0.f});
    EXPECT_NEAR(rig.slider->value(), 0.75f, 1e-4f);
    Release(grab + Vec2{100.f, 0.f});
}

TEST_F(WidgetTest, WholeNumberSliderDragsInStepsAndRespectsInteractable)
{
    SliderRig rig = MakeSlider(canvas, 0, 2, true);
    std::vector<float> heard;
    rig.slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    Frames(1);
    Press(AtTrack(0.15f)); // 0.3 rounds to 0: no change yet
    // On a 0..2 range the value changes where t passes 0.25 and 0.75. So 0.2 is still 0, then 0.3,
    // 0.45 and 0.6 all give 1, and 0.8 and 0.95 give 2: seven positions, two changes.
    for (float t : {0.2f, 0.3f, 0.45f, 0.6f, 0.8f, 0.95f})
        MoveTo(AtTrack(t));
    Release(AtTrack(0.95f));
    EXPECT_EQ(heard, (std::vector<float>{1.f, 2.f})) << "only whole steps are heard";

    rig.slider->interactable = false;
    // Were it accepted, this press would set 0.2, rounded to 0, so the value staying at 2 shows
    // that it was ignored.
    Press(AtTrack(0.1f));
    EXPECT_FLOAT_EQ(rig.slider->value(), 2.f);
    Release(AtTrack(0.1f));

    // Switched on again so that only the group on the canvas can be what stops the next press.
    rig.slider->interactable = true;
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Press(AtTrack(0.1f));
    EXPECT_FLOAT_EQ(rig.slider->value(), 2.f) << "a canvas group above vetoes";
    Release(AtTrack(0.1f));
}

TEST_F(WidgetTest, ToggleClickFlipsShowsCheckmarkAndNotifies)
{
    GameObject* box = CreateUIObject("Toggle", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    box->AddComponent<Image>();
    // Stretched over the box and 10 units smaller each way, so it covers the centre where the test
    // clicks. The click must still reach the toggle on its parent.
    GameObject* mark = CreateUIObject("Checkmark", box, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    auto* check = mark->AddComponent<Image>();
    auto* toggle = box->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    // Starts the toggle on without a call to the listener, yet the checkmark has to follow.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_TRUE(heard.empty());
    Frames(1);

    Vec2 centre{960, 540};
    Click(centre);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled()) << "the checkmark is hidden while off";
    Click(centre);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    // The first entry is false: the silent set to true was not heard, and each click is heard
    // once.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    Press(centre); // a press that lifts elsewhere is no click
    // The box spans only 930 to 990 across, so this point is far outside it.
    Release({100, 100});
    EXPECT_TRUE(toggle->isOn());

    toggle->interactable = false;
    Click(centre);
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOn(true);
    EXPECT_EQ(heard.size(), 2u) << "setting the state it has is no change";
}

namespace {
// Top-left corner of a rectangle relative to the top-left of another, in units right and down.
Vec2 OffsetFromTopLeft(const RectTransform& r, const RectTransform& of)
{
    // Corner 1 is the top-left one. World y grows upwards and the result grows downwards, so the y
    // difference is taken the other way round: (465, 933) against (460, 940) gives {5, 7}.
    Vec2 a[4], b[4];
    r.GetWorldCorners(a);
    of.GetWorldCorners(b);
    return {a[1].x - b[1].x, b[1].y - a[1].y};
}
// Checks the two coordinates apart, so a failure shows which is off; the label tells which
// rectangle it was.
void ExpectAt(Vec2 got, Vec2 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}
} // namespace

TEST_F(WidgetTest, GridPlacesChildrenRowByRowInItsColumns)
{
    using C = GridLayoutGroup::Constraint;
    struct Case {
        const char* name;
        int children;
        C constraint;
        int count;
        TextAnchor align;
        int expectColumns;
    };
    // Two fixed rows for seven children need 7 / 2 rounded up, 4 columns. Flexible has 1000 - 5 -
    // 5 = 990 units: nine cells and eight gaps take 980, a tenth would not fit.
    const Case cases[] = {
        {"seven in four columns, centred", 7, C::FixedColumnCount, 4, TextAnchor::UpperCenter, 4},
        {"a short first row is centred as it is", 2, C::FixedColumnCount, 4, TextAnchor::UpperCenter, 2},
        {"upper left", 5, C::FixedColumnCount, 3, TextAnchor::UpperLeft, 3},
        {"two fixed rows", 7, C::FixedRowCount, 2, TextAnchor::UpperLeft, 4},
        {"as many columns as fit", 12, C::Flexible, 0, TextAnchor::UpperLeft, 9},
    };
    const Vec2 cell{100, 150}, spacing{10, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* gridObj = CreateUIObject("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 800});
        auto* grid = gridObj->AddComponent<GridLayoutGroup>();
        grid->cellSize = cell;
        grid->spacing = spacing;
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        // Left, right, top, bottom: the checks below expect 5 from the left and 7 from the top.
        grid->padding = {5, 5, 7, 0};
        grid->childAlignment = c.align;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < c.children; ++i) {
            // The children come with stretched anchors and an odd offset, all of which the grid
            // has to override to give them the cell size.
            kids.push_back(
                CreateUIObject("Cell", gridObj, {0, 0}, {1, 1}, {33, -12}, {0, 0})->transform().rect());
            // An inactive child between the others takes no cell, so it is left out of kids and
            // the numbering below does not skip.
            if (i == 1) CreateUIObject("Hidden", gridObj, {0, 0}, {0, 0}, {0, 0}, {50, 50})->SetActive(false);
        }
        // Lays out directly, with no frame needed, since only rectangles are checked.
        canvas->GetComponent<Canvas>()->Layout();

        int cols = c.expectColumns;
        float blockW = cols * cell.x + (cols - 1) * spacing.x;
        // Four columns are 430 wide, so they start at 5 + (990 - 430) / 2 = 285. A lone row of two
        // is 210 wide and starts at 395: the columns left empty do not count.
        float startX = c.align == TextAnchor::UpperCenter ? 5 + (990 - blockW) / 2 : 5;
        RectTransform& gr = *gridObj->transform().rect();
        for (int i = 0; i < c.children; ++i) {
            Vec2 at = OffsetFromTopLeft(*kids[static_cast<size_t>(i)], gr);
            // Child 5 in four columns is in column 1 of row 1: x 285 + 110 = 395, y 7 + 170 = 177.
            EXPECT_NEAR(at.x, startX + (i % cols) * (cell.x + spacing.x), 1e-3f) << "child " << i;
            EXPECT_NEAR(at.y, 7 + (i / cols) * (cell.y + spacing.y), 1e-3f) << "child " << i;
            EXPECT_EQ(kids[static_cast<size_t>(i)]->Size(), cell);
        }
        // Removed at once, because the next case puts its grid in the same place on the same
        // canvas.
        DestroyImmediate(gridObj);
    }
}

TEST_F(WidgetTest, VerticalAndHorizontalGroupsStackChildrenAtTheirOwnSize)
{
    // The pivot is at the top edge, so the column grows downwards when its height of 10 is
    // replaced by that of its content.
    GameObject* col =
        CreateUIObject("Column", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 10}, {0.5f, 1.f});
    auto* vertical = col->AddComponent<VerticalLayoutGroup>();
    vertical->spacing = 10;
    vertical->padding = {0, 0, 20, 6};
    vertical->childAlignment = TextAnchor::UpperCenter;
    vertical->fitHeightToContent = true;
    auto* a = CreateUIObject("A", col, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50})->transform().rect();
    // A pivot in the corner, unlike that of A, so a group that placed pivots rather than edges
    // would put B in the wrong place.
    auto* b =
        CreateUIObject("B", col, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 30}, {0, 0})->transform().rect();

    GameObject* row = CreateUIObject("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {500, 100});
    auto* horizontal = row->AddComponent<HorizontalLayoutGroup>();
    horizontal->spacing = 4;
    horizontal->padding = {0, 10, 0, 0};
    horizontal->childAlignment = TextAnchor::MiddleRight;
    auto* p = CreateUIObject("P", row, {0, 0}, {0, 0}, {0, 0}, {60, 40})->transform().rect();
    auto* q = CreateUIObject("Q", row, {0, 0}, {0, 0}, {0, 0}, {80, 100})->transform().rect();

    canvas->GetComponent<Canvas>()->Layout();
    RectTransform& cr = *col->transform().rect();
    EXPECT_FLOAT_EQ(cr.Size().y, 20 + 50 + 10 + 30 + 6) << "the column fits its content";
    // Centred across 400: A, 100 wide, starts at 150 and B, 200 wide, at 100. B's top is 20 + 50 +
    // 10 = 80.
    ExpectAt(OffsetFromTopLeft(*a, cr), {150, 20}, "A");
    ExpectAt(OffsetFromTopLeft(*b, cr), {100, 80}, "B");
    EXPECT_EQ(b->Size(), (Vec2{200, 30})) << "children keep their size";

    RectTransform& rr = *row->transform().rect();
    // The row is packed against its right padding: Q starts at 410 and P at 346. P, 40 high in a
    // row of 100, sits 30 down, while Q fills the height.
    ExpectAt(OffsetFromTopLeft(*p, rr), {500 - 10 - 80 - 4 - 60, 30}, "P");
    ExpectAt(OffsetFromTopLeft(*q, rr), {500 - 10 - 80, 0}, "Q");
}

// A burst of queued taps in one frame is one press; the next frame's tap is another. A button hidden
// between press and release hears neither the release nor the click.
TEST_F(WidgetTest, AButtonTakesOnePressAFrameAndNoneOnceHidden)
{
    GameObject* g = CreateUIObject("Button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
    g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Frames(1);
    const Vec2 centre{960, 540};
    // Both taps are queued before any frame runs, so a single round of event processing gets all
    // six events.
    for (int tap = 0; tap < 2; ++tap) {
        Input::Push({K::Move, centre});
        Input::Push({K::Down, centre});
        Input::Push({K::Up, centre});
    }
    Frames(1);
    EXPECT_EQ(clicks, 1) << "two taps in one frame";
    Click(centre);
    EXPECT_EQ(clicks, 2) << "a tap in a later frame";

    Press(centre);
    // No frame runs between hiding and the release, so the release is the first event handled
    // while the button is inactive.
    g->SetActive(false);
    Release(centre);
    g->SetActive(true);
    // The button is back and drawn again; a click held over from the broken-off press would show
    // up by now.
    Frames(1);
    EXPECT_EQ(clicks, 2) << "a hidden button was clicked";
    // The press that was cut short must not leave the button stuck: the next tap counts as usual.
    Click(centre);
    EXPECT_EQ(clicks, 3);
}

namespace {
// Exists to carry the coroutine of one case, and is destroyed when the case ends.
struct AfterDrawing : Component {
    std::function<void()> change;
};
} // namespace

// The draw and pick lists are built when first read, which may be well after the drawing step: what
// they hold must still be the frame that was drawn, whatever ran in between.
TEST_F(WidgetTest, DrawListReadLateIsTheFrameThatWasDrawn)
{
    Engine::AddSystem(Phase::Settle, "widget-test-settle", [] { RenderSystem::Settle(); });
    struct Case {
        const char* what;
        std::function<void(GameObject* box, Image* image)> change;
    };
    // Each entry alters the box after it was drawn. Only the moved one may still be listed in the
    // following frame.
    const Case cases[] = {
        {"moved", [](GameObject* box, Image*) { box->transform().localPosition = {300, 0, 0}; }},
        {"picture removed", [](GameObject*, Image* image) { Destroy(image); }},
        {"object hidden", [](GameObject* box, Image*) { box->SetActive(false); }},
        {"object destroyed", [](GameObject* box, Image*) { Destroy(box); }},
    };
    for (const Case& c : cases) {
        GameObject* box = CreateUIObject("Box", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        Image* image = box->AddComponent<Image>();
        Frames(1);
        // Tells later whether the box still exists; the raw pointer cannot, as one of the cases
        // destroys the object.
        Ref<GameObject> keep(box);
        auto* later = canvas->AddComponent<AfterDrawing>();
        // The lambda captures nothing and takes all it needs as parameters, because a coroutine
        // copies its parameters into its own frame. Captures would live in the lambda object,
        // which is gone at the end of this statement while the routine is still waiting.
        later->StartRoutine([](GameObject* b, Image* i, std::function<void(GameObject*, Image*)> f) -> Routine {
            // Holds the change back until after the frame's drawing, yet before the test reads the
            // list.
            co_await WaitForEndOfFrame{};
            f(b, i);
        }(box, image, c.change));
        Frames(1);
        // Stays at -1 if the box is not in the list, which then fails both checks.
        Vec2 drawnAt{-1, -1};
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre. The box is only
        // compared by address and not followed, since it may be destroyed by now.
        for (const PickEntry& p : RenderSystem::Current().picks)
            if (p.object == box) drawnAt = (p.corners[0] + p.corners[2]) * 0.5f;
        EXPECT_FLOAT_EQ(drawnAt.x, 960.f) << c.what;
        EXPECT_FLOAT_EQ(drawnAt.y, 540.f) << c.what;
        Frames(1); // the next frame draws the change
        bool listed = false;
        for (const PickEntry& p : RenderSystem::Current().picks) listed = listed || p.object == box;
        // Converted to std::string so that the text is compared and not the address of the
        // literal.
        EXPECT_EQ(listed, std::string(c.what) == "moved") << c.what;
        Destroy(later);
        // In the case that destroyed the box the reference is empty, so it is not destroyed a
        // second time.
        if (keep) Destroy(keep.Get());
        // Gives the removals a frame to go through before the next case puts a box in the same
        // spot.
        Frames(1);
    }
}
