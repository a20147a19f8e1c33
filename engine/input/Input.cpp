/*
 * Applies pointer events to the shared state and ages that state between frames. Only the left
 * button drives a touch, and the list never holds more than one.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::Apply(const Event& e)
{
    _pointer = e.position;
    int b = static_cast<int>(e.button);
    switch (e.kind) {
    case Event::Kind::Down:
        _held[b] = true;
        if (e.button == PointerButton::Left) {
            _touches = {Touch{0, e.position, Touch::Phase::Began}};
            _pressed = true;
        }
        break;
    case Event::Kind::Up:
        _held[b] = false;
        if (e.button == PointerButton::Left && !_touches.empty()) {
            _touches[0].position = e.position;
            _touches[0].phase = Touch::Phase::Ended;
        }
        break;
    case Event::Kind::Move:
        // A move after the release must not undo Ended, or EndFrame would keep the touch as
        // Stationary with no finger down.
        if (!_touches.empty() && _touches[0].phase != Touch::Phase::Ended) {
            _touches[0].position = e.position;
            _touches[0].phase = Touch::Phase::Moved;
        }
        break;
    }
}

void Input::EndFrame()
{
    _pressed = false;
    for (auto it = _touches.begin(); it != _touches.end();) {
        // An ended touch is dropped only here, so the release stays readable until the frame
        // closes.
        if (it->phase == Touch::Phase::Ended) {
            it = _touches.erase(it);
        } else {
            it->phase = Touch::Phase::Stationary;
            ++it;
        }
    }
}

void Input::Reset()
{
    _pointer = {0, 0};
    _held[0] = _held[1] = _held[2] = _pressed = false;
    _touches.clear();
    _queue.clear();
}

} // namespace engine
