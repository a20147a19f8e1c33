// A picture turned straight into the screen's pixels must look like SDL's own turn, and must give
// the very same pixels drawn whole, cut to pieces, or into a piece kept apart and copied later.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/TurnedCopy.h"

using engine::PixelBuffer;
using engine::TurnedCopy;
using engine::TurnedCopyParams;

namespace {
constexpr int W = 200, H = 160;     // the target
constexpr int PW = 64, PH = 48;     // the picture
constexpr std::uint32_t Ground = 0xFF204060u;

// Smooth colours with a soft see-through rim, so that filtering differences stay small and a
// wrong turn, place or mirror shows as a large one.
std::vector<std::uint32_t> Picture()
{
    std::vector<std::uint32_t> p(PW * PH);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x) {
            const std::uint32_t r = 40 + x * 3, g = 30 + y * 4, b = 200 - x - y;
            const std::uint32_t a = (x == 0 || y == 0 || x == PW - 1 || y == PH - 1) ? 128 : 255;
            p[y * PW + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return p;
}

struct Case {
    const char* name;
    float destW, destH, angle;
    bool flipX, flipY;
};

TurnedCopyParams ParamsOf(const Case& c)
{
    TurnedCopyParams t;
    t.destX = 70.3f, t.destY = 50.6f, t.destW = c.destW, t.destH = c.destH;
    t.centreX = c.destW * 0.5f, t.centreY = c.destH * 0.5f;
    t.angleDeg = c.angle;
    t.flipX = c.flipX, t.flipY = c.flipY;
    t.srcW = PW, t.srcH = PH;
    t.clipX0 = 0, t.clipY0 = 0, t.clipX1 = W, t.clipY1 = H;
    return t;
}

// SDL's software renderer turning the same picture onto the same ground.
std::vector<std::uint32_t> SdlTurn(std::vector<std::uint32_t> picture, const Case& c)
{
    std::vector<std::uint32_t> out(W * H, Ground);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), W, H, 32, W * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), PW, PH, 32, PW * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const TurnedCopyParams p = ParamsOf(c);
    const SDL_FRect dst{p.destX, p.destY, p.destW, p.destH};
    const SDL_FPoint centre{p.centreX, p.centreY};
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r, t, nullptr, &dst, c.angle, &centre, static_cast<SDL_RendererFlip>(flip));
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(pic);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return out;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }
} // namespace

TEST(TurnedCopy, LooksLikeSdlsTurnPlacedMirroredAndScaledAlike)
{
    const Case cases[] = {
        {"a shake's small turn", PW, PH, 0.4f, false, false},
        {"a fanned card", PW, PH, -12.f, false, false},
        {"a quarter turn", PW, PH, 90.f, false, false},
        {"mirrored across", PW, PH, 20.f, true, false},
        {"mirrored up and down", PW, PH, -30.f, false, true},
        {"shrunk", PW * 0.7f, PH * 0.7f, 8.f, false, false},
        {"grown", PW * 1.6f, PH * 1.6f, -5.f, false, false},
    };
    const std::vector<std::uint32_t> picture = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> sdl = SdlTurn(picture, c);
        std::vector<std::uint32_t> mine(W * H, Ground);
        TurnedCopy({const_cast<std::uint32_t*>(picture.data()), PW, PH, PW, true}, {mine.data(), W, H, W, true},
                   ParamsOf(c));
        // Where either covers the ground fully (away from the rim), the colours agree closely;
        // a turn the wrong way, a wrong centre or a missing mirror differs by far more.
        long total = 0;
        int compared = 0, worst = 0, coveredOnlyOnce = 0;
        for (int i = 0; i < W * H; ++i) {
            const bool a = sdl[i] != Ground, b = mine[i] != Ground;
            if (a != b) ++coveredOnlyOnce;
            if (!a || !b) continue;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(Channel(sdl[i], shift) - Channel(mine[i], shift));
                total += d;
                worst = std::max(worst, d);
            }
            ++compared;
        }
        ASSERT_GT(compared, 1000);
        // Within a few levels on average (the filters' half-pixel conventions differ); turned the
        // other way, mirrored wrongly or scaled about the wrong point it is 9 to 70.
        EXPECT_LT(static_cast<double>(total) / (3.0 * compared), 5.0);
        // Only the rim may differ in what it covers: about a picture pixel around the edge.
        EXPECT_LT(coveredOnlyOnce, 2.0 * (c.destW + c.destH) * 1.7);
    }
}

