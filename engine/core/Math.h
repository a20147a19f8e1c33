// Small value types shared by the whole engine: 2D/3D vectors and colours.
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.f, y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no zero check, so s must not be 0 if the result is to be finite.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares the fields exactly, without a tolerance, so sums that should agree can differ in
    // the last bits.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected; it lands at z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.f) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 One() { return {1.f, 1.f, 1.f}; }
};

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBBAA
    static constexpr Color Hex(unsigned rgba)
    {
        // Each byte is shifted down, masked and divided by 255, so 0xFF800040 gives r = 1, g =
        // 128/255 ≈ 0.50, b = 0 and a = 64/255 ≈ 0.25.
        return {((rgba >> 24) & 0xFF) / 255.f, ((rgba >> 16) & 0xFF) / 255.f, ((rgba >> 8) & 0xFF) / 255.f,
                (rgba & 0xFF) / 255.f};
    }
};

// An axis-aligned box in the world: a centre and half its size on each axis.
struct Bounds {
    Vec2 center{0, 0};
    Vec2 extents{0, 0};
    constexpr Vec2 min() const { return center - extents; }
    constexpr Vec2 max() const { return center + extents; }
    constexpr Vec2 size() const { return extents * 2.f; }
    // Grows the box just enough to hold `p`.
    constexpr void Encapsulate(Vec2 p)
    {
        // Works on the corners, then turns them back into centre and half size. On x, a box from 0
        // to 2 that takes in 5 gets lo 0 and hi 5, so centre 2.5 and extent 2.5.
        Vec2 lo = min(), hi = max();
        lo = {p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y};
        hi = {p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y};
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // The smallest box around `count` points (an empty box at the origin for none).
    static constexpr Bounds Around(const Vec2* points, int count)
    {
        // Starts from the first point, not from an empty box at the origin, which would pull (0,
        // 0) into the result.
        Bounds b{count > 0 ? points[0] : Vec2{0, 0}, {0, 0}};
        for (int i = 1; i < count; ++i) b.Encapsulate(points[i]);
        return b;
    }
};

// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: first o, then this.
    constexpr Affine2D operator*(const Affine2D& o) const
    {
        // The offset of o passes through this map's linear part before this map's own offset is
        // added. Doubling after a shift of 3 on x gives tx = 2·3 + 0 = 6, so x = 1 goes to 2 + 6 =
        // 8, the same as (1 + 3)·2.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
};

// t is not clamped: Lerp(10, 20, 1.5) is 25. Pass t through Clamp01 where overshoot is unwanted.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
inline constexpr Color Lerp(Color a, Color b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Expects lo <= hi. A NaN fails both tests and comes back unchanged.
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
constexpr float PI = 3.14159265358979323846f;

} // namespace engine
