#include "engine/render/Presenter.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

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
    const float grow = Label::TextScale();
    style = TextStyle{};
    style.FontSize = d.fontPixels * grow;
    style.Bold = l->bold;
    style.BaseColor = l->color.WithAlpha(1.f);
    style.Horizontal = HOf(l->alignment);
    style.Vertical = VOf(l->alignment);
    style.Wrap = l->wrap;
    style.LineSpacing = l->lineSpacing;
    // A larger text size grows a text only as far as its box has room for it.
    style.AutoSize = l->bestFit || grow > 1.f;
    style.MinSize = std::max(6.f, l->bestFit ? l->minFontSize * scale : d.fontPixels);
    style.MaxSize = d.fontPixels * grow;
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

namespace {
// The picture an item draws and at what size (a sprite, or a batch of textured geometry).
TextureCache::Request PictureOf(const DrawItem& d)
{
    if (d.kind == DrawItem::Kind::Geometry) return {d.sprite.get(), d.fontPixels, d.fontPixels, false};
    if (d.kind != DrawItem::Kind::Sprite) return {nullptr, 0.f, 0.f, false};
    const float w = (d.corners[3] - d.corners[0]).Length(), ht = (d.corners[1] - d.corners[0]).Length();
    const float fw = std::fabs(d.uvMax.x - d.uvMin.x), fh = std::fabs(d.uvMax.y - d.uvMin.y);
    // A filled image shows part of its texture: rasterise the whole picture at full size.
    const bool whole = d.uvMin.x == 0.f && d.uvMin.y == 0.f && d.uvMax.x == 1.f && d.uvMax.y == 1.f;
    const bool upright = whole && std::fabs(d.corners[0].x - d.corners[1].x) < 0.01f &&
                         std::fabs(d.corners[0].y - d.corners[3].y) < 0.01f;
    return {d.sprite.get(), fw > 0 ? w / fw : w, fh > 0 ? ht / fh : ht, upright};
}

void DrawItemNow(RenderDevice& dev, const DrawList& list, const DrawItem& d, float h)
{
    switch (d.kind) {
    case DrawItem::Kind::Sprite: {
        const TextureCache::Request r = PictureOf(d);
        const Texture* tex = dev.Textures().Get(*d.sprite, r.w, r.h, r.upright);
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
        const Texture* tex = d.sprite ? dev.Textures().Get(*d.sprite, d.fontPixels, d.fontPixels) : nullptr; // as PictureOf
        if (d.sprite && !tex) break;
        dev.DrawGeometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), tex, nullptr,
                         d.blend);
        break;
    }
    }
}

