// Small pictures of a screen (icons, gems, badges, texts) share a few big textures, pages: drawn one
// after another from the same page, a GPU renderer sends them as one batch (RenderDevice groups them
// into one SDL_RenderGeometry), where each picture of its own texture costs a draw call.
//
// A picture on a page is a Texture like any other (RenderDevice::CreatePicture hands it out) whose
// handle is its page's; it keeps one pixel of its own edge around it, so a filtered draw reads at its
// border what a texture of its own would (edge clamped), never a neighbour. Freeing it frees its
// place; a page nothing is left on goes when the screen changes (ReleaseEmptyPages).
#pragma once
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// Places rectangles on one square page, in shelves (rows as tall as their first picture, or a little
// taller). Pure bookkeeping, no pixels.
class AtlasPacker {
public:
    explicit AtlasPacker(int side) : _side(side) {}
    int Side() const { return _side; }
    // Where a w × h rectangle goes; false when the page has no room for it.
    bool Place(int w, int h, int& x, int& y);
    // Gives back a rectangle Place handed out.
    void Free(int x, int y, int w, int h);
    bool Empty() const { return _live == 0; }
    int Live() const { return _live; }

private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y, h;
        std::vector<Span> free; // by x, never touching one another
        int live = 0;
    };
    int _side;
    int _live = 0;
    int _bottom = 0; // below the last shelf the page is unused
    std::vector<Shelf> _shelves;
};

class Atlas {
public:
    // Pages are PageSide × PageSide (a power of two, so that a place on it is exact in texture
    // coordinates); a picture goes on one when, with its edge, it is at most MaxW × MaxH.
    static constexpr int PageSide = 1024;
    static constexpr int MaxW = 512, MaxH = 256;

    Atlas() = default;
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Whether a picture of w × h pixels goes on a page.
    static bool Fits(int w, int h) { return w > 0 && h > 0 && w + 2 <= MaxW && h + 2 <= MaxH; }
    // The picture in `surface` (any format) put on a page, opening one when none has room; nullptr
    // when it does not fit or the renderer cannot make or fill a page. `owner` is the renderer's
    // life (see Texture).
    TexturePtr Add(SDL_Renderer* renderer, SDL_Surface* surface, const std::weak_ptr<void>& owner);
    // Pages nothing is on any more are freed (those still holding a picture stay).
    void ReleaseEmptyPages();
    // Every page goes (the renderer is going); pictures still handed out keep theirs until freed.
    void Clear() { _pages.clear(); }
    int PageCount() const { return static_cast<int>(_pages.size()); }

private:
    struct Page;
    std::vector<std::shared_ptr<Page>> _pages;
};

} // namespace engine
