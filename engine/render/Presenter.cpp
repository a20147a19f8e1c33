#include "engine/render/Presenter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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

// A quad of the list (corners from the bottom-left) as the device draws it; false when it is too
// thin to show. The quad is a rotated rectangle: drawn as a copy about its centre, which every
// renderer does well (the software renderer's textured triangles can read past a texture's edge).
bool QuadOf(const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color col, float h, BlendMode blend, DrawQuad& q)
{
    Vec2 p0 = Flip(c[0], h), p1 = Flip(c[1], h), p3 = Flip(c[3], h);
    Vec2 across = p3 - p0, up = p1 - p0;
    float w = across.Length(), ht = up.Length();
    if (w < 0.5f || ht < 0.5f) return false;
    Vec2 centre = (Flip(c[0], h) + Flip(c[2], h)) * 0.5f;
    q = DrawQuad{};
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
    return true;
}

void Quad(RenderDevice& dev, const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color col, const Texture* tex, float h,
          BlendMode blend = BlendMode::Alpha)
{
    DrawQuad q;
    if (!QuadOf(c, uvMin, uvMax, col, h, blend, q)) return;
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

// The label's rendered text and the corners its texture goes to (from the bottom-left); nullptr
// when it shows nothing.
const RenderedText* LabelText(RenderDevice& dev, const DrawItem& d, Vec2 c[4])
{
    TextStyle style;
    Vec2 box;
    if (!LabelStyle(d, style, box)) return nullptr;
    Vec2 across = d.corners[2] - d.corners[1]; // along the top edge
    Vec2 down = d.corners[0] - d.corners[1];   // from top-left to bottom-left
    float w = across.Length(), ht = down.Length();
    const RenderedText* rt = dev.Texts().Get(d.label->text, style, box);
    if (!rt || !rt->Tex) return nullptr;
    auto at = [&](float bx, float by) { return d.corners[1] + across * (bx / w) + down * (by / ht); };
    const PixelRect& b = rt->Bounds;
    c[0] = at(b.X, b.Bottom()), c[1] = at(b.X, b.Y), c[2] = at(b.Right(), b.Y), c[3] = at(b.Right(), b.Bottom());
    return rt;
}

Color LabelTint(const RenderedText& rt, const DrawItem& d)
{
    Color tint = rt.Tint;
    tint.a *= d.color.a;
    return tint;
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

// What shows, mixed into one number. By default to a quarter of a pixel and 1/256 of a colour:
// what the eye can tell apart (FrameKey, a group's picture). Exact, every bit: what a target drawn
// again only where it changed must tell apart (a twentieth of a pixel can move a copy by one).
struct Key {
    std::uint64_t value = 1469598103934665603ull;
    bool exact = false;
};
void Mix(Key& key, std::uint64_t v) { key.value = (key.value ^ v) * 1099511628211ull; }
void Mix(Key& key, float v)
{
    if (key.exact) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Mix(key, std::uint64_t{bits});
    } else {
        Mix(key, static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 4.f))));
    }
}
void Mix(Key& key, const void* p) { Mix(key, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }

// Everything about an item that shows on the screen, apart from where it stands (the caller mixes
// the corners in the frame it draws them in): two items alike here look alike.
void MixLook(Key& key, const DrawList& list, const DrawItem& d)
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


void MixTexture(Key& key, const Texture* tex)
{
    Mix(key, tex ? tex->Serial() << 1 | std::uint64_t{tex->PixelExact()} : 0u);
}

// Whole pixels (top-left origin) within which a quad of the list, from the bottom-left, is drawn:
// a little more, for filtering and for turned copies.
PixelRect BoxOf(const Vec2 c[4], float h)
{
    float x0 = c[0].x, x1 = x0, y0 = h - c[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, c[i].x), x1 = std::fmax(x1, c[i].x);
        y0 = std::fmin(y0, h - c[i].y), y1 = std::fmax(y1, h - c[i].y);
    }
    const float m = 3.f;
    return {std::floor(x0 - m), std::floor(y0 - m), std::ceil(x1 + m) - std::floor(x0 - m),
            std::ceil(y1 + m) - std::floor(y0 - m)};
}

// A group drawn as one picture, laid out: its items in the picture's frame (origin bottom-left),
// the picture's size, what it shows, and where it goes on the screen.
struct GroupPlan {
    std::vector<DrawItem> items;
    int w = 0, h = 0;
    std::uint64_t content = 0;
    Vec2 at[4];
};