void Mix(std::uint64_t& key, std::uint64_t v) { key = (key ^ v) * 1099511628211ull; }
void Mix(std::uint64_t& key, float v) { Mix(key, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 4.f)))); }
void Mix(std::uint64_t& key, const void* p) { Mix(key, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }

// Everything about an item that shows on the screen, apart from where it stands (the caller mixes
// the corners in the frame it draws them in): two items alike here look alike.
void MixLook(std::uint64_t& key, const DrawList& list, const DrawItem& d)
{
    Mix(key, static_cast<std::uint64_t>(d.kind));
    Mix(key, d.sprite.get());
    for (float v : {d.uvMin.x, d.uvMin.y, d.uvMax.x, d.uvMax.y, d.color.r, d.color.g, d.color.b, d.color.a})
        Mix(key, v * 64.f);
    Mix(key, static_cast<std::uint64_t>(d.blend));
    if (d.kind == DrawItem::Kind::Text && d.label) {
        const Label& l = *d.label;
        Mix(key, static_cast<std::uint64_t>(std::hash<std::string>{}(l.text)));
        Mix(key, d.fontPixels * Label::TextScale());
        Mix(key, d.label);
        for (float v : {l.color.r, l.color.g, l.color.b, l.minFontSize, l.lineSpacing}) Mix(key, v * 64.f);
        Mix(key, static_cast<std::uint64_t>(l.alignment) << 3 | std::uint64_t{l.bold} << 2 | std::uint64_t{l.wrap} << 1 |
                     std::uint64_t{l.bestFit});
    }
    if (d.kind == DrawItem::Kind::Geometry) {
        Mix(key, d.fontPixels);
        for (int i = 0; i < d.vertexCount; ++i) {
            const ColoredVertex& v = list.vertices[static_cast<size_t>(d.firstVertex + i)];
            for (float f : {v.position.x, v.position.y}) Mix(key, f);
            for (float f : {v.color.r, v.color.g, v.color.b, v.color.a, v.uv.x, v.uv.y}) Mix(key, f * 256.f);
        }
        for (int i = 0; i < d.indexCount; ++i)
            Mix(key, static_cast<std::uint64_t>(list.indices[static_cast<size_t>(d.firstIndex + i)]));
    }
}

// A group drawn as one picture: its items are moved into the picture's own frame (the group's top
// edge along x, unrotated), drawn into it when anything about them changed, and the picture drawn
// as one quad where the group lies. The picture covers every part, also those that stick out of
// the group's rectangle (a card's cost gem). False when the group cannot be drawn so (geometry, a
// part far outside, no target textures): the caller draws the parts.
bool DrawGroupPicture(RenderDevice& dev, const DrawList& list, const DrawGroup& g, float h)
{
    if (!g.usable || g.count <= 0) return false;
    const Vec2* c = g.corners;
    const Vec2 ex = c[2] - c[1], ey = c[0] - c[1]; // along the top edge, and down the left one
    const float w = ex.Length(), ht = ey.Length();
    if (w < 2.f || ht < 2.f) return false;
    const Vec2 ux = ex * (1.f / w), uy = ey * (1.f / ht);
    // Screen pixels to the group's frame: x along the top edge, y down from it.
    auto frame = [&](Vec2 p) {
        const Vec2 d = p - c[1];
        return Vec2{d.x * ux.x + d.y * ux.y, d.x * uy.x + d.y * uy.y};
    };
    std::vector<DrawItem> items(list.items.begin() + g.first, list.items.begin() + g.first + g.count);
    float x0 = 0.f, y0 = 0.f, x1 = w, y1 = ht;
    for (DrawItem& d : items) {
        if (d.kind == DrawItem::Kind::Geometry) return false;
        for (Vec2& p : d.corners) {
            p = frame(p);
            x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y), x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
        }
    }
    // A part far outside (a pop-up beside the card) would make a picture mostly empty.
    if (x1 - x0 > 1.5f * w || y1 - y0 > 1.5f * ht) return false;
    // An upright group (a widget) starts its picture on a whole screen pixel, so that the picture
    // is copied pixel for pixel and looks as sharp as its parts drawn one by one.
    float fx = 0.f, fy = 0.f;
    if (std::fabs(ux.y) < 1e-4f && std::fabs(uy.x) < 1e-4f && ux.x > 0.f && uy.y < 0.f) {
        fx = c[1].x - std::floor(c[1].x);
        fy = (h - c[1].y) - std::floor(h - c[1].y);
    }
    x0 = std::floor(x0 + fx) - fx, y0 = std::floor(y0 + fy) - fy;
    const int tw = static_cast<int>(std::ceil(x1 - x0)), th = static_cast<int>(std::ceil(y1 - y0));
    std::uint64_t key = 1469598103934665603ull;
    Mix(key, static_cast<std::uint64_t>(tw) << 32 | static_cast<std::uint32_t>(th));
    for (DrawItem& d : items) {
        for (Vec2& p : d.corners) {
            p = {p.x - x0, th - (p.y - y0)}; // the picture's pixels, origin bottom-left as the list counts
            Mix(key, p.x);
            Mix(key, p.y);
        }
        MixLook(key, list, d);
    }
    bool redraw = false;
    Texture* picture = dev.GroupPicture(g.id, key, tw, th, redraw);
    if (!picture) return false;
    if (redraw) {
        if (!dev.SetTarget(picture)) return false;
        for (const DrawItem& d : items) DrawItemNow(dev, list, d, static_cast<float>(th));
        dev.StraightenTarget();
        dev.SetTarget(nullptr);
    }
    auto screen = [&](float x, float y) { return c[1] + ux * x + uy * y; };
    const Vec2 at[4] = {screen(x0, y0 + th), screen(x0, y0), screen(x0 + tw, y0), screen(x0 + tw, y0 + th)};
    Quad(dev, at, {0, 0}, {1, 1}, Color::White(), picture, h);
    return true;
}
} // namespace

std::uint64_t FrameKey(const DrawList& list)
{
    std::uint64_t key = 1469598103934665603ull;
    Mix(key, list.screen.x);
    Mix(key, list.screen.y);
    for (float v : {list.clear.r, list.clear.g, list.clear.b, list.clear.a}) Mix(key, v * 64.f);
    for (const DrawItem& d : list.items) {
        for (const Vec2& p : d.corners) {
            Mix(key, p.x);
            Mix(key, p.y);
        }
        MixLook(key, list, d);
    }
    return key;
}

bool Present(const DrawList& list, RenderDevice& dev)
{
    if (!dev.DrawingEnabled()) return false;
    if (dev.KeepShownFrame(FrameKey(list))) return false;
    float h = list.screen.y;
    dev.BeginFrame(list.clear);
    std::vector<TextureCache::Request> wanted;
    wanted.reserve(list.items.size());
    for (const DrawItem& d : list.items)
        if (d.sprite) wanted.push_back(PictureOf(d));
    dev.Textures().Prepare(wanted, dev.ScenesChangedSinceDrawn());
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& d = list.items[i];
        if (d.group >= 0) {
            const DrawGroup& g = list.groups[static_cast<size_t>(d.group)];
            if (g.first == static_cast<int>(i) && DrawGroupPicture(dev, list, g, h)) {
                i += static_cast<size_t>(g.count) - 1;
                continue;
            }
        }
        DrawItemNow(dev, list, d, h);
    }
    return true;
}

} // namespace engine
