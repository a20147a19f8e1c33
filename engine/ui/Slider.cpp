/*
 * Keeps a number within a range and translates between that value, the anchors of the fill and
 * handle, and pointer positions. A press or drag is projected onto the track, becomes a normalised
 * value and ends in Set, which stores it, moves the visuals and only then calls the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"

namespace engine {

float Slider::Constrain(float v) const
{
    // The bounds may be given in reverse; the slider then runs from the larger value at the left
    // to the smaller at the right.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const
{
    return Constrain(_value);
}

void Slider::Set(float v, bool notify)
{
    // The old value is read through the current range, so a shrunken range alone is no change:
    // stored 8, maxValue now 5, Set(9) compares 5 with 5 and calls nobody.
    float before = value();
    _value = Constrain(v);
    UpdateVisuals();
    if (notify && _value != before) onValueChanged.Invoke(_value, Life());
}

void Slider::SetValue(float v)
{
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

float Slider::normalizedValue() const
{
    if (maxValue == minValue) return 0.f;
    return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n)
{
    SetValue(Lerp(minValue, maxValue, Clamp01(n)));
}

void Slider::UpdateVisuals()
{
    float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        auto* img = fill->GetComponent<Image>();
        if (img && img->filled) {
            img->fillAmount = n;
        } else {
            fill->anchorMin.x = 0.f;
            fill->anchorMax.x = n;
        }
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = n;
}

RectTransform* Slider::TrackRect() const
{
    for (const Ref<RectTransform>* r : {&handleRect, &fillRect})
        if (RectTransform* rt = r->Get())
            if (GameObject* p = rt->gameObject()->transform().parent(); p && p->transform().rect())
                return p->transform().rect();
    return gameObject()->transform().rect();
}

bool Slider::TrackPosition(Vec2 screen, float& t) const
{
    RectTransform* track = TrackRect();
    if (!track) return false;
    Vec2 c[4];
    track->GetScreenCorners(c);
    // Project onto the bottom edge, so a rotated or world-space slider measures the same way.
    Vec2 axis = c[3] - c[0], rel = screen - c[0];
    // Dividing the dot product by the squared length gives a fraction: 50 along a 200 wide track
    // is 10000 / 40000 = 0.25. Points past the ends fall outside 0 to 1 and are clamped in
    // SetNormalizedValue.
    float len2 = axis.x * axis.x + axis.y * axis.y;
    if (len2 <= 0.f) return false;
    t = (rel.x * axis.x + rel.y * axis.y) / len2;
    return true;
}

void Slider::DragTo(Vec2 screen)
{
    float t;
    if (TrackPosition(screen, t)) SetNormalizedValue(t - _grabOffset);
}

void Slider::OnPointerDown(PointerEventData& e)
{
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    _dragging = true;
    _grabOffset = 0.f;
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 q[4];
        handle->GetScreenCorners(q);
        // Pointer at 0.55 on a handle at 0.50 stores 0.05, which DragTo subtracts again, so the
        // press leaves the value where it was.
        float atPointer, atHandle;
        if (RenderSystem::PointInQuad(e.position, q) && TrackPosition(e.position, atPointer) &&
            TrackPosition(handle->ScreenCenter(), atHandle))
            _grabOffset = atPointer - atHandle;
    }
    DragTo(e.position);
}

void Slider::OnDrag(PointerEventData& e)
{
    // False after a press with another button, and after OnDisable, so re-enabling the slider does
    // not resume an old drag.
    if (!_dragging || !IsInteractable()) return;
    DragTo(e.position);
}

void Slider::OnPointerUp(PointerEventData&)
{
    _dragging = false;
}

} // namespace engine
