// Line renderer: what reaches the frame's draw list (vertices in screen pixels, colours along the
// line, caps and round corners), and where it sorts among sprites.
#include <cmath>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class LineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Input::SetScreenSize({1920, 1080});
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 5.4f; // 100 pixels per unit, origin at the centre
    }
    LineRenderer* Line(const std::vector<Vec3>& points, float width, int caps)
    {
        GameObject* g = GameObject::Create("line");
        auto* l = g->AddComponent<LineRenderer>();
        l->SetPositions(points);
        l->widthMultiplier = width;
        l->numCapVertices = caps;
        l->startColor = Color(1, 0, 0, 1);
        l->endColor = Color(0, 0, 1, 0.5f);
        return l;
    }
    // The one geometry item of the frame.
    const DrawItem* Geometry()
    {
        RenderSystem::Build();
        const DrawItem* found = nullptr;
        for (const DrawItem& d : RenderSystem::Current().items)
            if (d.kind == DrawItem::Kind::Geometry) {
                EXPECT_EQ(found, nullptr) << "more than one line drawn";
                found = &d;
            }
        return found;
    }
    static const ColoredVertex& V(const DrawItem& d, int i)
    {
        return RenderSystem::Current().vertices[static_cast<size_t>(d.firstVertex + i)];
    }
};

bool Near(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a) < 1e-4f; }

} // namespace

TEST_F(LineTest, AStraightLineIsAQuadOrAQuadWithHalfDiscs)
{
    struct Case {
        int caps;
        int vertices, triangles;
    };
    // A body of two triangles; each round end adds a centre and `caps` arc points, caps + 1 triangles.
    const Case cases[] = {{0, 4, 2}, {1, 8, 6}, {3, 12, 10}, {4, 14, 12}};
    for (const Case& c : cases) {
        Engine::Shutdown();
        SetUp();
        Line({{-1, 0, 0}, {1, 0, 0}}, 0.1f, c.caps);
        const DrawItem* d = Geometry();
        ASSERT_NE(d, nullptr) << c.caps;
        EXPECT_EQ(d->vertexCount, c.vertices) << c.caps;
        EXPECT_EQ(d->indexCount, 3 * c.triangles) << c.caps;
        float minX = 1e9f, maxX = -1e9f;
        for (int i = 0; i < d->vertexCount; ++i) {
            const ColoredVertex& v = V(*d, i);
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            EXPECT_LE(std::fabs(v.position.y - 540.f), 5.f + 1e-3f) << "10 px wide about the screen's middle";
            // The start is red, the end half-transparent blue, whichever vertex sits there.
            if (v.position.x <= 860.f + 1e-3f) {
                EXPECT_TRUE(Near(v.color, {1, 0, 0, 1})) << c.caps;
            }
            if (v.position.x >= 1060.f - 1e-3f) {
                EXPECT_TRUE(Near(v.color, {0, 0, 1, 0.5f})) << c.caps;
            }
        }
        // Round ends stick out up to half the width, as far as their arc points reach.
        float reach = 0.f;
        for (int k = 1; k <= c.caps; ++k) reach = std::max(reach, 5.f * std::sin(3.14159265f * k / (c.caps + 1)));
        EXPECT_NEAR(minX, 860.f - reach, 0.01f) << c.caps;
        EXPECT_NEAR(maxX, 1060.f + reach, 0.01f) << c.caps;
        for (int i = 0; i < d->indexCount; ++i) {
            const int idx = RenderSystem::Current().indices[static_cast<size_t>(d->firstIndex + i)];
            EXPECT_TRUE(idx >= 0 && idx < d->vertexCount) << "indices count from the item's first vertex";
        }
    }
}

TEST_F(LineTest, RoundCornersFillTheArcAndNoFurther)
{
    // An L turning left at (1060, 540) on the screen, 20 px wide. Along the outside diagonal a mitre
    // reaches 14.1 px from the corner, a bevel 7.1 px, a round corner exactly 10 px.
    const Vec2 corner{1060.f, 540.f};
    const Vec2 diagonal{0.70710678f, -0.70710678f};
    struct Case {
        int caps;
        bool at9, at11;
    };
    const Case cases[] = {{0, true, true}, {3, true, false}, {8, true, false}};
    for (const Case& c : cases) {
        Engine::Shutdown();
        SetUp();
        Line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.2f, c.caps);
        const DrawItem* d = Geometry();
        ASSERT_NE(d, nullptr);
        auto covered = [&](Vec2 p) {
            const auto& list = RenderSystem::Current();
            for (int i = 0; i + 2 < d->indexCount; i += 3) {
                Vec2 t[3];
                for (int k = 0; k < 3; ++k)
                    t[k] = V(*d, list.indices[static_cast<size_t>(d->firstIndex + i + k)]).position;
                const float c0 = (t[1].x - t[0].x) * (p.y - t[0].y) - (t[1].y - t[0].y) * (p.x - t[0].x);
                const float c1 = (t[2].x - t[1].x) * (p.y - t[1].y) - (t[2].y - t[1].y) * (p.x - t[1].x);
                const float c2 = (t[0].x - t[2].x) * (p.y - t[2].y) - (t[0].y - t[2].y) * (p.x - t[2].x);
                if ((c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0)) return true;
            }
            return false;
        };
        EXPECT_EQ(covered(corner + diagonal * 9.f), c.at9) << c.caps;
        EXPECT_EQ(covered(corner + diagonal * 11.f), c.at11) << c.caps;
        EXPECT_TRUE(covered(corner + Vec2{-50.f, 9.f})) << "the first leg";
        EXPECT_TRUE(covered(corner + Vec2{-9.f, 50.f})) << "the second leg";
    }
}

TEST_F(LineTest, LocalPointsFollowTheObjectAndTheLineSortsAmongSprites)
{
    LineRenderer* l = Line({{0, 0, 0}, {1, 0, 0}}, 0.1f, 0);
    l->useWorldSpace = false;
    l->transform().localPosition = {2, 1, 0};
    l->transform().localScale = {3, 3, 1}; // stretches the points, not the width
    l->sortingOrder = 5;
    auto sprite = std::make_shared<Sprite>();
    for (int order : {0, 10}) {
        GameObject* g = GameObject::Create("sprite");
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = order;
    }
    RenderSystem::Build();
    const auto& items = RenderSystem::Current().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(items[1].kind, DrawItem::Kind::Geometry);
    EXPECT_EQ(items[2].kind, DrawItem::Kind::Sprite);
    const DrawItem& d = items[1];
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < d.vertexCount; ++i) {
        const Vec2 p = V(d, i).position;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 960.f + 200.f, 0.01f);
    EXPECT_NEAR(maxX, 960.f + 500.f, 0.01f);
    EXPECT_NEAR(minY, 540.f + 95.f, 0.01f);
    EXPECT_NEAR(maxY, 540.f + 105.f, 0.01f);

    // Nothing to draw: one point, all points the same, or both ends invisible.
    l->SetPositions({{0, 0, 0}});
    EXPECT_EQ(Geometry(), nullptr);
    l->SetPositions({{1, 1, 0}, {1, 1, 0}});
    EXPECT_EQ(Geometry(), nullptr);
    l->SetPositions({{0, 0, 0}, {1, 0, 0}});
    l->startColor.a = l->endColor.a = 0.f;
    EXPECT_EQ(Geometry(), nullptr);
    EXPECT_THROW(l->SetPosition(2, {0, 0, 0}), std::out_of_range);
    EXPECT_THROW(l->GetPosition(-1), std::out_of_range);
}
