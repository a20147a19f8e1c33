// Orthographic camera. Screen positions are pixels from the bottom-left corner of the screen.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5.4f; // half the visible height, in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.f};

    // The camera tagged "MainCamera" (else the first enabled camera).
    static Camera* main();
    void OnEnable() override;
    void OnDisable() override;

    // World → screen for many points at once (one frame's drawing).
    struct Mapping {
        float ppu = 1, cs = 1, sn = 0;
        Vec2 pos, half;
        Vec2 Apply(Vec2 w) const
        {
            Vec2 d{w.x - pos.x, w.y - pos.y};
            return {half.x + (d.x * cs + d.y * sn) * ppu, half.y + (-d.x * sn + d.y * cs) * ppu};
        }
    };
    Mapping ScreenMapping() const;

    float aspect() const;
    float PixelsPerUnit() const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Visible world rectangle (min, max).
    Vec2 WorldMin() const;
    Vec2 WorldMax() const;
};

} // namespace engine
