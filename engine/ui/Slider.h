// A horizontal value slider: a track the player presses or drags along, a fill that grows from the
// left, and a handle that sits at the value.
//
// Shape a builder makes (as an editor would): the slider object carries a raycast-target graphic
// (the track's background) and this component; `fillRect` and `handleRect` are rectangles below
// it. The slider writes their horizontal anchors from the normalised value (a fill whose Image is
// `filled` gets its fill amount instead), so give the handle a zero anchored x and the fill zero
// horizontal size delta. Pointer positions are measured along the handle's parent rectangle (the
// "slide area"), else the fill's parent, else the slider's own rectangle.
//
// Pressing the track jumps the value to the finger; pressing the handle keeps the grab offset so
// the handle does not jump; dragging goes on wherever the finger goes until it lifts.
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueChangedEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false; // values snap to whole numbers
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ValueChangedEvent<float> onValueChanged; // called when the value changes (not for the same value)

    // The value, clamped to [minValue, maxValue] and snapped when wholeNumbers (also after the range
    // changed since it was set).
    float value() const;
    void SetValue(float v);
    // Sets the value and moves the fill and handle without calling the listeners (restoring a
    // stored setting must not write it back).
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // Writes the fill's and handle's anchors for the current value. Setting the value does this;
    // call it after changing the range or the rectangles by hand.
    void UpdateVisuals();

    void OnEnable() override { UpdateVisuals(); }
    void Start() override { UpdateVisuals(); }
    void OnDisable() override { _dragging = false; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    bool IsDragging() const { return _dragging; }

  private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    RectTransform* TrackRect() const;
    // Where a screen point lies along the track: 0 at its left edge, 1 at its right edge.
    bool TrackPosition(Vec2 screen, float& t) const;
    void DragTo(Vec2 screen);

    float _value = 0.f;
    bool _dragging = false;
    float _grabOffset = 0.f; // in normalised units of the track
};

} // namespace engine
