// Where a frame must be drawn again, from what its pieces look like and where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ChangedRegions.h"

using namespace engine;

namespace {

const PixelRect kScreen(0.f, 0.f, 1000.f, 500.f);

// key stands for the look: the same key at the same place counts as unchanged. cutExactly is false
// for a scaled piece, which is redrawn whole once a change touches it.
ShownPiece Piece(std::uint64_t key, float x, float y, float w, float h, bool cutExactly = true)
{
    return ShownPiece{key, PixelRect(x, y, w, h), cutExactly};
}

struct Case {
    std::string what;
    std::vector<ShownPiece> before, now;
    std::vector<PixelRect> want;
};

} // namespace

TEST(ChangedRegions, MarkWhatChangedMovedOrSwappedAndTakeScaledPiecesWhole)
{
    // Covers the screen and stays the same except in the last case, so it adds no region of its
    // own.
    const ShownPiece back = Piece(1, 0, 0, 1000, 500);
    // Edges round outwards: a piece from 10.5 to 30.5 gives 10 to 31, so 21 pixels, and one at
    // 990,-5 of 20x20 is cut to 10x15. The scaled piece spans 300 to 500 and the change 480 to
    // 520, so the region is their union, 220 wide. The 800x400 change is 64 percent of the screen,
    // enough for the whole screen to be taken.
    const std::vector<Case> cases = {
        {"nothing changed", {back, Piece(2, 10, 10, 50, 50)}, {back, Piece(2, 10, 10, 50, 50)}, {}},
        {"a look changed in place", {back, Piece(2, 10, 10, 50, 50)}, {back, Piece(3, 10, 10, 50, 50)},
         {PixelRect(10, 10, 50, 50)}},
        {"moved far: where it was and where it is", {back, Piece(2, 10, 10, 50, 50)}, {back, Piece(4, 800, 400, 50, 50)},
         {PixelRect(10, 10, 50, 50), PixelRect(800, 400, 50, 50)}},
        {"gone, and new, cut to the screen and to whole pixels", {back, Piece(2, 10.5f, 10.5f, 20, 20)},
         {back, Piece(5, 990, -5, 20, 20)}, {PixelRect(10, 10, 21, 21), PixelRect(990, 0, 10, 15)}},
        // One of the two stays in its order; the other, drawn again, covers where they overlap.
        {"two overlapping pieces swap places in the order",
         {back, Piece(2, 100, 100, 50, 50), Piece(3, 120, 100, 50, 50)},
         {back, Piece(3, 120, 100, 50, 50), Piece(2, 100, 100, 50, 50)}, {PixelRect(120, 100, 50, 50)}},
        {"a scaled piece the change touches is taken whole",
         {back, Piece(9, 300, 100, 200, 200, false), Piece(2, 480, 150, 40, 40)},
         {back, Piece(9, 300, 100, 200, 200, false), Piece(3, 480, 150, 40, 40)}, {PixelRect(300, 100, 220, 200)}},
        {"a scaled piece the change misses stays", {back, Piece(9, 300, 100, 100, 100, false), Piece(2, 600, 100, 40, 40)},
         {back, Piece(9, 300, 100, 100, 100, false), Piece(3, 600, 100, 40, 40)}, {PixelRect(600, 100, 40, 40)}},
        {"most of the screen: the screen", {back, Piece(2, 0, 0, 800, 400)}, {back, Piece(3, 0, 0, 800, 400)}, {kScreen}},
        {"the background changed", {back, Piece(2, 10, 10, 50, 50)}, {Piece(7, 0, 0, 1000, 500), Piece(2, 10, 10, 50, 50)},
         {kScreen}},
    };
    for (const Case& c : cases) {
        const std::vector<PixelRect> got = ChangedRegions(c.before, c.now, kScreen);
        // Sizes must match before the loop, which indexes want by got's length; the order of the
        // regions is part of the result.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            const PixelRect& g = got[i];
            EXPECT_EQ(g, c.want[i]) << c.what << ": got " << g.X << "," << g.Y << " " << g.W << "x" << g.H;
        }
    }
}