// On whole pixels a quarter turn and a mirror only move pixels: each lands exactly where it must.
TEST(TurnedCopy, AQuarterTurnAndAMirrorOnWholePixelsMovePixelsExactly)
{
    const std::vector<std::uint32_t> picture = Picture();
    const PixelBuffer src{const_cast<std::uint32_t*>(picture.data()), PW, PH, PW, true};
    TurnedCopyParams p = ParamsOf({"quarter", PW, PH, 90.f, false, false});
    p.destX = 60, p.destY = 50; // the centre (92, 74) on a pixel corner
    std::vector<std::uint32_t> turned(W * H, Ground), mirrored(W * H, Ground);
    TurnedCopy(src, {turned.data(), W, H, W, true}, p);
    TurnedCopyParams m = p;
    m.angleDeg = 0, m.flipX = true;
    TurnedCopy(src, {mirrored.data(), W, H, W, true}, m);
    const int cx = 92, cy = 74;
    int checked = 0;
    for (int v = 1; v < PH - 1; ++v)
        for (int u = 1; u < PW - 1; ++u) {
            // Clockwise on the screen: the picture's top edge becomes its right edge.
            const int x = cx + (PH / 2 - 1 - v), y = cy - PW / 2 + u;
            ASSERT_EQ(turned[y * W + x], picture[v * PW + u]) << u << "," << v;
            ASSERT_EQ(mirrored[(50 + v) * W + 60 + (PW - 1 - u)], picture[v * PW + u]) << u << "," << v;
            ++checked;
        }
    EXPECT_EQ(checked, (PW - 2) * (PH - 2));
}

TEST(TurnedCopy, DrawnWholeCutToPiecesOrKeptApartGivesTheSamePixels)
{
    const std::vector<std::uint32_t> picture = Picture();
    const PixelBuffer src{const_cast<std::uint32_t*>(picture.data()), PW, PH, PW, true};
    for (const Case& c : {Case{"turned", PW, PH, -12.f, false, false}, Case{"scaled", PW * 1.3f, PH * 0.8f, 3.f, true, false}}) {
        SCOPED_TRACE(c.name);
        const TurnedCopyParams whole = ParamsOf(c);
        std::vector<std::uint32_t> once(W * H, Ground), cut(W * H, Ground), kept(W * H, Ground);
        TurnedCopy(src, {once.data(), W, H, W, true}, whole);
        // In uneven pieces, as regions of a frame drawn again only where it changed.
        for (int y0 : {0, 57, 101})
            for (int x0 : {0, 83, 131}) {
                TurnedCopyParams piece = whole;
                piece.clipX0 = x0, piece.clipY0 = y0;
                piece.clipX1 = x0 == 131 ? W : (x0 == 83 ? 131 : 83);
                piece.clipY1 = y0 == 101 ? H : (y0 == 57 ? 101 : 57);
                TurnedCopy(src, {cut.data(), W, H, W, true}, piece);
            }
        EXPECT_EQ(cut, once);
        // Turned once into a piece of its own at the screen's positions, replacing its pixels, then
        // copied onto the ground: the same pixels as the turn drawn straight there.
        constexpr int BX = 40, BY = 20, BW = 150, BH = 130;
        std::vector<std::uint32_t> apart(BW * BH, 0u);
        TurnedCopyParams into = whole;
        into.blend = false;
        into.clipX0 = BX, into.clipY0 = BY, into.clipX1 = BX + BW, into.clipY1 = BY + BH;
        TurnedCopy(src, {apart.data(), BW, BH, BW, true, BX, BY}, into);
        TurnedCopyParams copy;
        copy.destX = BX, copy.destY = BY, copy.destW = BW, copy.destH = BH;
        copy.centreX = BW * 0.5f, copy.centreY = BH * 0.5f;
        copy.srcW = BW, copy.srcH = BH;
        copy.clipX1 = W, copy.clipY1 = H;
        TurnedCopy({apart.data(), BW, BH, BW, true}, {kept.data(), W, H, W, true}, copy);
        EXPECT_EQ(kept, once);
    }
}

TEST(TurnedCopy, KeepsToItsClipAndATargetsMissingAlpha)
{
    const std::vector<std::uint32_t> picture = Picture();
    const Case c{"turned", PW, PH, 30.f, false, false};
    TurnedCopyParams p = ParamsOf(c);
    p.clipX0 = 90, p.clipY0 = 60, p.clipX1 = 120, p.clipY1 = 90;
    p.tintA = 128;
    std::vector<std::uint32_t> out(W * H, 0x11204060u); // a window's surface: its top byte is not alpha
    TurnedCopy({const_cast<std::uint32_t*>(picture.data()), PW, PH, PW, true}, {out.data(), W, H, W, false}, p);
    int inside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const std::uint32_t v = out[y * W + x];
            EXPECT_EQ(v >> 24, 0x11u) << x << "," << y;
            const bool in = x >= 90 && x < 120 && y >= 60 && y < 90;
            if (!in) EXPECT_EQ(v, 0x11204060u) << x << "," << y;
            if (in && v != 0x11204060u) ++inside;
        }
    EXPECT_EQ(inside, 30 * 30) << "the picture covers the whole clip, half see-through";
}
