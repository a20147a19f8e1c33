// Orthographic camera. Screen positions are pixels from the bottom-left corner of the screen.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.4f; // half the visible height, in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.f};

    // The camera tagged "MainCamera" (else the first camera) in the loaded scenes.
    static Camera* main();

    float aspect() const;
    float PixelsPerUnit() const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Visible world rectangle (min, max).
    Vec2 WorldMin() const;
    Vec2 WorldMax() const;
};

} // namespace engine
