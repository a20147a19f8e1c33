// Polylines as triangles: the right shape, colours along the length, and nothing odd from
// degenerate input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Polyline.h"

using namespace engine;

namespace {

float Area(const std::vector<Vertex>& v, const std::vector<int>& idx, size_t firstIndex = 0)
{
    float area = 0.f;
    for (size_t i = firstIndex; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[static_cast<size_t>(idx[i])].Position, b = v[static_cast<size_t>(idx[i + 1])].Position,
                   c = v[static_cast<size_t>(idx[i + 2])].Position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return area;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0.f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.f;
    t = Clamp01(t);
    return (p - (a + ab * t)).Length();
}

} // namespace

TEST(RenderPolyline, StraightLineIsARectangleOfTheWidth)
{
    std::vector<Vertex> v;
    std::vector<int> idx;
    PolylineStyle s;
    s.Width = 10.f;
    s.StartColor = Color(1, 0, 0, 1);
    s.EndColor = Color(0, 0, 1, 0);
    // The middle point is on the line and a repeated point is ignored.
    const std::vector<Vec2> pts{{0, 0}, {50, 0}, {50, 0}, {100, 0}};
    EXPECT_EQ(BuildPolyline(pts, s, v, idx), 4);
    EXPECT_NEAR(Area(v, idx), 100.f * 10.f, 0.01f);
    for (const Vertex& vert : v) {
        EXPECT_NEAR(std::fabs(vert.Position.y), 5.f, 1e-4f);
        // Colour follows the distance along the line.
        const float t = vert.Position.x / 100.f;
        EXPECT_NEAR(vert.Col.r, 1.f - t, 1e-4f);
        EXPECT_NEAR(vert.Col.b, t, 1e-4f);
        EXPECT_NEAR(vert.Col.a, 1.f - t, 1e-4f);
    }
}

TEST(RenderPolyline, RoundCapsAddHalfDiscsAtBothEnds)
{
    std::vector<Vertex> v;
    std::vector<int> idx;
    PolylineStyle s;
    s.Width = 20.f;
    s.CapVertices = 31; // an odd count puts a vertex at the tip of each arc
    const std::vector<Vec2> pts{{0, 0}, {100, 0}};
    const int triangles = BuildPolyline(pts, s, v, idx);
    EXPECT_EQ(triangles, 2 + 2 * 32);
    // Rectangle plus two half discs of radius 10 (a fine polygon comes close to π r²).
    EXPECT_NEAR(Area(v, idx), 100.f * 20.f + PI * 100.f, 2.f);
    float minX = 0.f, maxX = 0.f;
    for (const Vertex& vert : v) {
        minX = std::fmin(minX, vert.Position.x);
        maxX = std::fmax(maxX, vert.Position.x);
    }
    EXPECT_NEAR(minX, -10.f, 1e-3f);
    EXPECT_NEAR(maxX, 110.f, 1e-3f);
}

TEST(RenderPolyline, CornersKeepTheWidthOrBevel)
{
    struct Case {
        Vec2 corner; // the path goes (0,0) → corner → end
        Vec2 end;
        bool bevel;
    };
    const Case cases[] = {
        {{100, 0}, {100, 100}, false}, // a right angle: mitre (length √2 × half width)
        {{100, 0}, {0, 10}, true},     // almost reversing: a mitre would spike, so bevel
        {{100, 0}, {0, -10}, true},    // the same turning the other way
    };
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        std::vector<int> idx;
        PolylineStyle s;
        s.Width = 10.f;
        const std::vector<Vec2> pts{{0, 0}, c.corner, c.end};
        const int triangles = BuildPolyline(pts, s, v, idx);
        EXPECT_EQ(triangles, c.bevel ? 5 : 4);
        // No vertex is farther from the path than the mitre limit (2 × half the width) allows.
        for (const Vertex& vert : v) {
            const float d = std::fmin(DistanceToSegment(vert.Position, pts[0], pts[1]),
                                      DistanceToSegment(vert.Position, pts[1], pts[2]));
            EXPECT_LE(d, 10.f + 1e-3f);
        }
        for (int i : idx) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, static_cast<int>(v.size()));
        }
    }
}

TEST(RenderPolyline, AppendsAfterExistingGeometryAndHandlesDegenerateInput)
{
    std::vector<Vertex> v(5);
    std::vector<int> idx{0, 1, 2};
    PolylineStyle s;
    s.Width = 4.f;
    const std::vector<Vec2> line{{0, 0}, {10, 0}};
    EXPECT_EQ(BuildPolyline(line, s, v, idx), 2);
    ASSERT_EQ(idx.size(), 9u);
    for (size_t i = 3; i < idx.size(); ++i) EXPECT_GE(idx[i], 5);

    struct Case {
        std::vector<Vec2> points;
        float width;
        int caps;
        int triangles;
    };
    const Case cases[] = {
        {{}, 4.f, 0, 0},
        {{{5, 5}}, 4.f, 0, 0},              // a point without round ends shows nothing
        {{{5, 5}, {5, 5}}, 4.f, 3, 8},      // with them it is a dot
        {{{0, 0}, {10, 0}}, 0.f, 3, 0},     // no width
        {{{0, 0}, {NAN, 1}, {10, 0}}, 4.f, 0, 2},
    };
    for (const Case& c : cases) {
        std::vector<Vertex> cv;
        std::vector<int> ci;
        s.Width = c.width;
        s.CapVertices = c.caps;
        EXPECT_EQ(BuildPolyline(c.points, s, cv, ci), c.triangles);
        EXPECT_EQ(ci.size(), static_cast<size_t>(c.triangles) * 3u);
    }
}
