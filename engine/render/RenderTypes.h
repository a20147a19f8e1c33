// Value types of the drawing back end. Everything here is in screen pixels: origin at the top-left,
// x to the right, y down; a positive rotation turns clockwise on screen.
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct PixelRect {
    float X = 0.f, Y = 0.f, W = 0.f, H = 0.f;
    constexpr PixelRect() = default;
    constexpr PixelRect(float x, float y, float w, float h) : X(x), Y(y), W(w), H(h) {}
    constexpr bool operator==(const PixelRect&) const = default;
    constexpr float Right() const { return X + W; }
    constexpr float Bottom() const { return Y + H; }
    constexpr Vec2 Center() const { return {X + W * 0.5f, Y + H * 0.5f}; }
    constexpr bool Empty() const { return W <= 0.f || H <= 0.f; }
    constexpr bool Contains(Vec2 p) const { return p.x >= X && p.y >= Y && p.x < X + W && p.y < Y + H; }
    constexpr bool Overlaps(const PixelRect& o) const
    {
        return X < o.X + o.W && o.X < X + W && Y < o.Y + o.H && o.Y < Y + H;
    }
    // The common part; empty (W or H 0) when they do not overlap.
    constexpr PixelRect Intersect(const PixelRect& o) const
    {
        const float x0 = X > o.X ? X : o.X, y0 = Y > o.Y ? Y : o.Y;
        const float x1 = Right() < o.Right() ? Right() : o.Right();
        const float y1 = Bottom() < o.Bottom() ? Bottom() : o.Bottom();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.f, y1 > y0 ? y1 - y0 : 0.f};
    }
};

enum class BlendMode : std::uint8_t { Alpha, Additive, None };

// One textured rectangle on screen.
struct DrawQuad {
    PixelRect Dest;                 // where the unrotated picture goes
    float RotationDeg = 0.f;        // clockwise, about Pivot
    Vec2 Pivot{0.5f, 0.5f};         // fraction of Dest, from its top-left
    Color Tint = Color::White();    // multiplies the texture's colour and alpha
    bool FlipX = false, FlipY = false;
    bool HasSource = false;         // Source is a sub-rectangle of the texture in 0..1 units
    PixelRect Source{0.f, 0.f, 1.f, 1.f};
    bool HasClip = false;           // only pixels inside Clip (screen pixels) are touched
    PixelRect Clip;
    BlendMode Blend = BlendMode::Alpha;
};

// A vertex for DrawGeometry. UV is in 0..1 of the texture (ignored without one).
struct Vertex {
    Vec2 Position;
    Color Col = Color::White();
    Vec2 UV;
};

} // namespace engine
