/*
 * Cameras enter a shared list while enabled, and main() picks one from it. The conversions measure
 * from the screen centre, scale by PixelsPerUnit and turn by the camera's rotation, one way or the
 * other. ScreenMapping takes those values once, so many points can be converted without asking for
 * them again.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

namespace {
std::vector<Camera*>& EnabledCameras()
{
    static std::vector<Camera*> c;
    return c;
}
} // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable()
{
    auto& v = EnabledCameras();
    // Without this, main() could follow a pointer to a destroyed camera.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::main()
{
    Camera* first = nullptr;
    for (Camera* c : EnabledCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    // With no tagged camera the earliest enabled active one wins; null when there is none.
    return first;
}

// The result is a snapshot: take a new one after the camera moves, turns or zooms, or the screen
// changes size.
Camera::Mapping Camera::ScreenMapping() const
{
    Mapping m;
    Vec2 size = Input::ScreenSize();
    m.ppu = PixelsPerUnit();
    float r = transform().rotation() * PI / 180.f;
    m.cs = std::cos(r);
    m.sn = std::sin(r);
    m.pos = transform().position().xy();
    m.half = size * 0.5f;
    return m;
}

float Camera::aspect() const
{
    Vec2 s = Input::ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.f;
}

float Camera::PixelsPerUnit() const
{
    // A screen 1080 pixels high with size 5.4 gives 1080 / 10.8 = 100 pixels per unit. Size 0
    // counts as 1 to avoid dividing by zero.
    return Input::ScreenSize().y / (2.f * (orthographicSize != 0 ? orthographicSize : 1.f));
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const
{
    Vec2 size = Input::ScreenSize();
    float ppu = PixelsPerUnit();
    Vec2 d{(screen.x - size.x * 0.5f) / ppu, (screen.y - size.y * 0.5f) / ppu};
    float r = transform().rotation() * PI / 180.f;
    float c = std::cos(r), s = std::sin(r);
    Vec3 p = transform().position();
    // An offset of (1, 0) under a 90 degree camera becomes (0, 1) before the position is added.
    return {p.x + d.x * c - d.y * s, p.y + d.x * s + d.y * c};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const
{
    Vec2 size = Input::ScreenSize();
    float ppu = PixelsPerUnit();
    Vec3 p = transform().position();
    Vec2 d{world.x - p.x, world.y - p.y};
    // The negated angle undoes the turn made in ScreenToWorldPoint.
    float r = -transform().rotation() * PI / 180.f;
    float c = std::cos(r), s = std::sin(r);
    Vec2 v{d.x * c - d.y * s, d.x * s + d.y * c};
    return {size.x * 0.5f + v.x * ppu, size.y * 0.5f + v.y * ppu};
}

Vec2 Camera::WorldMin() const { return ScreenToWorldPoint({0, 0}); }
Vec2 Camera::WorldMax() const { return ScreenToWorldPoint(Input::ScreenSize()); }

} // namespace engine
