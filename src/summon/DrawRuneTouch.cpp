#include "summon/DrawRuneTouch.h"

#include "engine/input/Input.h"

void DrawRuneTouch::Start()
{
    _rectTransform = GetComponent<engine::RectTransform>();
    _collider = GetComponent<engine::Collider2D>();
    _image = GetComponent<engine::Image>();
    const engine::Vec2 screen = engine::Input::ScreenSize();
    _offset = {-screen.x / 2.f, -screen.y / 2.f, 0.f};
}

void DrawRuneTouch::Update()
{
    engine::Collider2D* collider = _collider.Get();
    engine::Image* image = _image.Get();
    if (engine::Input::TouchCount() > 0) {
        if (collider) collider->SetEnabled(true);
        if (_links.ShowFingerTouch && image) image->SetEnabled(true);
        if (engine::RectTransform* rect = _rectTransform.Get()) {
            const engine::Vec2 touch = engine::Input::GetTouch(0).position;
            rect->anchoredPosition = {touch.x + _offset.x, touch.y + _offset.y};
            // The layout pass runs when the frame is drawn, after the trigger test; placing the
            // follower now lets this frame's touch hit this frame's vertices.
            rect->Layout();
        }
    } else {
        if (collider) collider->SetEnabled(false);
        if (_links.ShowFingerTouch && image) image->SetEnabled(false);
    }
}
