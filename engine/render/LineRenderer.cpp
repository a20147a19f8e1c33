#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Polyline.h"

namespace engine {

namespace {

// Reused by every line: the draw list is rebuilt every frame and should not allocate once warm.
struct Scratch {
    std::vector<Vec2> points;
    std::vector<float> along;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};
Scratch& Buffers()
{
    static Scratch s;
    return s;
}

// A 2D affine map, sampled from a mapping at three points.
struct Affine {
    Vec2 o{0, 0}, ex{1, 0}, ey{0, 1};
    Vec2 operator()(Vec2 p) const { return o + ex * p.x + ey * p.y; }
};

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }
Vec2 Normalized(Vec2 v)
{
    const float l = v.Length();
    return l > 0.f ? v / l : Vec2{1.f, 0.f};
}
Vec2 Rotate(Vec2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

// Fills the outside of each bent corner with a circular segment, fanned from the segment's first
// edge point so that no triangle overlaps the line's own (a fading line would show darker joints).
void RoundCorners(Scratch& s, float halfWidth, int capVertices, Color start, Color end)
{
    const size_t n = s.points.size();
    const float total = s.along.back();
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vec2 p = s.points[i];
        const Vec2 dIn = Normalized(p - s.points[i - 1]);
        const Vec2 dOut = Normalized(s.points[i + 1] - p);
        const float turn = std::atan2(Cross(dIn, dOut), Dot(dIn, dOut)); // signed, counter-clockwise
        if (std::fabs(turn) < 1e-3f) continue;
        const float side = turn >= 0.f ? 1.f : -1.f; // +1: the outside of the turn is the right side
        const Vec2 from = Perp(dIn) * (-side * halfWidth);
        const int inner = std::max(1, static_cast<int>(std::lround(capVertices * std::fabs(turn) / PI)));
        const Color c = Lerp(start, end, total > 0.f ? s.along[i] / total : 0.f);
        const int first = static_cast<int>(s.vertices.size());
        s.vertices.push_back({p + from, c, {}});
        for (int k = 1; k <= inner + 1; ++k)
            s.vertices.push_back({p + Rotate(from, turn * static_cast<float>(k) / static_cast<float>(inner + 1)), c, {}});
        for (int k = 1; k <= inner; ++k) {
            s.indices.push_back(first);
            s.indices.push_back(first + k);
            s.indices.push_back(first + k + 1);
        }
    }
}

} // namespace

void LineRenderer::SetPositionCount(int count) { _positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vec3 position)
{
    if (index < 0 || index >= positionCount()) throw std::out_of_range("index");
    _positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount()) throw std::out_of_range("index");
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& positions) { _positions = positions; }

bool LineRenderer::AppendGeometry(DrawList& list, const Camera* camera, DrawItem& item) const
{
    if (_positions.size() < 2 || !(widthMultiplier > 0.f)) return false;
    if (startColor.a <= 0.f && endColor.a <= 0.f) return false;

    Affine toScreen;
    float pixelsPerUnit = 1.f;
    if (camera) {
        toScreen.o = camera->WorldToScreenPoint({0, 0});
        toScreen.ex = camera->WorldToScreenPoint({1, 0}) - toScreen.o;
        toScreen.ey = camera->WorldToScreenPoint({0, 1}) - toScreen.o;
        pixelsPerUnit = camera->PixelsPerUnit();
    }
    Affine toWorld;
    if (!useWorldSpace) {
        const Transform& t = transform();
        toWorld.o = t.TransformPoint({0, 0});
        toWorld.ex = t.TransformPoint({1, 0}) - toWorld.o;
        toWorld.ey = t.TransformPoint({0, 1}) - toWorld.o;
    }

    Scratch& s = Buffers();
    s.points.clear();
    for (const Vec3& p : _positions) {
        const Vec2 q = toScreen(toWorld(p.xy()));
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        if (!s.points.empty()) {
            const Vec2 d = q - s.points.back();
            if (Dot(d, d) < 1e-8f) continue; // the same rule as the triangulator's
        }
        s.points.push_back(q);
    }
    if (s.points.size() < 2) return false;
    s.along.assign(s.points.size(), 0.f);
    for (size_t i = 1; i < s.points.size(); ++i) s.along[i] = s.along[i - 1] + (s.points[i] - s.points[i - 1]).Length();

    PolylineStyle style;
    style.Width = widthMultiplier * pixelsPerUnit;
    style.StartColor = startColor;
    style.EndColor = endColor;
    style.CapVertices = std::max(0, numCapVertices);
    // Round corners are bevelled first and the bevel is then rounded off.
    style.MiterLimit = numCapVertices > 0 ? 1.f : 2.f;
    s.vertices.clear();
    s.indices.clear();
    BuildPolyline(s.points, style, s.vertices, s.indices);
    if (numCapVertices > 0) RoundCorners(s, style.Width * 0.5f, numCapVertices, startColor, endColor);
    if (s.indices.empty()) return false;

    const int base = static_cast<int>(list.vertices.size());
    item = DrawItem{};
    item.kind = DrawItem::Kind::Geometry;
    item.color = Color::White();
    item.firstVertex = base;
    item.vertexCount = static_cast<int>(s.vertices.size());
    item.firstIndex = static_cast<int>(list.indices.size());
    item.indexCount = static_cast<int>(s.indices.size());
    for (const Vertex& v : s.vertices) list.vertices.push_back({v.Position, v.Col});
    // The presenter hands each item's vertices over on their own, so indices stay item-relative.
    for (int i : s.indices) list.indices.push_back(i);
    return true;
}

} // namespace engine
