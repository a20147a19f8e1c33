#include "engine/render/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

namespace {
constexpr std::uint32_t Lanes = 0x00FF00FFu; // two 8-bit channels a 16-bit lane apart

// The four pixels about a sample weighed by how near it lies to each (fx, fy of 256 towards the
// right and lower ones). The weights sum to 256 exactly, so a covered picture stays covered; two
// 8-bit channels a 16-bit lane apart are weighed at once.
inline std::uint32_t Bilinear(std::uint32_t c00, std::uint32_t c10, std::uint32_t c01, std::uint32_t c11,
                              std::uint32_t fx, std::uint32_t fy)
{
    const std::uint32_t w11 = fx * fy >> 8, w10 = fx - w11, w01 = fy - w11, w00 = 256u - fx - fy + w11;
    const std::uint32_t rb =
        ((c00 & Lanes) * w00 + (c10 & Lanes) * w10 + (c01 & Lanes) * w01 + (c11 & Lanes) * w11) >> 8 & Lanes;
    const std::uint32_t ag = ((c00 >> 8 & Lanes) * w00 + (c10 >> 8 & Lanes) * w10 + (c01 >> 8 & Lanes) * w01 +
                              (c11 >> 8 & Lanes) * w11) & ~Lanes;
    return rb | ag;
}

inline std::uint32_t Tinted(std::uint32_t c, const TurnedCopyParams& p)
{
    const std::uint32_t a = (c >> 24) * p.tintA / 255u, r = (c >> 16 & 0xFFu) * p.tintR / 255u;
    const std::uint32_t g = (c >> 8 & 0xFFu) * p.tintG / 255u, b = (c & 0xFFu) * p.tintB / 255u;
    return a << 24 | r << 16 | g << 8 | b;
}

// Straight alpha over what lies below: colour src·a + dst·(1 − a), alpha a + dst·(1 − a).
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst, bool dstAlpha)
{
    const std::uint32_t a = src >> 24;
    if (a == 255u) return src;
    const std::uint32_t k = a + (a >> 7), rest = 256u - k; // 0..256
    const std::uint32_t rb = ((src & Lanes) * k + (dst & Lanes) * rest) >> 8 & Lanes;
    const std::uint32_t g = ((src & 0xFF00u) * k + (dst & 0xFF00u) * rest) >> 8 & 0xFF00u;
    const std::uint32_t outA = dstAlpha ? a + (((dst >> 24) * rest) >> 8) : dst >> 24;
    return outA << 24 | rb | g;
}
} // namespace

