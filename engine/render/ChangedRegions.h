// Where a frame differs from the one before it. A target that keeps its pixels (a software
// window's surface) needs to be drawn again only there: a fight that breathes, sways and drips
// changes a fifth of its screen in a frame, and redrawing the rest cost most of the frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace engine {

// One thing a frame draws, as the comparison sees it.
struct ShownPiece {
    std::uint64_t key = 0; // what it looks like and where: equal keys, equal pixels
    PixelRect box;         // whole screen pixels it may touch
    // Drawn cut to a rectangle, its pixels there are the ones it has drawn whole. A scaled copy
    // in the software renderer is not: cut, it samples its picture from other places.
    bool cutExactly = true;
};

// The rectangles (whole pixels, within `screen`) to draw again when the pieces `now` (back to
// front) replace `before`. Empty: the frame looks as the last one. A piece that kept its key and
// its order among the other kept pieces leaves its pixels as they were; every other piece, gone,
// new, changed or moved in front of or behind another, marks where it was and where it is. Each
// rectangle takes in whole every piece of `now` that is not cut exactly and that it touches.
// Rectangles that overlap or nearly touch are joined; where they would cover most of the screen,
// the screen is the one rectangle.
std::vector<PixelRect> ChangedRegions(const std::vector<ShownPiece>& before, const std::vector<ShownPiece>& now,
                                      const PixelRect& screen);

} // namespace engine
