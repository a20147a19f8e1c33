// Small pictures share atlas pages and are drawn from them in batches: the packing, a page's life,
// and that a picture drawn from a page, alone or in a batch, gives the pixels its own texture gives.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/RenderDevice.h"

using namespace engine;

namespace {

TEST(AtlasPacker, PlacesWithoutOverlapUntilFullThenTakesFreedPlacesAgain)
{
    AtlasPacker packer(64);
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    // Mixed heights and widths, until the page has no room.
    const int sizes[][2] = {{20, 10}, {30, 12}, {10, 10}, {64, 8}, {15, 11}, {40, 20}, {9, 9}};
    for (int round = 0; round < 50; ++round) {
        const int w = sizes[round % 7][0], h = sizes[round % 7][1];
        int x = -1, y = -1;
        if (!packer.Place(w, h, x, y)) continue;
        ASSERT_GE(x, 0);
        ASSERT_GE(y, 0);
        ASSERT_LE(x + w, 64);
        ASSERT_LE(y + h, 64);
        for (const Placed& o : placed)
            ASSERT_FALSE(x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h)
                << w << "x" << h << " at " << x << "," << y << " overlaps " << o.w << "x" << o.h << " at " << o.x << ","
                << o.y;
        placed.push_back({x, y, w, h});
    }
    ASSERT_GT(placed.size(), 8u);
    int x = 0, y = 0;
    EXPECT_FALSE(packer.Place(20, 10, x, y)) << "the page is full";
    EXPECT_FALSE(packer.Place(65, 1, x, y)) << "wider than the page";
    EXPECT_EQ(packer.Live(), static_cast<int>(placed.size()));

    // A freed place is taken again by a picture of its size.
    const Placed gone = placed[1];
    packer.Free(gone.x, gone.y, gone.w, gone.h);
    ASSERT_TRUE(packer.Place(gone.w, gone.h, x, y));
    EXPECT_EQ(x, gone.x);
    EXPECT_EQ(y, gone.y);
    packer.Free(x, y, gone.w, gone.h);
    placed.erase(placed.begin() + 1);

    // Everything freed: the page is empty and takes a picture as big as itself.
    for (const Placed& p : placed) packer.Free(p.x, p.y, p.w, p.h);
    EXPECT_TRUE(packer.Empty());
    ASSERT_TRUE(packer.Place(64, 64, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A picture with colour and cover varying in every pixel, so that any pixel read from the wrong
// place, or filtered with a neighbour on the page, shows.
SDL_Surface* Pattern(int w, int h, std::uint32_t seed)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uint32_t v = seed;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            v = v * 1664525u + 1013904223u;
            const std::uint32_t a = (x + y) % 5 == 0 ? 255u : (v >> 24);
            row[x] = a << 24 | (v & 0x00ffffffu);
        }
    }
    return s;
}

std::vector<std::uint32_t> Pixels(RenderDevice& dev)
{
    std::vector<std::uint32_t> p(static_cast<size_t>(dev.Width() * dev.Height()));
    SDL_RenderReadPixels(dev.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, p.data(), dev.Width() * 4);
    return p;
}

class AtlasDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dev.OpenOffscreen(320, 200));
        // Off-screen drawing is the software renderer's, which draws without pages (see SetAtlas);
        // here they are asked for, to be checked.
        EXPECT_FALSE(_dev.AtlasOn());
        _dev.SetAtlas(true);
    }
    RenderDevice _dev;
};

