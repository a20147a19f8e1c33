// Trigger colliders: circles and boxes that tell the components of both objects when they start and
// stop overlapping. There is no physical response; this is touch areas and hit zones.
//
// Index: ITriggerHandler · Collider2D (base) · CircleCollider2D · BoxCollider2D. The system that
// tests them each frame is Physics2D (Physics2D.h).
//
// What a caller must know:
// - Shapes live in world space: the offset and the size are in the object's local units, so the
//   transform's position, rotation and scale apply (a circle takes the larger of |scale x|, |scale y|).
//   Under an overlay canvas "world" is screen pixels, so UI objects collide with UI objects.
// - Once per frame (Phase::AfterRoutines, "physics2d") every pair of active, enabled colliders on
//   different objects, at least one of them a trigger, is tested. A pair that starts overlapping calls
//   OnTriggerEnter2D on every enabled component of each object that implements ITriggerHandler, with
//   the other collider; a pair that stops overlapping, or where one side is disabled or deactivated,
//   calls OnTriggerExit2D. A collider whose object is being destroyed counts as gone at the next
//   step (its partners hear the exit); one removed with DestroyImmediate leaves without an exit.
//   Only active, enabled handlers are told.
// - Pairs are reported in the order their colliders were created, so runs are reproducible.
// - The first collider to be constructed installs the system; Physics2D::InstallSystem does it at
//   start-up.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Collider2D;

class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
};

// A collider's shape in world space.
struct WorldShape2D {
    enum class Kind { Circle, Box } kind = Kind::Circle;
    Vec2 center;
    float radius = 0.f; // circle
    Vec2 half;          // box: half extents along its axes
    Vec2 axisX{1, 0}, axisY{0, 1};
    Vec2 min, max; // bounding box
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{0, 0}; // centre in local units

    ~Collider2D() override;

    virtual WorldShape2D WorldShape() const = 0;
    bool OverlapPoint(Vec2 world) const;
    bool Overlaps(const Collider2D& other) const;
    static bool Overlap(const WorldShape2D& a, const WorldShape2D& b);

protected:
    Collider2D();
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    WorldShape2D WorldShape() const override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    WorldShape2D WorldShape() const override;
};

} // namespace engine
