// A polyline (a trail, a rune stroke) as triangles for RenderDevice::DrawGeometry. Corners are
// mitred, or bevelled where a mitre would stick out too far; the colour runs from StartColor to
// EndColor along the length; the ends are flat or rounded.
#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct PolylineStyle {
    float Width = 4.f;                   // in pixels
    Color StartColor = Color::White();
    Color EndColor = Color::White();
    int CapVertices = 0;                 // 0: flat ends; n: round ends with n points on each arc
    float MiterLimit = 2.f;              // times half the width; sharper corners are bevelled
};

// Appends the line's vertices and indices (indices continue from the vertices already there) and
// returns the number of triangles added. Repeated points are ignored; a single point with round
// ends becomes a dot, without them nothing.
int BuildPolyline(const Vec2* points, int count, const PolylineStyle& style, std::vector<Vertex>& vertices,
                  std::vector<int>& indices);
inline int BuildPolyline(const std::vector<Vec2>& points, const PolylineStyle& style, std::vector<Vertex>& vertices,
                         std::vector<int>& indices)
{
    return BuildPolyline(points.data(), static_cast<int>(points.size()), style, vertices, indices);
}

} // namespace engine
