// Pointer and touch state for this frame. SDL (mouse and fingers) and the --input script both feed
// it; the mouse acts as the first finger. Screen positions are pixels from the bottom-left corner.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
public:
    // Read side.
    static Vec2 PointerPosition() { return _pointer; }
    static bool PointerHeld(PointerButton b = PointerButton::Left) { return _held[static_cast<int>(b)]; }
    // Whether the first finger (or the left button) went down this frame, however short the press:
    // a tap whose down and up arrive in one frame counts too.
    static bool PointerPressedThisFrame() { return _pressed; }
    static int TouchCount() { return static_cast<int>(_touches.size()); }
    static Touch GetTouch(int i) { return _touches.at(static_cast<size_t>(i)); }
    static Vec2 ScreenSize() { return _screen; }

    // Feed side (platform layer and input script). Events are queued and applied in order at the
    // start of the next frame, so a burst of events in one frame is handled one by one.
    struct Event {
        enum class Kind { Move, Down, Up } kind;
        Vec2 position;
        PointerButton button = PointerButton::Left;
        // From a finger rather than a mouse: a lifted finger is no longer over anything.
        bool finger = false;
    };
    static void Push(const Event& e) { _queue.push_back(e); }
    static void SetScreenSize(Vec2 s) { _screen = s; }
    static std::vector<Event> TakeQueue()
    {
        std::vector<Event> q;
        q.swap(_queue);
        return q;
    }
    static void Apply(const Event& e);
    static void EndFrame(); // moves touch phases on
    static void Reset();

private:
    static inline Vec2 _pointer{0, 0};
    static inline Vec2 _screen{1280, 720};
    static inline bool _held[3] = {false, false, false};
    static inline bool _pressed = false;
    static inline std::vector<Touch> _touches;
    static inline std::vector<Event> _queue;
};

} // namespace engine
