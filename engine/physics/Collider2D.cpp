/*
 * Turns a collider's local size and offset into a world-space shape and decides whether two shapes
 * overlap. WorldShape is worked out afresh from the transform on each call, and Overlap picks the
 * circle or box test by kind. Shapes that merely touch count as overlapping. The bounding box is
 * filled in for the early rejection in Physics2D::Step; Overlap does not read it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics2D.h"

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

void ComputeShapeBounds(WorldShape2D& s)
{
    Vec2 ext;
    if (s.kind == WorldShape2D::Kind::Circle) {
        ext = {s.radius, s.radius};
    } else {
        // Both box axes add their share to the upright bounds: half (2, 1) turned by 90 degrees
        // gives an extent of (1, 2).
        ext = {s.half.x * std::fabs(s.axisX.x) + s.half.y * std::fabs(s.axisY.x),
               s.half.x * std::fabs(s.axisX.y) + s.half.y * std::fabs(s.axisY.y)};
    }
    s.min = s.center - ext;
    s.max = s.center + ext;
}

bool CircleBox(const WorldShape2D& c, const WorldShape2D& b)
{
    const Vec2 d = c.center - b.center;
    // A centre inside the box clamps to itself, so the gap is zero and it overlaps whatever the
    // radius.
    const float lx = Clamp(Dot(d, b.axisX), -b.half.x, b.half.x);
    const float ly = Clamp(Dot(d, b.axisY), -b.half.y, b.half.y);
    const Vec2 closest = b.center + b.axisX * lx + b.axisY * ly;
    const Vec2 gap = c.center - closest;
    return Dot(gap, gap) <= c.radius * c.radius;
}

bool BoxBox(const WorldShape2D& a, const WorldShape2D& b)
{
    const Vec2 d = b.center - a.center;
    const Vec2 axes[4] = {a.axisX, a.axisY, b.axisX, b.axisY};
    // Two boxes are apart only if their shadows on one of these side directions do not meet;
    // opposite sides are parallel, so four directions suffice.
    for (const Vec2& l : axes) {
        const float ra = a.half.x * std::fabs(Dot(a.axisX, l)) + a.half.y * std::fabs(Dot(a.axisY, l));
        const float rb = b.half.x * std::fabs(Dot(b.axisX, l)) + b.half.y * std::fabs(Dot(b.axisY, l));
        if (std::fabs(Dot(d, l)) > ra + rb) return false;
    }
    return true;
}

WorldShape2D Place(const Transform& t, Vec2 offset)
{
    WorldShape2D s;
    s.center = t.TransformPoint(offset);
    const float r = t.rotation() * PI / 180.f;
    s.axisX = {std::cos(r), std::sin(r)};
    // A quarter turn of axisX; the tests need perpendicular unit axes to read dot products as
    // distances.
    s.axisY = {-s.axisX.y, s.axisX.x};
    return s;
}

} // namespace

// ---- colliders ----------------------------------------------------------------------------------

Collider2D::Collider2D() { Physics2D::Add(this); }

Collider2D::~Collider2D() { Physics2D::Remove(this); }

bool Collider2D::Overlap(const WorldShape2D& a, const WorldShape2D& b)
{
    using K = WorldShape2D::Kind;
    if (a.kind == K::Circle && b.kind == K::Circle) {
        const Vec2 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return Dot(d, d) <= r * r;
    }
    if (a.kind == K::Circle) return CircleBox(a, b);
    if (b.kind == K::Circle) return CircleBox(b, a);
    return BoxBox(a, b);
}

bool Collider2D::Overlaps(const Collider2D& other) const { return Overlap(WorldShape(), other.WorldShape()); }

bool Collider2D::OverlapPoint(Vec2 world) const
{
    // The default shape is a circle of radius 0, which makes it a point.
    WorldShape2D p;
    p.center = world;
    return Overlap(WorldShape(), p);
}

WorldShape2D CircleCollider2D::WorldShape() const
{
    WorldShape2D s = Place(transform(), offset);
    s.kind = WorldShape2D::Kind::Circle;
    const Vec3 sc = transform().lossyScale();
    s.radius = std::fabs(radius) * std::max(std::fabs(sc.x), std::fabs(sc.y));
    ComputeShapeBounds(s);
    return s;
}

WorldShape2D BoxCollider2D::WorldShape() const
{
    WorldShape2D s = Place(transform(), offset);
    s.kind = WorldShape2D::Kind::Box;
    const Vec3 sc = transform().lossyScale();
    s.half = {std::fabs(size.x * sc.x) * 0.5f, std::fabs(size.y * sc.y) * 0.5f};
    ComputeShapeBounds(s);
    return s;
}

} // namespace engine