// Upright copies are batched and give the very pixels of a texture of its own. The software
// renderer resamples a scaled or turned part of a bigger picture from other places than the same
// picture alone: those draws are not batched (and the software renderers draw without pages).
TEST_F(AtlasDrawing, APictureOnAPageDrawnUprightIsBatchedAndDrawsAsItsOwnTexture)
{
    SDL_Surface* s = Pattern(57, 43, 7);
    SDL_Surface* other = Pattern(50, 40, 99); // its neighbour on the page
    TexturePtr own = _dev.CreateTexture(s);
    TexturePtr neighbour = _dev.CreatePicture(other);
    TexturePtr onPage = _dev.CreatePicture(s);
    SDL_FreeSurface(s);
    SDL_FreeSurface(other);
    ASSERT_TRUE(own && onPage && neighbour);
    ASSERT_EQ(own->Page(), nullptr);
    ASSERT_NE(onPage->Page(), nullptr);
    ASSERT_EQ(onPage->Page(), neighbour->Page());
    EXPECT_EQ(onPage->Width(), 57);
    EXPECT_EQ(onPage->Height(), 43);

    struct Case {
        const char* name;
        DrawQuad quad;
        bool batched;
        bool opaque = false, exact = false;
    };
    auto quad = [](float x, float y, float w, float h) {
        DrawQuad q;
        q.Dest = PixelRect(x, y, w, h);
        return q;
    };
    std::vector<Case> cases;
    cases.push_back({"copied to whole pixels", quad(30, 20, 57, 43), true});
    cases.push_back({"copied at a fraction of a pixel", quad(30.5f, 20.25f, 57, 43), true});
    cases.push_back({"made for its size, within a pixel", quad(30.4f, 19.6f, 57.6f, 42.5f), true, false, true});
    cases.push_back({"scaled down", quad(10.3f, 12.7f, 31.4f, 22.9f), false});
    cases.push_back({"scaled up", quad(5, 5, 171.2f, 129), false});
    cases.push_back({"stretched one way", quad(40, 30, 57, 120), false});
    {
        DrawQuad q = quad(60, 40, 57, 43);
        q.RotationDeg = 17.f;
        cases.push_back({"turned", q, false});
        q.Dest = PixelRect(60, 40, 90, 70);
        q.RotationDeg = -4.f;
        cases.push_back({"turned and scaled", q, false});
    }
    {
        DrawQuad q = quad(30, 20, 57, 43);
        q.FlipX = true;
        cases.push_back({"mirrored", q, false});
        q.FlipX = false;
        q.HasSource = true;
        q.Source = PixelRect(0.25f, 0.1f, 0.5f, 0.6f);
        cases.push_back({"a part of it", q, false});
        q.Dest = PixelRect(30, 20, 90, 40);
        cases.push_back({"a part of it, scaled", q, false});
    }
    {
        DrawQuad q = quad(30, 20, 57, 43);
        q.Tint = Color(0.3f, 0.8f, 0.5f, 0.7f);
        cases.push_back({"tinted", q, true});
        q.Tint = Color::White();
        q.Blend = BlendMode::Additive;
        cases.push_back({"added", q, true});
        q.Blend = BlendMode::Alpha;
        q.HasClip = true;
        q.Clip = PixelRect(40, 25, 20, 30);
        cases.push_back({"clipped", q, true});
    }
    cases.push_back({"opaque, copied", quad(30, 20, 57, 43), true, true});

    for (const Case& c : cases) {
        for (Texture* t : {own.get(), onPage.get()}) {
            t->SetOpaque(c.opaque);
            t->SetPixelExact(c.exact);
        }
        std::vector<std::uint32_t> shots[2];
        int calls[2] = {};
        for (int i = 0; i < 2; ++i) {
            _dev.BeginFrame(Color(0.2f, 0.3f, 0.4f, 1.f));
            // Drawn twice over itself, so that a batch of two is drawn where batching happens.
            _dev.DrawTexture(i == 0 ? *own : *onPage, c.quad);
            _dev.DrawTexture(i == 0 ? *own : *onPage, c.quad);
            calls[i] = _dev.DrawCallCount();
            _dev.EndFrame();
            shots[i] = Pixels(_dev);
        }
        long differing = 0;
        for (size_t p = 0; p < shots[0].size(); ++p) differing += shots[0][p] != shots[1][p];
        if (c.batched) {
            EXPECT_EQ(differing, 0) << c.name;
            EXPECT_EQ(calls[0], 2) << c.name;
            EXPECT_EQ(calls[1], 1) << c.name << ": the two copies go as one batch";
        } else {
            EXPECT_EQ(calls[1], 2) << c.name << ": drawn as a picture of its own is";
        }
    }
}