// One thing the frame draws: an item, or a group of items drawn as one picture; with what it is
// drawn, looked up before anything is drawn, and how it shows (ShownPiece).
struct Piece {
    const DrawItem* item = nullptr;
    const DrawGroup* group = nullptr;
    int plan = -1;                      // the group's, in Frame::groups
    const Texture* tex = nullptr;       // a sprite's picture, or a label's text
    const RenderedText* text = nullptr;
    Vec2 corners[4];                    // a label's: where its text goes
    // A label's colour, taken when its text is looked up: labels of one text and size in other
    // colours (a number and its shadow) share the rendered text, and each look-up sets its tint.
    Color tint;
    ShownPiece shown;
};

struct Frame {
    std::vector<Piece> pieces;
    std::vector<GroupPlan> groups;
};

Piece PlanItem(RenderDevice& dev, const DrawList& list, const DrawItem& d, float h)
{
    Piece p;
    p.item = &d;
    Key key{.exact = true};
    for (const Vec2& c : d.corners) {
        Mix(key, c.x);
        Mix(key, c.y);
    }
    MixLook(key, list, d);
    DrawQuad q;
    switch (d.kind) {
    case DrawItem::Kind::Sprite: {
        const TextureCache::Request r = PictureOf(d);
        p.tex = dev.Textures().Get(*d.sprite, r.w, r.h, r.upright);
        if (p.tex) {
            p.shown.box = BoxOf(d.corners, h);
            if (QuadOf(d.corners, d.uvMin, d.uvMax, d.color, h, d.blend, q))
                p.shown.cutExactly = RenderDevice::CutExactly(p.tex->Width(), p.tex->Height(), p.tex->PixelExact(), q);
        }
        break;
    }
    case DrawItem::Kind::Rect: p.shown.box = BoxOf(d.corners, h); break;
    case DrawItem::Kind::Text:
        p.text = LabelText(dev, d, p.corners);
        if (p.text) {
            p.tex = p.text->Tex;
            p.tint = LabelTint(*p.text, d);
            p.shown.box = BoxOf(p.corners, h);
            if (QuadOf(p.corners, {0, 0}, {1, 1}, Color::White(), h, BlendMode::Alpha, q))
                p.shown.cutExactly = RenderDevice::CutExactly(p.tex->Width(), p.tex->Height(), p.tex->PixelExact(), q);
        }
        break;
    case DrawItem::Kind::Geometry: {
        if (d.vertexCount <= 0) break;
        p.tex = d.sprite ? dev.Textures().Get(*d.sprite, d.fontPixels, d.fontPixels) : nullptr; // as PictureOf
        if (d.sprite && !p.tex) break;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int i = 0; i < d.vertexCount; ++i) {
            const Vec2 v = list.vertices[static_cast<size_t>(d.firstVertex + i)].position;
            x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x), y0 = std::fmin(y0, v.y), y1 = std::fmax(y1, v.y);
        }
        const Vec2 c[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        p.shown.box = BoxOf(c, h);
        break;
    }
    }
    MixTexture(key, p.tex);
    p.shown.key = key.value;
    return p;
}

void DrawPiece(RenderDevice& dev, const DrawList& list, const Frame* frame, const Piece& p, float h);

// Draws an item at once, its pictures looked up as it is drawn (the parts of a group's picture).
void DrawItemNow(RenderDevice& dev, const DrawList& list, const DrawItem& d, float h)
{
    DrawPiece(dev, list, nullptr, PlanItem(dev, list, d, h), h);
}

// A group drawn as one picture: its items are moved into the picture's own frame (the group's top
// edge along x, unrotated), drawn into it when anything about them changed, and the picture drawn
// as one quad where the group lies. The picture covers every part, also those that stick out of
// the group's rectangle (a card's cost gem). False when the group cannot be drawn so (geometry, a
// part far outside, no target textures): the caller draws the parts.
bool PlanGroup(const DrawList& list, const DrawGroup& g, float h, GroupPlan& plan)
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
    std::vector<DrawItem>& items = plan.items;
    items.assign(list.items.begin() + g.first, list.items.begin() + g.first + g.count);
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
    Key key;
    Mix(key, static_cast<std::uint64_t>(tw) << 32 | static_cast<std::uint32_t>(th));
    for (DrawItem& d : items) {
        for (Vec2& p : d.corners) {
            p = {p.x - x0, th - (p.y - y0)}; // the picture's pixels, origin bottom-left as the list counts
            Mix(key, p.x);
            Mix(key, p.y);
        }
        MixLook(key, list, d);
    }
    plan.w = tw;
    plan.h = th;
    plan.content = key.value;
    auto screen = [&](float x, float y) { return c[1] + ux * x + uy * y; };
    plan.at[0] = screen(x0, y0 + th), plan.at[1] = screen(x0, y0), plan.at[2] = screen(x0 + tw, y0);
    plan.at[3] = screen(x0 + tw, y0 + th);
    return true;
}

