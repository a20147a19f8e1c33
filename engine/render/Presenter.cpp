#include "engine/render/Presenter.h"

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
// The device draws with the origin at the top-left.
Vec2 Flip(Vec2 p, float h) { return {p.x, h - p.y}; }

void Quad(RenderDevice& dev, const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color col, const Texture* tex, float h,
          BlendMode blend = BlendMode::Alpha)
{
    // The quad is a rotated rectangle: draw it as a copy about its centre, which every renderer
    // does well (the software renderer's textured triangles can read past a texture's edge).
    Vec2 p0 = Flip(c[0], h), p1 = Flip(c[1], h), p3 = Flip(c[3], h);
    Vec2 across = p3 - p0, up = p1 - p0;
    float w = across.Length(), ht = up.Length();
    if (w < 0.5f || ht < 0.5f) return;
    Vec2 centre = (Flip(c[0], h) + Flip(c[2], h)) * 0.5f;
    DrawQuad q;
    q.Dest = PixelRect(centre.x - w * 0.5f, centre.y - ht * 0.5f, w, ht);
    q.RotationDeg = std::atan2(across.y, across.x) * 180.f / PI;
    q.Tint = col;
    q.Blend = blend;
    // A mirrored quad (up pointing down the screen after the flip is the normal case).
    float cross = across.x * up.y - across.y * up.x;
    bool mirrored = cross > 0;
    float u0 = uvMin.x, u1 = uvMax.x, v0 = uvMin.y, v1 = uvMax.y;
    q.FlipX = u0 > u1;
    q.FlipY = (v0 > v1) != mirrored;
    if (u0 > u1) std::swap(u0, u1);
    if (v0 > v1) std::swap(v0, v1);
    if (u0 != 0.f || v0 != 0.f || u1 != 1.f || v1 != 1.f) {
        q.HasSource = true;
        q.Source = PixelRect(u0, v0, u1 - u0, v1 - v0);
    }
    if (tex) {
        dev.DrawTexture(*tex, q);
    } else if (std::fabs(q.RotationDeg) < 0.01f) {
        dev.DrawRect(q.Dest, true, col);
    } else {
        Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {Flip(c[i], h), col, {0, 0}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        dev.DrawGeometry(v, 4, idx, 6, nullptr);
    }
}

HAlign HOf(TextAnchor a)
{
    switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return HAlign::Left;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return HAlign::Right;
    default: return HAlign::Center;
    }
}
VAlign VOf(TextAnchor a)
{
    switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return VAlign::Top;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return VAlign::Bottom;
    default: return VAlign::Middle;
    }
}

void DrawLabel(RenderDevice& dev, const DrawItem& d, float h)
{
    const Label* l = d.label;
    TextStyle style;
    Vec2 box;
    if (!LabelStyle(d, style, box)) return;
    Vec2 across = d.corners[2] - d.corners[1]; // along the top edge
    Vec2 down = d.corners[0] - d.corners[1];   // from top-left to bottom-left
    float w = across.Length(), ht = down.Length();
    const RenderedText* rt = dev.Texts().Get(l->text, style, box);
    if (!rt || !rt->Tex) return;
    auto at = [&](float bx, float by) { return d.corners[1] + across * (bx / w) + down * (by / ht); };
    const PixelRect& b = rt->Bounds;
    Vec2 c[4] = {at(b.X, b.Bottom()), at(b.X, b.Y), at(b.Right(), b.Y), at(b.Right(), b.Bottom())};
    Color tint = rt->Tint;
    tint.a *= d.color.a;
    Quad(dev, c, {0, 0}, {1, 1}, tint, rt->Tex, h);
}
} // namespace

bool LabelStyle(const DrawItem& d, TextStyle& style, Vec2& box)
{
    const Label* l = d.label;
    if (!l) return false;
    Vec2 across = d.corners[2] - d.corners[1];
    Vec2 down = d.corners[0] - d.corners[1];
    float w = across.Length(), ht = down.Length();
    if (w < 1 || ht < 1 || d.fontPixels < 1) return false;
    float scale = d.fontPixels / (l->fontSize > 0 ? l->fontSize : 1.f);
    style = TextStyle{};
    style.FontSize = d.fontPixels;
    style.Bold = l->bold;
    style.BaseColor = l->color.WithAlpha(1.f);
    style.Horizontal = HOf(l->alignment);
    style.Vertical = VOf(l->alignment);
    style.Wrap = l->wrap;
    style.AutoSize = l->bestFit;
    style.MinSize = std::max(6.f, l->minFontSize * scale);
    style.MaxSize = d.fontPixels;
    // Rasterise at whole pixels so that a tween of the box does not re-render the text every frame.
    box = {std::round(w), std::round(ht)};
    return true;
}

bool LabelFits(const DrawItem& d)
{
    TextStyle style;
    Vec2 box;
    if (!LabelStyle(d, style, box)) return false;
    return LayoutText(d.label->text, style, box).Fits;
}

void Present(const DrawList& list, RenderDevice& dev)
{
    if (!dev.DrawingEnabled()) return;
    float h = list.screen.y;
    dev.BeginFrame(list.clear);
    for (const DrawItem& d : list.items) {
        switch (d.kind) {
        case DrawItem::Kind::Sprite: {
            float w = (d.corners[3] - d.corners[0]).Length();
            float ht = (d.corners[1] - d.corners[0]).Length();
            float fw = std::fabs(d.uvMax.x - d.uvMin.x), fh = std::fabs(d.uvMax.y - d.uvMin.y);
            // A filled image shows part of its texture: rasterise the whole picture at full size.
            const Texture* tex = dev.Textures().Get(*d.sprite, fw > 0 ? w / fw : w, fh > 0 ? ht / fh : ht);
            if (tex) Quad(dev, d.corners, d.uvMin, d.uvMax, d.color, tex, h, d.blend);
            break;
        }
        case DrawItem::Kind::Rect: Quad(dev, d.corners, {0, 0}, {1, 1}, d.color, nullptr, h); break;
        case DrawItem::Kind::Text: DrawLabel(dev, d, h); break;
        case DrawItem::Kind::Geometry: {
            if (d.vertexCount <= 0) break;
            std::vector<Vertex> v;
            v.reserve(static_cast<size_t>(d.vertexCount));
            for (int i = 0; i < d.vertexCount; ++i) {
                const ColoredVertex& cv = list.vertices[static_cast<size_t>(d.firstVertex + i)];
                v.push_back({Flip(cv.position, h), cv.color, cv.uv});
            }
            std::vector<int> idx(list.indices.begin() + d.firstIndex, list.indices.begin() + d.firstIndex + d.indexCount);
            const Texture* tex = d.sprite ? dev.Textures().Get(*d.sprite, d.fontPixels, d.fontPixels) : nullptr;
            if (d.sprite && !tex) break;
            dev.DrawGeometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), tex,
                             nullptr, d.blend);
            break;
        }
        }
    }
}

} // namespace engine
