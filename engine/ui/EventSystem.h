// Pointer events for UI objects: enter, leave, press, drag, release and click, each delivered to the
// top-most graphic under the pointer (and bubbling up to the first parent that handles it).
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position;      // screen pixels from the bottom-left
    Vec2 pressPosition;
    Vec2 delta;
    PointerButton button = PointerButton::Left;
    GameObject* pointerPress = nullptr; // object that received the press
    bool used = false;
    bool finger = false; // this event came from a finger rather than a mouse
};

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };

class EventSystem {
public:
    // Applies the queued input events one by one and delivers the pointer events.
    static void Process();
    // The top-most raycast target under a screen point, or nullptr.
    static GameObject* RaycastTop(Vec2 screen);
    static GameObject* Hovered();
    static void Reset();
};

} // namespace engine