// A group drawn as one picture: its items are moved into the picture's own frame (the group's top
// edge along x, unrotated), drawn into it when anything about them changed, and the picture drawn
// as one quad where the group lies. The picture covers every part, also those that stick out of
// the group's rectangle (a card's cost gem). False when the group cannot be drawn so (geometry, a
// part far outside, no target textures): the caller draws the parts.
bool DrawGroupPicture(RenderDevice& dev, const DrawList& list, const DrawGroup& g, const GroupPlan& plan, float h)
{
    bool redraw = false;
    Texture* picture = dev.GroupPicture(g.id, plan.content, plan.w, plan.h, redraw);
    if (!picture) return false;
    if (redraw) {
        if (!dev.SetTarget(picture)) return false;
        for (const DrawItem& d : plan.items) DrawItemNow(dev, list, d, static_cast<float>(plan.h));
        dev.StraightenTarget();
        dev.SetTarget(nullptr);
    }
    DrawQuad q;
    if (QuadOf(plan.at, {0, 0}, {1, 1}, Color::White(), h, BlendMode::Alpha, q)) dev.DrawGroupPicture(g.id, q);
    return true;
}

void DrawPiece(RenderDevice& dev, const DrawList& list, const Frame* frame, const Piece& p, float h)
{
    if (p.group) {
        const DrawGroup& g = *p.group;
        if (DrawGroupPicture(dev, list, g, frame->groups[static_cast<size_t>(p.plan)], h)) return;
        for (int i = g.first; i < g.first + g.count; ++i) DrawItemNow(dev, list, list.items[static_cast<size_t>(i)], h);
        return;
    }
    const DrawItem& d = *p.item;
    switch (d.kind) {
    case DrawItem::Kind::Sprite:
        if (p.tex) Quad(dev, d.corners, d.uvMin, d.uvMax, d.color, p.tex, h, d.blend);
        break;
    case DrawItem::Kind::Rect: Quad(dev, d.corners, {0, 0}, {1, 1}, d.color, nullptr, h); break;
    case DrawItem::Kind::Text:
        if (p.text) Quad(dev, p.corners, {0, 0}, {1, 1}, p.tint, p.tex, h);
        break;
    case DrawItem::Kind::Geometry: {
        if (d.vertexCount <= 0 || (d.sprite && !p.tex)) break;
        std::vector<Vertex> v;
        v.reserve(static_cast<size_t>(d.vertexCount));
        for (int i = 0; i < d.vertexCount; ++i) {
            const ColoredVertex& cv = list.vertices[static_cast<size_t>(d.firstVertex + i)];
            v.push_back({Flip(cv.position, h), cv.color, cv.uv});
        }
        std::vector<int> idx(list.indices.begin() + d.firstIndex, list.indices.begin() + d.firstIndex + d.indexCount);
        dev.DrawGeometry(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), p.tex, nullptr,
                         d.blend);
        break;
    }
    }
}