TEST_F(AtlasDrawing, PicturesOfAPageDrawnOneAfterAnotherGoAsOneBatchInTheirOrder)
{
    // Three pictures of one colour each; each overlaps the one before it, the last half covering.
    auto plain = [](std::uint32_t argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        return s;
    };
    SDL_Surface* surfaces[3] = {plain(0xffff0000u), plain(0xff00ff00u), plain(0x800000ffu)};
    TexturePtr own[3], onPage[3];
    for (int i = 0; i < 3; ++i) {
        own[i] = _dev.CreateTexture(surfaces[i]);
        onPage[i] = _dev.CreatePicture(surfaces[i]);
        SDL_FreeSurface(surfaces[i]);
        ASSERT_TRUE(own[i] && onPage[i] && onPage[i]->Page() == onPage[0]->Page());
    }
    auto at = [](float x, float y, float turn = 0.f) {
        DrawQuad q;
        q.Dest = PixelRect(x, y, 40, 40);
        q.RotationDeg = turn;
        return q;
    };
    auto colourAt = [&](int x, int y) {
        const Color c = _dev.ReadPixel(x, y);
        return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
               std::to_string(std::lround(c.b * 255));
    };
    // Anything else drawn between pictures of a page is drawn between them: the batch goes first.
    struct Frame {
        const char* name;
        std::function<void(TexturePtr*)> draw;
        int callsOnPage;
    };
    const Frame frames[] = {
        {"three in a row",
         [&](TexturePtr* t) {
             _dev.DrawTexture(*t[0], at(10, 10));
             _dev.DrawTexture(*t[1], at(30, 10));
             _dev.DrawTexture(*t[2], at(50, 10));
         },
         1},
        {"a rectangle, a turned one and a clip between them",
         [&](TexturePtr* t) {
             _dev.DrawTexture(*t[0], at(10, 10));
             _dev.DrawTexture(*t[1], at(30, 10));
             _dev.DrawRect(PixelRect(25, 15, 10, 10), true, Color(1, 1, 0, 1));
             _dev.DrawTexture(*t[1], at(30, 10));
             // Turned: drawn on its own, from its own texture in both frames (a software device
             // turns a picture it can read where it lies itself, one on a page through SDL).
             _dev.DrawTexture(*own[2], at(50, 10, 0.5f));
             _dev.DrawTexture(*t[0], at(70, 10));
             _dev.DrawTexture(*t[2], at(90, 10));
             DrawQuad clipped = at(75, 15);
             clipped.HasClip = true;
             clipped.Clip = PixelRect(80, 0, 100, 100);
             _dev.DrawTexture(*t[1], clipped);
             _dev.DrawTexture(*t[2], at(95, 10));
         },
         7},
    };
    for (const Frame& f : frames) {
        std::vector<std::uint32_t> shots[2];
        for (int i = 0; i < 2; ++i) {
            _dev.BeginFrame(Color::Black());
            f.draw(i == 0 ? own : onPage);
            _dev.EndFrame();
            if (i == 1) EXPECT_EQ(_dev.DrawCallCount(), f.callsOnPage) << f.name;
            shots[i] = Pixels(_dev);
        }
        EXPECT_TRUE(shots[0] == shots[1]) << f.name;
        EXPECT_EQ(colourAt(20, 20), "255,0,0") << f.name;
        EXPECT_EQ(colourAt(45, 45), "0,255,0") << f.name << ": green over red";
    }
    // The second frame's layers, as drawn from the pages.
    EXPECT_EQ(colourAt(27, 17), "255,255,0") << "the rectangle over red";
    EXPECT_EQ(colourAt(32, 17), "0,255,0") << "green over the rectangle";
    EXPECT_EQ(colourAt(72, 30), "255,0,0") << "red over blue";
    EXPECT_EQ(colourAt(77, 20), "255,0,0") << "green cut away left of the clip";
    EXPECT_EQ(colourAt(85, 20), "0,255,0") << "green over red inside the clip";
    EXPECT_EQ(_dev.BatchedCount(), 2); // green after red at the start, blue after red
}

TEST_F(AtlasDrawing, APageHoldsWhatFitsAndTheNextOneOpensWhenItIsFull)
{
    EXPECT_TRUE(Atlas::Fits(Atlas::MaxW - 2, Atlas::MaxH - 2));
    EXPECT_FALSE(Atlas::Fits(Atlas::MaxW - 1, 10));
    EXPECT_FALSE(Atlas::Fits(10, Atlas::MaxH - 1));

    // Too big for a page: a texture of its own.
    SDL_Surface* big = Pattern(Atlas::MaxW, 20, 3);
    TexturePtr alone = _dev.CreatePicture(big);
    SDL_FreeSurface(big);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->Page(), nullptr);
    EXPECT_EQ(_dev.AtlasPages(), 0);

    // Pictures of a quarter of a page's height: three shelves of two fill a page, the next opens a
    // second page.
    const int w = Atlas::PageSide / 2 - 2, h = Atlas::MaxH - 2;
    SDL_Surface* s = Pattern(w, h, 5);
    std::vector<TexturePtr> pictures;
    for (int i = 0; i < 2 * (Atlas::PageSide / (h + 2)); ++i) pictures.push_back(_dev.CreatePicture(s));
    EXPECT_EQ(_dev.AtlasPages(), 1);
    for (const TexturePtr& p : pictures) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Page(), pictures[0]->Page());
    }
    pictures.push_back(_dev.CreatePicture(s));
    SDL_FreeSurface(s);
    ASSERT_TRUE(pictures.back());
    EXPECT_EQ(_dev.AtlasPages(), 2);
    EXPECT_NE(pictures.back()->Page(), pictures[0]->Page());

    // A page outlives the renderer only as long as a picture on it is held, without touching it.
    TexturePtr kept = std::move(pictures.back());
    pictures.clear();
    _dev.Close();
    EXPECT_EQ(_dev.AtlasPages(), 0);
    kept.reset();
}

} // namespace
