/*
 * Turns a line of points into a triangle strip of constant width, appended to the caller's vertex
 * and index lists. Points are first filtered into a scratch buffer, then measured for the colour
 * ramp. Each remaining point then gets a joint, which records the vertices where the segment
 * before it ends and the one after it starts. The segment quads and round ends are built from
 * those joints, so they must come after the joint loop.
 */
#include "engine/render/Polyline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 Normalized(Vec2 v)
{
    const float l = v.Length();
    // A zero vector gives +x instead of dividing by zero.
    return l > 0.f ? v / l : Vec2{1.f, 0.f};
}

// Vertex indices at one point: In* close the arriving segment, Out* open the leaving one, L being
// the +Perp side. A mitre makes both pairs equal; a bevel splits them on the outer side only.
struct Joint {
    int InL, InR, OutL, OutR;
};

// Reused between calls: a trail is rebuilt every frame and should not allocate once warm.
struct Scratch {
    std::vector<Vec2> Points;
    std::vector<float> Along;
    std::vector<Joint> Joints;
};
Scratch& Buffers()
{
    static Scratch s;
    return s;
}

} // namespace

int BuildPolyline(const Vec2* points, int count, const PolylineStyle& style, std::vector<Vertex>& vertices,
                  std::vector<int>& indices)
{
    const float hw = style.Width * 0.5f;
    // Written as a negation so that a NaN width is rejected too.
    if (!points || count <= 0 || !(hw > 0.f)) return 0;
    Scratch& s = Buffers();
    s.Points.clear();
    for (int i = 0; i < count; ++i) {
        const Vec2 p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!s.Points.empty()) {
            const Vec2 d = p - s.Points.back();
            // Compared with the last kept point, so tiny steps add up until they pass 0.0001
            // units. This also keeps every segment length, and so the total divided by below,
            // above zero.
            if (Dot(d, d) < 1e-8f) continue;
        }
        s.Points.push_back(p);
    }
    const int n = static_cast<int>(s.Points.size());
    if (n == 0) return 0;
    const int caps = std::max(0, style.CapVertices);
    const size_t firstIndex = indices.size();
    auto add = [&](Vec2 p, Color c) {
        vertices.push_back(Vertex{p, c, {}});
        return static_cast<int>(vertices.size()) - 1;
    };
    auto tri = [&](int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    };

    if (n == 1) {
        if (caps == 0) return 0;
        const Vec2 p = s.Points[0];
        const int center = add(p, style.StartColor);
        // Same angular step as the round ends: 3 cap vertices give 8 triangles of 45 degrees.
        const int segments = 2 * (caps + 1);
        for (int k = 0; k < segments; ++k) {
            const float a = 2.f * PI * static_cast<float>(k) / static_cast<float>(segments);
            add(p + Vec2{std::cos(a), std::sin(a)} * hw, style.StartColor);
        }
        for (int k = 0; k < segments; ++k) tri(center, center + 1 + k, center + 1 + (k + 1) % segments);
        return segments;
    }

    s.Along.assign(static_cast<size_t>(n), 0.f);
    for (int i = 1; i < n; ++i)
        s.Along[static_cast<size_t>(i)] = s.Along[static_cast<size_t>(i - 1)] + (s.Points[i] - s.Points[i - 1]).Length();
    const float total = s.Along.back();
    // The share is by distance, not by point number: with points at 0, 3 and 10 along the line,
    // the middle one is 30% of the way to EndColor.
    auto colorAt = [&](int i) { return Lerp(style.StartColor, style.EndColor, s.Along[static_cast<size_t>(i)] / total); };

    s.Joints.resize(static_cast<size_t>(n));
    // A mitre is never shorter than half the width, so a limit below 1 would bevel even straight
    // joints.
    const float miterLimit = std::max(1.f, style.MiterLimit) * hw;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = s.Points[static_cast<size_t>(i)];
        const Color c = colorAt(i);
        Joint& j = s.Joints[static_cast<size_t>(i)];
        if (i == 0 || i == n - 1) {
            const Vec2 d = i == 0 ? Normalized(s.Points[1] - p) : Normalized(p - s.Points[static_cast<size_t>(n - 2)]);
            const Vec2 nrm = Perp(d);
            j.InL = j.OutL = add(p + nrm * hw, c);
            j.InR = j.OutR = add(p - nrm * hw, c);
            continue;
        }
        const Vec2 dIn = Normalized(p - s.Points[static_cast<size_t>(i - 1)]);
        const Vec2 dOut = Normalized(s.Points[static_cast<size_t>(i + 1)] - p);
        const Vec2 n0 = Perp(dIn), n1 = Perp(dOut);
        const Vec2 sum = n0 + n1;
        const float sumLen = sum.Length();
        if (sumLen > 1e-3f) {
            const Vec2 m = sum / sumLen;
            // Dot(m, n1) is the cosine of half the turn. A 90 degree turn gives 1.41 times hw; the
            // default limit of 2 is reached at 120 degrees.
            const float miter = hw / std::max(Dot(m, n1), 1e-4f);
            if (miter <= miterLimit) {
                j.InL = j.OutL = add(p + m * miter, c);
                j.InR = j.OutR = add(p - m * miter, c);
                continue;
            }
        }
        // Bevel. The inner side of the turn takes a single (shortened) mitre point, the outer
        // side both segment edges, joined by one triangle.
        const float side = Cross(dIn, dOut) >= 0.f ? 1.f : -1.f; // +1: the left (+normal) side is inner
        const float segIn = (p - s.Points[static_cast<size_t>(i - 1)]).Length();
        const float segOut = (s.Points[static_cast<size_t>(i + 1)] - p).Length();
        // On a full reversal the normals cancel and there is no mitre direction, so the point
        // itself serves as the inner corner.
        Vec2 inner = p;
        if (sumLen > 1e-3f) {
            const Vec2 m = sum / sumLen;
            const float miter = hw / std::max(Dot(m, n1), 1e-4f);
            // Capped by the shorter neighbouring segment, or the corner would shoot past its far
            // end: with hw 2, a 150 degree turn asks for 7.7, but a segment of 5 holds it to 5.
            inner = p + m * (side * std::min(miter, std::min(segIn, segOut)));
        }
        const int iv = add(inner, c);
        const int o0 = add(p - n0 * (side * hw), c);
        const int o1 = add(p - n1 * (side * hw), c);
        if (side > 0.f) {
            j.InL = iv, j.InR = o0, j.OutL = iv, j.OutR = o1;
        } else {
            j.InL = o0, j.InR = iv, j.OutL = o1, j.OutR = iv;
        }
        // Fills the wedge that the two segment quads leave open on the outer side.
        tri(iv, o0, o1);
    }
    for (int i = 0; i + 1 < n; ++i) {
        const Joint& a = s.Joints[static_cast<size_t>(i)];
        const Joint& b = s.Joints[static_cast<size_t>(i + 1)];
        // Runs from the leaving edge of one joint to the arriving edge of the next, so a bevel's
        // two outer corners each go to their own segment.
        tri(a.OutL, a.OutR, b.InL);
        tri(a.OutR, b.InR, b.InL);
    }

    if (caps > 0) {
        // Half discs: at the start around the back, at the end around the front.
        for (int end = 0; end < 2; ++end) {
            const int i = end == 0 ? 0 : n - 1;
            const Vec2 p = s.Points[static_cast<size_t>(i)];
            const Vec2 d = end == 0 ? Normalized(s.Points[1] - p) : Normalized(p - s.Points[static_cast<size_t>(n - 2)]);
            const Vec2 nrm = Perp(d);
            const float dir = end == 0 ? -1.f : 1.f;
            const Color c = end == 0 ? style.StartColor : style.EndColor;
            const Joint& j = s.Joints[static_cast<size_t>(i)];
            const int center = add(p, c);
            int prev = end == 0 ? j.OutL : j.InL;
            for (int k = 1; k <= caps; ++k) {
                // Both ends of the arc are existing joint vertices, so only the points between are
                // added: 3 caps stand at 45, 90 and 135 degrees and make 4 triangles.
                const float a = PI * static_cast<float>(k) / static_cast<float>(caps + 1);
                const int v = add(p + (nrm * std::cos(a) + d * (dir * std::sin(a))) * hw, c);
                tri(center, prev, v);
                prev = v;
            }
            tri(center, prev, end == 0 ? j.OutR : j.InR);
        }
    }
    // Counted from firstIndex, since the caller's list may already hold other triangles.
    return static_cast<int>((indices.size() - firstIndex) / 3);
}

} // namespace engine
