#include "engine/render/Atlas.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdint>

namespace engine {

// ---------------------------------------------------------------------------------------------
// AtlasPacker

bool AtlasPacker::Place(int w, int h, int& x, int& y)
{
    if (w <= 0 || h <= 0 || w > _side || h > _side) return false;
    // The lowest shelf that takes it without wasting much of its height; then a new shelf; then
    // any shelf tall enough (a full page is better used than left for a new one).
    auto take = [&](Shelf& s) {
        for (size_t i = 0; i < s.free.size(); ++i) {
            Span& span = s.free[i];
            if (span.w < w) continue;
            x = span.x;
            y = s.y;
            span.x += w;
            span.w -= w;
            if (span.w == 0) s.free.erase(s.free.begin() + static_cast<long>(i));
            ++s.live;
            ++_live;
            return true;
        }
        return false;
    };
    Shelf* best = nullptr;
    for (Shelf& s : _shelves) {
        if (s.h < h || s.h > h + h / 4 + 2) continue;
        bool room = false;
        for (const Span& span : s.free) room = room || span.w >= w;
        if (room && (!best || s.h < best->h)) best = &s;
    }
    if (best) return take(*best);
    if (_bottom + h <= _side) {
        _shelves.push_back(Shelf{_bottom, h, {Span{0, _side}}});
        _bottom += h;
        return take(_shelves.back());
    }
    for (Shelf& s : _shelves)
        if (s.h >= h && take(s)) return true;
    return false;
}

void AtlasPacker::Free(int x, int y, int w, int h)
{
    (void)h;
    auto shelf = std::find_if(_shelves.begin(), _shelves.end(), [y](const Shelf& s) { return s.y == y; });
    if (shelf == _shelves.end() || shelf->live <= 0) return;
    std::vector<Span>& spans = shelf->free;
    auto at = std::lower_bound(spans.begin(), spans.end(), x, [](const Span& s, int v) { return s.x < v; });
    at = spans.insert(at, Span{x, w});
    // Joined with the free spans beside it, so that a wide picture fits there again.
    if (at + 1 != spans.end() && at->x + at->w == (at + 1)->x) {
        at->w += (at + 1)->w;
        spans.erase(at + 1);
    }
    if (at != spans.begin() && (at - 1)->x + (at - 1)->w == at->x) {
        (at - 1)->w += at->w;
        spans.erase(at);
    }
    --shelf->live;
    --_live;
    // Empty shelves at the bottom give their height back to the page.
    while (!_shelves.empty() && _shelves.back().live == 0) {
        _bottom = _shelves.back().y;
        _shelves.pop_back();
    }
}

// ---------------------------------------------------------------------------------------------
// Atlas

struct Atlas::Page {
    TexturePtr tex;
    AtlasPacker packer{PageSide};
};

Atlas::~Atlas() = default;

TexturePtr Atlas::Add(SDL_Renderer* renderer, SDL_Surface* surface, const std::weak_ptr<void>& owner)
{
    if (!renderer || !surface || !Fits(surface->w, surface->h)) return nullptr;
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    const int w = argb->w, h = argb->h, pw = w + 2, ph = h + 2;
    // The picture with a copy of its outermost pixels around it.
    std::vector<std::uint32_t> padded(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    const bool locked = !SDL_MUSTLOCK(argb) || SDL_LockSurface(argb) == 0;
    if (locked) {
        for (int py = 0; py < ph; ++py) {
            const int sy = std::clamp(py - 1, 0, h - 1);
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                                     static_cast<long>(sy) * argb->pitch);
            std::uint32_t* out = padded.data() + static_cast<size_t>(py) * static_cast<size_t>(pw);
            out[0] = row[0];
            std::copy(row, row + w, out + 1);
            out[pw - 1] = row[w - 1];
        }
        if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    }
    if (argb != surface) SDL_FreeSurface(argb);
    if (!locked) return nullptr;

    std::shared_ptr<Page> page;
    int x = 0, y = 0;
    for (const std::shared_ptr<Page>& p : _pages)
        if (p->packer.Place(pw, ph, x, y)) {
            page = p;
            break;
        }
    if (!page) {
        // Static: filled place by place; the software renderer keeps it as a surface of the
        // format pictures of their own have, so a copy from it gives the very same pixels.
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, PageSide, PageSide);
        if (!t) return nullptr;
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        page = std::make_shared<Page>();
        page->tex = std::make_unique<Texture>(t, PageSide, PageSide, owner);
        if (!page->packer.Place(pw, ph, x, y)) return nullptr;
        _pages.push_back(page);
    }
    const SDL_Rect place{x, y, pw, ph};
    if (SDL_UpdateTexture(page->tex->Handle(), &place, padded.data(), pw * 4) != 0) {
        page->packer.Free(x, y, pw, ph);
        return nullptr;
    }
    return std::make_unique<Texture>(*page->tex, x + 1, y + 1, w, h,
                                     [page, x, y, pw, ph] { page->packer.Free(x, y, pw, ph); });
}

void Atlas::ReleaseEmptyPages()
{
    _pages.erase(std::remove_if(_pages.begin(), _pages.end(),
                                [](const std::shared_ptr<Page>& p) { return p->packer.Empty(); }),
                 _pages.end());
}

} // namespace engine