// Every piece of the frame from item `first` on, back to front, its pictures looked up.
void PlanFrame(RenderDevice& dev, const DrawList& list, float h, Frame& f, size_t first)
{
    f.pieces.reserve(list.items.size() - first);
    for (size_t i = first; i < list.items.size(); ++i) {
        const DrawItem& d = list.items[i];
        if (d.group >= 0) {
            const DrawGroup& g = list.groups[static_cast<size_t>(d.group)];
            GroupPlan plan;
            if (g.first == static_cast<int>(i) && PlanGroup(list, g, h, plan)) {
                Piece p;
                p.group = &g;
                p.plan = static_cast<int>(f.groups.size());
                // Its picture is drawn again when its content changes (above); where it goes counts
                // to the bit.
                Key key{.value = plan.content, .exact = true};
                for (const Vec2& c : plan.at) {
                    Mix(key, c.x);
                    Mix(key, c.y);
                }
                p.shown.key = key.value;
                p.shown.box = BoxOf(plan.at, h);
                DrawQuad q;
                if (QuadOf(plan.at, {0, 0}, {1, 1}, Color::White(), h, BlendMode::Alpha, q))
                    p.shown.cutExactly = RenderDevice::CutExactly(plan.w, plan.h, false, q);
                // Kept while it is on the screen, drawn or not: a frame that redraws only what
                // changed would otherwise lose every picture it did not touch.
                dev.KeepGroupPicture(g.id);
                f.groups.push_back(std::move(plan));
                f.pieces.push_back(p);
                i += static_cast<size_t>(g.count) - 1;
                continue;
            }
        }
        f.pieces.push_back(PlanItem(dev, list, d, h));
    }
}
} // namespace

std::uint64_t FrameKey(const DrawList& list)
{
    Key key;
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
    return key.value;
}

size_t HiddenBelow(const DrawList& list, const RenderDevice& dev)
{
    const float w = static_cast<float>(dev.Width()), h = static_cast<float>(dev.Height());
    for (size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& d = list.items[i];
        // A plain fill, upright (drawn as a rectangle, see Quad), that the device draws without
        // letting anything through, over every pixel of the screen.
        if (d.kind != DrawItem::Kind::Rect || d.group >= 0 || !RenderDevice::FillsOpaque(d.color)) continue;
        DrawQuad q;
        if (!QuadOf(d.corners, {0, 0}, {1, 1}, d.color, h, d.blend, q) || std::fabs(q.RotationDeg) >= 0.01f) continue;
        if (q.Dest.X <= 0.f && q.Dest.Y <= 0.f && q.Dest.Right() >= w && q.Dest.Bottom() >= h) return i;
    }
    return 0;
}

bool Present(const DrawList& list, RenderDevice& dev)
{
    if (!dev.DrawingEnabled()) return false;
    const bool keeps = dev.KeepsPixels();
    if (!keeps && dev.KeepShownFrame(FrameKey(list))) return false;
    const float h = list.screen.y;
    dev.StartFrame();
    // Under a curtain that hides the whole screen nothing shows: a screen's first frame (its
    // fade-in not yet begun) draws the curtain alone, and its pictures and texts are made by the
    // frame that shows them.
    const size_t first = HiddenBelow(list, dev);
    if (first > 0) dev.HidScenes();
    std::vector<TextureCache::Request> wanted;
    wanted.reserve(list.items.size() - first);
    for (size_t i = first; i < list.items.size(); ++i)
        if (list.items[i].sprite) wanted.push_back(PictureOf(list.items[i]));
    dev.Textures().Prepare(wanted, first == 0 && dev.ScenesChangedSinceDrawn(), first > 0);
    Frame frame;
    PlanFrame(dev, list, h, frame, first);
    const PixelRect screen(0.f, 0.f, static_cast<float>(dev.Width()), static_cast<float>(dev.Height()));
    std::vector<PixelRect> regions{screen};
    if (keeps) {
        std::vector<ShownPiece> shown;
        shown.reserve(frame.pieces.size() + 1);
        // The clear is a piece of its own, under everything: a new colour or size changes it all.
        Key clear{.exact = true};
        for (float v : {screen.W, screen.H, list.clear.r, list.clear.g, list.clear.b, list.clear.a}) Mix(clear, v);
        shown.push_back(ShownPiece{clear.value, screen, true});
        for (const Piece& p : frame.pieces) shown.push_back(p.shown);
        if (const std::vector<ShownPiece>* before = dev.Shown()) regions = ChangedRegions(*before, shown, screen);
        dev.SetShown(std::move(shown));
        dev.ShowOnly(regions);
    }
    for (const PixelRect& r : regions) {
        const bool whole = r == screen;
        dev.SetRegion(whole ? nullptr : &r);
        if (first == 0) dev.ClearRegion(list.clear); // a curtain over the whole screen covers it
        for (const Piece& p : frame.pieces)
            if (whole || p.shown.box.Overlaps(r)) DrawPiece(dev, list, &frame, p, h);
    }
    dev.SetRegion(nullptr);
    return !regions.empty();
}

} // namespace engine
