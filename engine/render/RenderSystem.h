// The frame's drawing step and the one draw list it keeps (see DrawList.h for what the list holds).
#pragma once
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class RenderSystem {
public:
    // The frame's drawing step: runs the UI layout; the draw list and pick list of this moment are
    // built when first read.
    static void Build();
    // Builds the list now if it is still due: the engine calls this before anything may change the
    // world between the drawing step and the next frame's input (see Phase::Settle).
    static void Settle();
    // The list as of the last drawing step.
    static const DrawList& Current();
    static int ItemCount();
    static bool PointInQuad(Vec2 p, const Vec2 q[4]);
};

} // namespace engine
