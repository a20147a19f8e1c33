// The trigger system: once per frame it tests every pair of colliders and tells both objects what
// started and stopped overlapping (the rules a caller must know are in Collider2D.h).
#pragma once
#include <vector>

namespace engine {

class Collider2D;

class Physics2D {
public:
    static void InstallSystem();
    // Tests every pair and reports what started and stopped overlapping since the last step.
    static void Step();
    // Pairs overlapping after the last step.
    static int ContactCount();
    // Whether a and b overlapped at the last step.
    static bool AreTouching(const Collider2D& a, const Collider2D& b);
    // Every collider that exists, in creation order (active or not; the caller filters). Particles
    // that collide test their positions against these.
    static const std::vector<Collider2D*>& All();

private:
    friend class Collider2D; // a collider joins the world when made and leaves it when destroyed
    static void Add(Collider2D* c);
    static void Remove(Collider2D* c);
};

} // namespace engine
