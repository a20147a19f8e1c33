/*
 * Computes UI rectangles and holds the canvas, group and button behaviour built on them.
 * Canvas::Layout sizes the root rectangle, and RectTransform::Layout then walks down, writing each
 * local position from anchors and parent size. Sizes are worked out on demand by asking the
 * parent, while positions change only in Layout, so corner queries reflect the last pass. Alpha,
 * raycast and interactable checks climb the parents through enabled CanvasGroups, and Button
 * combines the last of these with flags set by pointer events.
 */
#include "engine/ui/UI.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// ---- RectTransform -------------------------------------------------------------------------------

Vec2 RectTransform::ParentSize() const
{
    GameObject* p = gameObject()->transform().parent();
    if (p && p->transform().rect()) return p->transform().rect()->Size();
    // An overlay canvas at the root has the screen as its parent, in canvas units: 1920 pixels at
    // scale 2 count as 960. Anything else without a parent rectangle gets zero, so its size is
    // sizeDelta alone.
    if (auto* c = gameObject()->GetComponent<Canvas>(); c && c->IsOverlay()) {
        Vec2 s = Input::ScreenSize();
        float f = c->ScaleFactor();
        return {s.x / f, s.y / f};
    }
    return {0, 0};
}

Vec2 RectTransform::Size() const
{
    Vec2 ps = ParentSize();
    // With a parent 200 wide, anchors 0.25 to 0.75 and a sizeDelta of -20, the width is 100 - 20 =
    // 80.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 RectTransform::LocalMin() const
{
    Vec2 s = Size();
    // The pivot is the local origin, so the minimum is zero or negative for pivots within 0 to 1.
    return {-pivot.x * s.x, -pivot.y * s.y};
}

Vec2 RectTransform::LocalMax() const
{
    Vec2 s = Size();
    return {(1 - pivot.x) * s.x, (1 - pivot.y) * s.y};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const
{
    Vec2 mn = LocalMin(), mx = LocalMax();
    const Transform& t = transform();
    // The order is bottom-left, top-left, top-right, bottom-right; Slider::TrackPosition relies on
    // corners 0 and 3 forming the bottom edge.
    out[0] = t.TransformPoint({mn.x, mn.y});
    out[1] = t.TransformPoint({mn.x, mx.y});
    out[2] = t.TransformPoint({mx.x, mx.y});
    out[3] = t.TransformPoint({mx.x, mn.y});
}

Canvas* RectTransform::canvas() const
{
    Canvas* found = nullptr;
    for (GameObject* g = gameObject(); g; g = g->transform().parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c; // the root-most canvas decides
    return found;
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const
{
    GetWorldCorners(out);
    Canvas* c = canvas();
    // Canvas::Layout scales an overlay root to pixels, so its world corners already are screen
    // points. Other canvases go through the main camera; without one the corners stay in world
    // units.
    if (c && c->IsOverlay()) return;
    if (Camera* cam = Camera::main())
        for (int i = 0; i < 4; ++i) out[i] = cam->WorldToScreenPoint(out[i]);
}

Vec2 RectTransform::ScreenCenter() const
{
    Vec2 c[4];
    GetScreenCorners(c);
    // The middle of a diagonal, which also holds for a rotated rectangle.
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

void RectTransform::Layout()
{
    GameObject* p = gameObject()->transform().parent();
    RectTransform* pr = p ? p->transform().rect() : nullptr;
    // A root has no parent rectangle and keeps the position it was given, by Canvas::Layout for an
    // overlay.
    if (pr) {
        Vec2 ps = pr->Size();
        Vec2 pmin = pr->LocalMin();
        // The reference point lies between the anchors in proportion to the pivot. With anchors 0
        // to 1, both pivots 0.5, a parent 200 wide and an anchored x of 10, lp.x is -100 + 100 +
        // 10 = 10.
        Vec2 anchorRef{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
        Vec3& lp = gameObject()->transform().localPosition;
        lp.x = pmin.x + anchorRef.x * ps.x + anchoredPosition.x;
        lp.y = pmin.y + anchorRef.y * ps.y + anchoredPosition.y;
    }
    // A layout group places the children before they lay themselves out.
    if (auto* group = gameObject()->GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
    // Children come last because their positions depend on this rectangle's size and on the
    // anchors a group has just written.
    for (GameObject* ch : gameObject()->transform().children())
        if (ch->activeSelf())
            if (RectTransform* r = ch->transform().rect()) r->Layout();
}

// ---- Canvas --------------------------------------------------------------------------------------

void Canvas::Awake()
{
    if (!gameObject()->transform().rect()) gameObject()->AddComponent<RectTransform>();
}

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals. It holds plain pointers, which OnDisable must remove.
std::vector<Canvas*>& EnabledCanvases()
{
    static std::vector<Canvas*> c;
    return c;
}
} // namespace

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }
void Canvas::OnDisable()
{
    auto& v = EnabledCanvases();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
const std::vector<Canvas*>& Canvas::Enabled() { return EnabledCanvases(); }

float Canvas::ScaleFactor() const
{
    Vec2 s = Input::ScreenSize();
    if (referenceHeight <= 0 || s.y <= 0) return 1.f;
    float f = s.y / referenceHeight;
    // The smaller ratio wins so that the whole reference area fits: a 1600 x 1200 screen with a
    // 1920 x 1080 reference gives min(1.11, 0.83) = 0.83.
    if (referenceWidth > 0 && s.x > 0 && s.x / referenceWidth < f) f = s.x / referenceWidth;
    return f;
}

void Canvas::Layout()
{
    RectTransform* r = gameObject()->transform().rect();
    if (!r) return;
    if (IsOverlay()) {
        Vec2 s = Input::ScreenSize();
        float f = ScaleFactor();
        // Equal anchors make sizeDelta the full size, in canvas units; the scale f turns it back
        // into pixels. Placing the pivot at its share of the screen puts the bottom-left corner at
        // (0, 0).
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->sizeDelta = {s.x / f, s.y / f};
        Transform& t = gameObject()->transform();
        t.localScale = {f, f, 1};
        t.localRotation = 0;
        t.localPosition = {s.x * r->pivot.x, s.y * r->pivot.y, 0};
    }
    r->Layout();
}

// ---- groups and graphics -----------------------------------------------------------------------

float CanvasGroup::EffectiveAlpha() const
{
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    float a = 1.f;
    for (GameObject* g = gameObject(); g; g = g->transform().parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled()) a *= cg->alpha;
    return a;
}

float Graphic::EffectiveAlpha() const
{
    float a = color.a;
    for (GameObject* g = gameObject(); g; g = g->transform().parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled()) a *= cg->alpha;
    return a;
}

bool Graphic::RaycastBlocked() const
{
    // One enabled group with blocksRaycasts off, here or above, is enough for true.
    for (GameObject* g = gameObject(); g; g = g->transform().parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled() && (!cg->blocksRaycasts)) return true;
    return false;
}

// ---- Button --------------------------------------------------------------------------------------

bool Button::IsInteractable() const
{
    if (!interactable || !isActiveAndEnabled()) return false;
    for (GameObject* g = gameObject(); g; g = g->transform().parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled() && !cg->interactable) return false;
    return true;
}

Color Button::CurrentTint() const
{
    // The order sets the priority: disabled hides pressed, and pressed hides hovered.
    if (!IsInteractable()) return disabledColor;
    if (_pressed) return pressedColor;
    if (_hovered) return highlightedColor;
    return normalColor;
}

void Button::OnPointerClick(PointerEventData& e)
{
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    // Further clicks within the same frame are dropped, so the listeners run at most once per
    // frame.
    if (_clickFrame == Time::FrameCount()) return;
    _clickFrame = Time::FrameCount();
    auto listeners = _onClick; // a listener may change the list or destroy us
    // Taken before the first call: a listener may destroy this button, so the loop uses only local
    // copies and stops once the token reports it dead.
    auto life = Life();
    for (auto& fn : listeners) {
        fn();
        auto l = life.lock();
        if (!l || !l->alive) return;
    }
}

void Button::OnPointerDown(PointerEventData& e)
{
    // Recorded even when not interactable; CurrentTint tests that first, so the pressed colour
    // does not show.
    if (e.button == PointerButton::Left) _pressed = true;
}
void Button::OnPointerUp(PointerEventData&) { _pressed = false; }
void Button::OnPointerEnter(PointerEventData&) { _hovered = true; }
void Button::OnPointerExit(PointerEventData&) { _hovered = false; }

GameObject* CreateUIObject(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                           Vec2 anchoredPosition, Vec2 size, Vec2 pivot)
{
    GameObject* g = GameObject::Create(name, parent);
    auto* r = g->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = anchoredPosition;
    r->sizeDelta = size;
    r->pivot = pivot;
    // Positions the object at once instead of waiting for the next layout pass; the fields above
    // must be set first.
    r->Layout();
    return g;
}

} // namespace engine