void TurnedCopy(const PixelBuffer& src, const PixelBuffer& dst, const TurnedCopyParams& p)
{
    if (!src.pixels || !dst.pixels || p.destW <= 0.f || p.destH <= 0.f || p.srcW <= 0 || p.srcH <= 0) return;
    if (p.srcX < 0 || p.srcY < 0 || p.srcX + p.srcW > src.w || p.srcY + p.srcH > src.h) return;
    const double rad = p.angleDeg * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double cx = p.destX + p.centreX, cy = p.destY + p.centreY;
    // Screen to picture: turned back about the centre, into the destination's frame, mirrored,
    // then to source pixels (centres at half pixels).
    const double sx = p.srcW / static_cast<double>(p.destW), sy = p.srcH / static_cast<double>(p.destH);
    const double mx = p.flipX ? -1.0 : 1.0, my = p.flipY ? -1.0 : 1.0;
    const double ox = p.flipX ? p.destW - p.centreX : p.centreX, oy = p.flipY ? p.destH - p.centreY : p.centreY;
    // u(x, y) = u0 + x·dux + y·duy, the same for v.
    const double dux = cs * mx * sx, duy = sn * mx * sx, dvx = -sn * my * sy, dvy = cs * my * sy;
    const double u0 = p.srcX + ox * sx - cx * dux - cy * duy - 0.5;
    const double v0 = p.srcY + oy * sy - cx * dvx - cy * dvy - 0.5;

    // Where the turned picture lies on the target, cut to the clip and the target.
    double bx0 = 1e30, by0 = 1e30, bx1 = -1e30, by1 = -1e30;
    for (int i = 0; i < 4; ++i) {
        const double lx = (i & 1 ? p.destW : 0.f) - p.centreX, ly = (i & 2 ? p.destH : 0.f) - p.centreY;
        const double x = cx + cs * lx - sn * ly, y = cy + sn * lx + cs * ly;
        bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
    }
    const int x0 = std::max({p.clipX0, dst.originX, static_cast<int>(std::floor(bx0)) - 1});
    const int x1 = std::min({p.clipX1, dst.originX + dst.w, static_cast<int>(std::ceil(bx1)) + 1});
    const int y0 = std::max({p.clipY0, dst.originY, static_cast<int>(std::floor(by0)) - 1});
    const int y1 = std::min({p.clipY1, dst.originY + dst.h, static_cast<int>(std::ceil(by1)) + 1});
    if (x0 >= x1 || y0 >= y1) return;

    const bool tinted = p.tintR != 255 || p.tintG != 255 || p.tintB != 255 || p.tintA != 255;
    constexpr double One = 65536.0; // 16.16 fixed point along a row
    const int fdux = static_cast<int>(std::lround(dux * One)), fdvx = static_cast<int>(std::lround(dvx * One));
    const int sx0 = p.srcX, sy0 = p.srcY, sx1 = p.srcX + p.srcW, sy1 = p.srcY + p.srcH;
    // Source pixels from -1 to the far edge: a sample there still takes a share of an edge pixel.
    // Kept in locals: the target's pixels could otherwise alias every field read in the loop.
    const std::uint32_t* const spx = src.pixels;
    const long spitch = src.pitch;
    const bool blend = p.blend, dstAlpha = dst.alpha;
    // Made for each way of putting a pixel (tinted, blended, into a target with alpha), so that
    // the loop over a row asks none of it per pixel.
    auto rows = [&](int yFrom, int yTo, auto tintedK, auto blendK, auto dstAlphaK) {
        constexpr bool Tint = decltype(tintedK)::value, Blend = decltype(blendK)::value,
                       DstAlpha = decltype(dstAlphaK)::value;
        auto put = [&](std::uint32_t* px, std::uint32_t c) {
            if constexpr (Tint) c = Tinted(c, p);
            if constexpr (Blend) {
                if ((c >> 24) == 0) return;
                c = Over(c, *px, DstAlpha);
            }
            if constexpr (DstAlpha) *px = c;
            else *px = (*px & 0xFF000000u) | (c & 0xFFFFFFu);
        };
        for (int y = yFrom; y < yTo; ++y) {
            const double ry = y + 0.5;
            const double ur = u0 + (x0 + 0.5) * dux + ry * duy, vr = v0 + (x0 + 0.5) * dvx + ry * dvy;
            // The columns of a row whose samples lie between `from` and `to` in both directions: u
            // and v are straight lines in x.
            auto span = [&](double from0, double to0, double from1, double to1, double& t0, double& t1) {
                t0 = 0.0, t1 = x1 - x0;
                auto narrow = [&](double start, double step, double from, double to) {
                    if (std::fabs(step) < 1e-12) {
                        if (start <= from || start >= to) t1 = -1.0;
                        return;
                    }
                    double a = (from - start) / step, b = (to - start) / step;
                    if (a > b) std::swap(a, b);
                    t0 = std::max(t0, a), t1 = std::min(t1, b);
                };
                narrow(ur, dux, from0, to0);
                narrow(vr, dvx, from1, to1);
            };
            double t0, t1;
            // Source pixels from -1 to the far edge: a sample there still takes a share of an edge pixel.
            span(sx0 - 1.0, sx1, sy0 - 1.0, sy1, t0, t1);
            if (t1 <= t0) continue;
            const int first = x0 + std::max(0, static_cast<int>(std::floor(t0)) - 1);
            const int last = std::min(x1, x0 + static_cast<int>(std::ceil(t1)) + 1);
            // Within, all four pixels of every sample lie on the picture (with room for the fixed
            // point's drift along the row).
            double i0, i1;
            span(sx0 + 0.05, sx1 - 1.05, sy0 + 0.05, sy1 - 1.05, i0, i1);
            int innerFirst = last, innerLast = last;
            if (i1 > i0) {
                innerFirst = std::clamp(x0 + static_cast<int>(std::ceil(i0)), first, last);
                innerLast = std::clamp(x0 + static_cast<int>(std::floor(i1)), innerFirst, last);
            }
            std::uint32_t* row = dst.pixels + static_cast<long>(y - dst.originY) * dst.pitch - dst.originX;
            // Stepped from the row's value at the screen's left edge, whatever part of the row is
            // drawn: a pixel gets the same sample drawn whole, in a region or into a kept piece.
            const double uLeft = u0 + 0.5 * dux + ry * duy, vLeft = v0 + 0.5 * dvx + ry * dvy;
            int fu = static_cast<int>(std::llround(uLeft * One) + static_cast<long long>(first) * fdux);
            int fv = static_cast<int>(std::llround(vLeft * One) + static_cast<long long>(first) * fdvx);
            auto edge = [&](int x) {
                const int ix = fu >> 16, iy = fv >> 16;
                if (ix < sx0 - 1 || iy < sy0 - 1 || ix >= sx1 || iy >= sy1) return;
                // At the picture's edge: what lies outside is transparent black.
                auto at = [&](int px, int py) -> std::uint32_t {
                    return px >= sx0 && py >= sy0 && px < sx1 && py < sy1 ? spx[py * spitch + px] : 0u;
                };
                put(row + x, Bilinear(at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1),
                                      static_cast<std::uint32_t>(fu >> 8 & 0xFF), static_cast<std::uint32_t>(fv >> 8 & 0xFF)));
            };
            int x = first;
            for (; x < innerFirst; ++x, fu += fdux, fv += fdvx) edge(x);
            for (; x < innerLast; ++x, fu += fdux, fv += fdvx) {
                const std::uint32_t* s = spx + (fv >> 16) * spitch + (fu >> 16);
                put(row + x, Bilinear(s[0], s[1], s[spitch], s[spitch + 1], static_cast<std::uint32_t>(fu >> 8 & 0xFF),
                                      static_cast<std::uint32_t>(fv >> 8 & 0xFF)));
            }
            for (; x < last; ++x, fu += fdux, fv += fdvx) edge(x);
        }
    };
    auto all = [&](auto tintedK, auto blendK, auto dstAlphaK) {
        auto band = [&](int yFrom, int yTo) { rows(yFrom, yTo, tintedK, blendK, dstAlphaK); };
#ifdef __EMSCRIPTEN__
        band(y0, y1);
#else
        // A big copy (a turned background) in bands side by side: a frame's time is what the player sees.
        const long area = static_cast<long>(x1 - x0) * (y1 - y0);
        const int bands = area >= 200000 ? 4 : 1;
        if (bands == 1) {
            band(y0, y1);
        } else {
            std::vector<std::thread> helpers;
            auto from = [&](int i) { return y0 + (y1 - y0) * i / bands; };
            for (int i = 1; i < bands; ++i) helpers.emplace_back(band, from(i), from(i + 1));
            band(from(0), from(1));
            for (std::thread& t : helpers) t.join();
        }
#endif
    };
    using Yes = std::true_type;
    using No = std::false_type;
    auto withAlpha = [&](auto tintedK, auto blendK) {
        if (dstAlpha) all(tintedK, blendK, Yes{});
        else all(tintedK, blendK, No{});
    };
    auto withBlend = [&](auto tintedK) {
        if (blend) withAlpha(tintedK, Yes{});
        else withAlpha(tintedK, No{});
    };
    if (tinted) withBlend(Yes{});
    else withBlend(No{});
}

} // namespace engine
