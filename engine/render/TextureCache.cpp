#include "engine/render/TextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#ifndef __EMSCRIPTEN__
#include <atomic>
#include <thread>
#endif

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// TextureCache

namespace {
bool IsOpaque(SDL_Surface* s)
{
    if (!s || !s->format->Amask) return s != nullptr;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = s->format->BytesPerPixel == 4;
    const Uint32 a = s->format->Amask;
    for (int y = 0; opaque && y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & a) != a) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}
} // namespace

TextureCache::TextureCache(RenderDevice& device) : _device(device) {}
TextureCache::~TextureCache() { Clear(); }

int TextureCache::Bucket(float pixels, int screenSide)
{
    if (!(pixels > 0.f)) return 0;
    const int px = static_cast<int>(std::ceil(pixels - 1e-3f));
    auto roundUp = [](int v, int step) { return (v + step - 1) / step * step; };
    int b;
    if (px <= 64) {
        b = roundUp(px < 1 ? 1 : px, 8);
    } else if (px <= 256) {
        b = roundUp(px, 32);
    } else {
        b = 256;
        while (b < px && b < MaxTextureSide) b = roundUp(static_cast<int>(std::ceil(b * 1.25f)), 32);
        if (screenSide > 0 && px <= screenSide && b > screenSide) b = screenSide;
    }
    return b > MaxTextureSide ? MaxTextureSide : b;
}

int TextureCache::PathId(const std::string& path)
{
    auto it = _pathIds.find(path);
    if (it != _pathIds.end()) return it->second;
    const int id = static_cast<int>(_paths.size());
    _paths.push_back(path);
    _failed.push_back(false);
    _drawn.push_back(-1);
    _pathIds.emplace(path, id);
    return id;
}

const Texture* TextureCache::Get(const Sprite& sprite, float drawW, float drawH, bool upright)
{
    if (!sprite.HasRegion()) return GetPicture(sprite.Path, sprite.SizePixels, drawW, drawH, upright);
    // A sheet frame: the whole sheet is rasterised at the scale the frame is drawn at.
    const float sx = sprite.Region.W > 0.f ? drawW / sprite.Region.W : 0.f;
    const float sy = sprite.Region.H > 0.f ? drawH / sprite.Region.H : 0.f;
    return GetPicture(sprite.Path, sprite.PictureSize, sprite.PictureSize.x * sx, sprite.PictureSize.y * sy);
}

std::uint64_t TextureCache::ExactKey(int id, int w, int h)
{
    return 1ull << 63 | static_cast<std::uint64_t>(id) << 40 | static_cast<std::uint64_t>(w) << 20 |
           static_cast<std::uint64_t>(h);
}

std::uint64_t TextureCache::BucketKey(int id, Vec2 naturalSize, float drawW, float drawH) const
{
    // The screen's side, not the bound target's: a group drawn as one picture (a card) is its own
    // target, and a tween that changes its size every frame would make its parts anew each frame.
    int w, h;
    const int bucket = BucketSize(naturalSize, drawW, drawH, _device.ScreenSide(), w, h);
    return (static_cast<std::uint64_t>(id) << 32) | static_cast<std::uint32_t>(bucket);
}

int TextureCache::BucketSize(Vec2 natural, float drawW, float drawH, int screenSide, int& w, int& h)
{
    const float scale = std::fmax(std::fabs(drawW) / natural.x, std::fabs(drawH) / natural.y);
    const float longest = std::fmax(natural.x, natural.y);
    const int bucket = Bucket(longest * scale, screenSide);
    const float s = static_cast<float>(bucket) / longest;
    w = std::max(1, static_cast<int>(std::lround(natural.x * s)));
    h = std::max(1, static_cast<int>(std::lround(natural.y * s)));
    return bucket;
}

bool TextureCache::KeepsProportions(Vec2 natural, int w, int h)
{
    const float fit = std::fmin(w / natural.x, h / natural.y);
    return std::abs(static_cast<int>(std::ceil(natural.x * fit)) - w) <= 1 &&
           std::abs(static_cast<int>(std::ceil(natural.y * fit)) - h) <= 1;
}

int TextureCache::KeyId(std::uint64_t key)
{
    return key >> 63 ? static_cast<int>((key >> 40) & 0x7fffffu) : static_cast<int>(key >> 32);
}

const Texture* TextureCache::Find(std::uint64_t key, long frame)
{
    auto found = _entries.find(key);
    if (found == _entries.end()) return nullptr;
    auto it = found->second;
    it->LastFrame = frame;
    _drawn[static_cast<size_t>(KeyId(key))] = frame;
    if (it != _lru.begin()) _lru.splice(_lru.begin(), _lru, it);
    return it->Tex.get();
}

const Texture* TextureCache::GetPicture(const std::string& path, Vec2 naturalSize, float drawW, float drawH,
                                        bool upright)
{
    if (!_device.DrawingEnabled() || path.empty()) return nullptr;
    if (!(naturalSize.x > 0.f) || !(naturalSize.y > 0.f)) return nullptr;
    const int id = PathId(path);
    if (_failed[static_cast<size_t>(id)]) return nullptr;
    const long frame = _device.FrameNumber();

    const int ew = static_cast<int>(std::lround(std::fabs(drawW))), eh = static_cast<int>(std::lround(std::fabs(drawH)));
    const bool exactSize = ew > 0 && eh > 0 && ew <= MaxTextureSide && eh <= MaxTextureSide;
    if (upright && exactSize) {
        const std::uint64_t exactKey = ExactKey(id, ew, eh);
        Settling& s = _settling.try_emplace(exactKey, Settling{frame, 0}).first->second;
        if (s.lastFrame != frame) s.frames = s.lastFrame == frame - 1 ? s.frames + 1 : 1;
        s.lastFrame = frame;
        // The rasteriser keeps the picture's proportions: one drawn out of them (a stretched
        // button) cannot be made at its drawn size, and the scaled copy serves.
        if (s.frames >= SettleFrames && !KeepsProportions(naturalSize, ew, eh)) s.frames = -(1 << 30);
        if (s.frames >= SettleFrames) {
            if (const Texture* t = Find(exactKey, frame)) return t;
        }
        // One a frame: a whole screen comes to rest at once, and making all of it again in one
        // frame would be a visible stall (and hold every old and new raster at the same moment).
        if (s.frames >= SettleFrames && _exactFrame == frame) s.frames = SettleFrames - 1;
        if (s.frames >= SettleFrames) {
            _exactFrame = frame;
            // The raster this picture was drawn with until now goes, unless another item drew it in
            // this frame: first, so that a big picture is not held twice while the new one is made.
            const std::uint64_t bucketKey = BucketKey(id, naturalSize, drawW, drawH);
            if (auto found = _entries.find(bucketKey); found != _entries.end()) {
                // Already made within a pixel of this size (a background made at the screen's
                // size): making it again would cost a whole raster and hold it twice for nothing.
                Texture& old = *found->second->Tex;
                if (found->second->LastFrame < frame && std::abs(old.Width() - ew) <= 1 &&
                    std::abs(old.Height() - eh) <= 1) {
                    old.SetPixelExact(true);
                    auto it = found->second;
                    _entries.erase(found);
                    it->Key = exactKey;
                    _entries.emplace(exactKey, it);
                    return Find(exactKey, frame);
                }
                if (found->second->LastFrame < frame) Drop(found);
                else _superseded.push_back(bucketKey);
            }
            if (const Texture* t = Raster(id, exactKey, ew, eh, true, frame)) return t;
            s.frames = -(1 << 30); // it cannot be made at that size: do not try every frame
            if (_failed[static_cast<size_t>(id)]) return nullptr;
        }
    }

    // Made at exactly this size before (it came to rest): it serves however it is drawn now, turned
    // by the screen's shake or while its rest is counted again, rather than a bucketed raster made
    // and held beside it (for the fight's background, twenty megabytes at once).
    if (exactSize)
        if (const Texture* t = Find(ExactKey(id, ew, eh), frame)) return t;

    const std::uint64_t key = BucketKey(id, naturalSize, drawW, drawH);
    const int bucket = static_cast<int>(key & 0xffffffffu);
    if (bucket <= 0) return nullptr;
    if (const Texture* t = Find(key, frame)) return t;
    const float longest = std::fmax(naturalSize.x, naturalSize.y);
    const float rasterScale = static_cast<float>(bucket) / longest;
    const int w = std::max(1, static_cast<int>(std::lround(naturalSize.x * rasterScale)));
    const int h = std::max(1, static_cast<int>(std::lround(naturalSize.y * rasterScale)));
    return Raster(id, key, w, h, false, frame);
}

namespace {
// The SVG text of rows y0 to y1 of the picture made at w × h pixels: the same document, its root
// showing only that band of its user space. False when the root cannot be read.
bool SvgBand(const std::string& svg, int w, int h, int y0, int y1, std::string& band);

// Thread-safe: it touches nothing shared (the first frame of a screen rasterises side by side).
SDL_Surface* RasterSvg(const std::string& data, int w, int h, std::string& error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
#else
    // Older SDL2_image (some browser ports) can only rasterise at the natural size.
    SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 0, "SVG") : nullptr;
    (void)w, (void)h;
#endif
    if (rw) SDL_RWclose(rw);
    if (!surface) error = SDL_GetError();
    return surface;
}

// Rows y0 to y1 of the picture made at w × h pixels, exactly that size; nullptr when they cannot
// be made so (the picture is then made whole). Thread-safe, as RasterSvg.
SDL_Surface* RasterBand(const std::string& svg, int w, int h, int y0, int y1)
{
    std::string band, error;
    SDL_Surface* s = SvgBand(svg, w, h, y0, y1, band) ? RasterSvg(band, w, y1 - y0, error) : nullptr;
    if (s && (s->w != w || s->h != y1 - y0)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return s;
}
} // namespace

namespace {
// Pictures from this many pixels up (four megabytes) are made in bands of a little over a
// megabyte, a few side by side, each going into the texture as soon as it is made: the whole
// raster and its texture are never held at once, and a background is made in a fraction of the
// time. Over a megabyte, because the allocator gives such blocks back to the system when they are
// freed (see main); smaller ones would stay in the heaps of the threads that made them.
constexpr long BandedPixels = 1L << 20;
constexpr int BandBytes = (1 << 20) + (64 << 10);
constexpr int BandsAtOnce = 4;
// Rows a band of a picture w pixels wide holds. A picture made ahead (RasterAhead) is cut the same
// way as one made in its frame, or its pixels would not be the same.
int BandRows(int w) { return std::max(16, (BandBytes + 4 * w - 1) / (4 * w)); }
} // namespace

const Texture* TextureCache::RasterBanded(std::uint64_t key, const std::string& data, int w, int h, bool exact,
                                          long frame)
{
    const int rows = BandRows(w);
    const int bands = (h + rows - 1) / rows;
    TexturePtr tex;
    bool opaque = true;
    for (int first = 0; first < bands; first += BandsAtOnce) {
        const int count = std::min(BandsAtOnce, bands - first);
        SDL_Surface* made[BandsAtOnce] = {};
        auto y0 = [&](int i) { return (first + i) * rows; };
        auto work = [&](int i) { made[i] = RasterBand(data, w, h, y0(i), std::min(h, y0(i) + rows)); };
#ifdef __EMSCRIPTEN__
        for (int i = 0; i < count; ++i) work(i);
#else
        std::vector<std::thread> helpers;
        for (int i = 1; i < count; ++i) helpers.emplace_back(work, i);
        work(0);
        for (std::thread& t : helpers) t.join();
#endif
        bool ok = true;
        for (int i = 0; i < count; ++i) {
            ok = ok && made[i];
            if (ok && !tex) ok = (tex = _device.CreateTexture(w, h)) != nullptr;
            if (ok) ok = _device.UpdateTexture(*tex, y0(i), made[i]);
            if (ok) opaque = opaque && IsOpaque(made[i]);
            if (made[i]) SDL_FreeSurface(made[i]);
        }
        if (!ok) return nullptr; // the caller makes it whole
    }
    if (!tex) return nullptr;
    tex->SetOpaque(opaque);
    ++_banded;
    return Adopt(key, std::move(tex), exact, frame);
}

namespace {
// A raster started before the window opened (RasterAhead), in bands made side by side.
struct Ahead {
    std::string path;
    int w = 0, h = 0, rows = 0;
    bool whole = false; // small enough to be made in one piece
    std::vector<SDL_Surface*> bands;
    bool ok = false;
#ifndef __EMSCRIPTEN__
    std::thread maker;
#endif
    ~Ahead()
    {
#ifndef __EMSCRIPTEN__
        if (maker.joinable()) maker.join();
#endif
        for (SDL_Surface* s : bands)
            if (s) SDL_FreeSurface(s);
    }
};
// Held until taken or dropped; a program that ends first (a window that would not open) waits
// for the threads as it exits.
std::unique_ptr<Ahead> g_ahead;
} // namespace

void TextureCache::RasterAhead(const std::string& path, Vec2 natural, float drawW, float drawH, int screenSide)
{
#ifdef __EMSCRIPTEN__
    (void)path, (void)natural, (void)drawW, (void)drawH, (void)screenSide;
#else
    DropAhead();
    if (!(natural.x > 0.f) || !(natural.y > 0.f)) return;
    std::string data;
    if (!Assets::ReadText(path, data)) return;
    auto a = std::make_unique<Ahead>();
    a->path = path;
    if (BucketSize(natural, drawW, drawH, screenSide, a->w, a->h) <= 0) return;
    // Made as Prepare would make it, in bands or whole, so that it is the very same pixels.
    a->whole = static_cast<long>(a->w) * a->h < BandedPixels;
    a->rows = a->whole ? a->h : BandRows(a->w);
    a->bands.assign(static_cast<size_t>((a->h + a->rows - 1) / a->rows), nullptr);
    a->maker = std::thread([a = a.get(), data = std::move(data)] {
        std::atomic<size_t> next{0};
        std::atomic<bool> ok{true};
        auto worker = [&] {
            for (size_t i; (i = next++) < a->bands.size();) {
                const int y0 = static_cast<int>(i) * a->rows;
                std::string error;
                SDL_Surface* s = a->whole ? RasterSvg(data, a->w, a->h, error)
                                          : RasterBand(data, a->w, a->h, y0, std::min(a->h, y0 + a->rows));
                a->bands[i] = s;
                if (!s || (a->whole && (s->w != a->w || s->h != a->h))) ok = false; // a band is its size
            }
        };
        std::vector<std::thread> helpers;
        const size_t extra = std::min<size_t>(a->bands.size() - 1, BandsAtOnce - 1);
        for (size_t i = 0; i < extra; ++i) helpers.emplace_back(worker);
        worker();
        for (std::thread& t : helpers) t.join();
        a->ok = ok;
    });
    g_ahead = std::move(a);
#endif
}

void TextureCache::DropAhead() { g_ahead.reset(); }

const Texture* TextureCache::TakeAhead(int id, std::uint64_t key, int w, int h, long frame)
{
    if (!g_ahead || g_ahead->path != _paths[static_cast<size_t>(id)] || g_ahead->w != w || g_ahead->h != h) return nullptr;
#ifndef __EMSCRIPTEN__
    if (g_ahead->maker.joinable()) g_ahead->maker.join();
#endif
    if (g_ahead->whole) {
        SDL_Surface* surface = g_ahead->ok ? g_ahead->bands[0] : nullptr;
        if (!surface) {
            DropAhead();
            return nullptr;
        }
        g_ahead->bands[0] = nullptr; // Insert frees it
        DropAhead();
        return Insert(id, key, surface, IsOpaque(surface), false, std::string(), frame);
    }
    TexturePtr tex;
    bool ok = g_ahead->ok && (tex = _device.CreateTexture(w, h)) != nullptr, opaque = true;
    for (size_t i = 0; ok && i < g_ahead->bands.size(); ++i) {
        ok = _device.UpdateTexture(*tex, static_cast<int>(i) * g_ahead->rows, g_ahead->bands[i]);
        opaque = opaque && IsOpaque(g_ahead->bands[i]);
    }
    DropAhead();
    if (!ok) return nullptr; // made the usual way
    tex->SetOpaque(opaque);
    ++_banded;
    return Adopt(key, std::move(tex), false, frame);
}

const Texture* TextureCache::Raster(int id, std::uint64_t key, int w, int h, bool exact, long frame, bool inBands)
{
    std::string data, error;
    if (!Read(id, data)) return nullptr;
    if (inBands && static_cast<long>(w) * h >= BandedPixels)
        if (const Texture* t = RasterBanded(key, data, w, h, exact, frame)) return t;
    SDL_Surface* surface = RasterSvg(data, w, h, error);
    if (exact && surface && (std::abs(surface->w - w) > 1 || std::abs(surface->h - h) > 1)) {
        // The picture is drawn out of its own proportions (the rasteriser keeps them): the scaled
        // copy serves. Within a pixel, the copy pixel for pixel is the better one.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return Insert(id, key, surface, IsOpaque(surface), exact, error, frame);
}

bool TextureCache::Read(int id, std::string& data)
{
    if (Assets::ReadText(_paths[static_cast<size_t>(id)], data)) return true;
    _failed[static_cast<size_t>(id)] = true;
    Log::Error("Cannot read picture " + _paths[static_cast<size_t>(id)]);
    return false;
}

const Texture* TextureCache::Insert(int id, std::uint64_t key, SDL_Surface* surface, bool opaque, bool exact,
                                    const std::string& error, long frame)
{
    TexturePtr tex = surface ? _device.CreatePicture(surface) : nullptr;
    if (tex) tex->SetOpaque(opaque);
    if (surface) SDL_FreeSurface(surface);
    if (!tex) {
        _failed[static_cast<size_t>(id)] = true;
        Log::Error("Cannot rasterise picture " + _paths[static_cast<size_t>(id)] + ": " +
                   (error.empty() ? std::string(SDL_GetError()) : error));
        return nullptr;
    }
    return Adopt(key, std::move(tex), exact, frame);
}

const Texture* TextureCache::Adopt(std::uint64_t key, TexturePtr tex, bool exact, long frame)
{
    if (exact) tex->SetPixelExact(true);
    ++_rasters;
    _drawn[static_cast<size_t>(KeyId(key))] = frame;
    _bytes += tex->Bytes();
    _lru.push_front(Entry{key, std::move(tex), frame});
    _entries.emplace(key, _lru.begin());
    Evict(frame, _budget);
    return _lru.front().Tex.get();
}

void TextureCache::Prepare(const std::vector<Request>& requests, bool dropOthers, bool hiddenMore)
{
    if (!_device.DrawingEnabled()) return;
    const long frame = _device.FrameNumber();
    struct Job {
        int id = -1;
        std::uint64_t key = 0;
        int w = 0, h = 0;
        std::string data, error;
        SDL_Surface* surface = nullptr;
        bool opaque = false, exact = false;
    };
    std::vector<Job> jobs;
    for (const Request& r : requests) {
        if (!r.sprite || r.sprite->Path.empty()) continue;
        const Sprite& sp = *r.sprite;
        Vec2 natural = sp.SizePixels;
        float w = r.w, h = r.h;
        if (sp.HasRegion()) {
            natural = sp.PictureSize;
            w = sp.Region.W > 0.f ? sp.PictureSize.x * r.w / sp.Region.W : 0.f;
            h = sp.Region.H > 0.f ? sp.PictureSize.y * r.h / sp.Region.H : 0.f;
        }
        if (!(natural.x > 0.f) || !(natural.y > 0.f)) continue;
        const int id = PathId(sp.Path);
        if (_failed[static_cast<size_t>(id)]) continue;
        // A picture at rest is (or is about to be) made at its exact size by Get itself.
        const int ew = static_cast<int>(std::lround(std::fabs(w))), eh = static_cast<int>(std::lround(std::fabs(h)));
        if (!sp.HasRegion() && ew <= MaxTextureSide && eh <= MaxTextureSide) {
            const std::uint64_t exactKey = ExactKey(id, ew, eh);
            if (Find(exactKey, frame)) continue;
            if (auto s = _settling.find(exactKey);
                r.upright && s != _settling.end() && s->second.frames >= SettleFrames - 1)
                continue;
        }
        std::uint64_t key = BucketKey(id, natural, w, h);
        const int bucket = static_cast<int>(key & 0xffffffffu);
        if (bucket <= 0 || Find(key, frame)) continue;
        Job job;
        job.id = id;
        BucketSize(natural, w, h, _device.ScreenSide(), job.w, job.h);
        // A big picture drawn whole and upright (a background drawn a little larger than the screen,
        // so the shake never shows its edge) is made at its drawn size at once: its bucketed raster
        // would be up to half as many pixels again, scaled on every frame until the picture has come
        // to rest, and then held beside the exact one while that is made.
        if (r.upright && !sp.HasRegion() && static_cast<long>(ew) * eh >= BandedPixels && ew <= MaxTextureSide &&
            eh <= MaxTextureSide && (std::abs(job.w - ew) > 1 || std::abs(job.h - eh) > 1) &&
            KeepsProportions(natural, ew, eh)) {
            key = ExactKey(id, ew, eh);
            job.w = ew, job.h = eh, job.exact = true;
        }
        bool queued = false;
        for (const Job& j : jobs) queued = queued || j.key == key;
        if (queued) continue;
        job.key = key;
        jobs.push_back(std::move(job));
    }
    // A scene came or went: what this frame does not draw goes before its new pictures are made.
    if (dropOthers) DropUnusedSince(frame);
    for (Job& j : jobs)
        if (TakeAhead(j.id, j.key, j.w, j.h, frame)) j.id = -1;
    if (!hiddenMore) DropAhead();
    if (jobs.empty()) return;
    // The big ones (a background) are made in bands of their own (Raster), before the rest; one made
    // at its drawn size is made whole, the very raster it would come to rest with (bands round the
    // smoothing of slanted edges a little differently).
    for (Job& j : jobs)
        if (j.id >= 0 && static_cast<long>(j.w) * j.h >= BandedPixels) {
            Raster(j.id, j.key, j.w, j.h, j.exact, frame, !j.exact);
            j.id = -1;
        }
    for (Job& j : jobs)
        if (j.id >= 0 && !Read(j.id, j.data)) j.id = -1;
    auto work = [](Job& j) {
        if (j.id < 0) return;
        j.surface = RasterSvg(j.data, j.w, j.h, j.error);
        j.opaque = IsOpaque(j.surface);
    };
    // Side by side in batches of a few megabytes: every raster of a batch is held until its
    // texture is made, and a whole screen's at once would raise the game's peak memory.
    constexpr size_t BatchBytes = size_t{8} << 20;
    for (size_t first = 0; first < jobs.size();) {
        size_t last = first, bytes = 0;
        while (last < jobs.size() && (last == first || bytes + size_t(jobs[last].w) * size_t(jobs[last].h) * 4u <= BatchBytes))
            bytes += size_t(jobs[last].w) * size_t(jobs[last].h) * 4u, ++last;
#ifdef __EMSCRIPTEN__
        for (size_t i = first; i < last; ++i) work(jobs[i]);
#else
        std::atomic<size_t> next{first};
        auto worker = [&] {
            for (size_t i; (i = next++) < last;) work(jobs[i]);
        };
        std::vector<std::thread> helpers;
        const size_t extra = std::min<size_t>(last - first - 1, 3);
        for (size_t i = 0; i < extra; ++i) helpers.emplace_back(worker);
        worker();
        for (std::thread& t : helpers) t.join();
#endif
        for (size_t i = first; i < last; ++i)
            if (jobs[i].id >= 0) Insert(jobs[i].id, jobs[i].key, jobs[i].surface, jobs[i].opaque, false, jobs[i].error, frame);
        first = last;
    }
}

void TextureCache::Drop(std::unordered_map<std::uint64_t, std::list<Entry>::iterator>::iterator found)
{
    Erase(found->second);
}

std::list<TextureCache::Entry>::iterator TextureCache::Erase(std::list<Entry>::iterator it)
{
    _bytes -= it->Tex->Bytes();
    _entries.erase(it->Key);
    return _lru.erase(it);
}

void TextureCache::Evict(long keepFrame, size_t limit)
{
    while (_bytes > limit && !_lru.empty() && _lru.back().LastFrame < keepFrame) Erase(std::prev(_lru.end()));
}

void TextureCache::EndFrame(long frame)
{
    for (std::uint64_t key : _superseded) {
        auto found = _entries.find(key);
        if (found != _entries.end() && found->second->LastFrame < frame) Drop(found);
    }
    _superseded.clear();
    Evict(frame, _budget);
    Evict(frame - IdleFrames, _idleFloor);
    for (auto it = _lru.begin(); _bytes > _idleFloor && it != _lru.end();)
        it = it->LastFrame >= frame - PassedFrames || it->Key >> 63 ||
                     _drawn[static_cast<size_t>(KeyId(it->Key))] <= it->LastFrame
                 ? std::next(it)
                 : Erase(it);
    for (auto it = _settling.begin(); it != _settling.end();)
        it = it->second.lastFrame < frame ? _settling.erase(it) : std::next(it);
}

void TextureCache::DropUnusedSince(long frame)
{
    for (auto it = _lru.begin(); it != _lru.end();) it = it->LastFrame >= frame ? std::next(it) : Erase(it);
}

void TextureCache::Clear()
{
    _settling.clear();
    _superseded.clear();
    _entries.clear();
    _lru.clear();
    _bytes = 0;
    // A picture that failed may have been fixed (or the device was reopened): try again.
    for (size_t i = 0; i < _failed.size(); ++i) _failed[i] = false;
    std::fill(_drawn.begin(), _drawn.end(), -1L);
}

// ---------------------------------------------------------------------------------------------
// Sprites

namespace {

std::unordered_map<std::string, SpritePtr>& SpriteTable()
{
    static std::unordered_map<std::string, SpritePtr> table;
    return table;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A length such as "120", "120px", "90pt", "3cm"; false for percentages and unknown units.
bool ParseLength(const std::string& text, float& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin) return false;
    std::string unit(end);
    while (!unit.empty() && IsSpace(unit.back())) unit.pop_back();
    size_t lead = 0;
    while (lead < unit.size() && IsSpace(unit[lead])) ++lead;
    unit.erase(0, lead);
    double k;
    if (unit.empty() || unit == "px") k = 1.0;
    else if (unit == "pt") k = 96.0 / 72.0;
    else if (unit == "pc") k = 16.0;
    else if (unit == "mm") k = 96.0 / 25.4;
    else if (unit == "cm") k = 96.0 / 2.54;
    else if (unit == "in") k = 96.0;
    else return false;
    out = static_cast<float>(v * k);
    return std::isfinite(out) && out > 0.f;
}

bool ParseViewBox(const std::string& text, float (&v)[4])
{
    const char* p = text.c_str();
    for (float& x : v) {
        while (*p && (IsSpace(*p) || *p == ',')) ++p;
        char* end = nullptr;
        x = std::strtof(p, &end);
        if (end == p) return false;
        p = end;
    }
    return v[2] > 0.f && v[3] > 0.f && std::isfinite(v[2]) && std::isfinite(v[3]);
}

// The root element of an SVG document: its tag's name and attributes, and where the tag stands.
struct SvgRoot {
    size_t begin = 0, attributesEnd = 0; // the tag's '<'; just past its last attribute
    std::string name;
    struct Attribute {
        std::string name, value;
        char quote;
    };
    std::vector<Attribute> attributes;
};

bool ParseSvgRoot(const std::string& svg, SvgRoot& root)
{
    const size_t n = svg.size();
    size_t i = 0;
    // Skip the prolog (declaration, comments, doctype) up to the first element.
    while (i < n) {
        i = svg.find('<', i);
        if (i == std::string::npos) return false;
        if (svg.compare(i, 4, "<!--") == 0) {
            const size_t e = svg.find("-->", i + 4);
            if (e == std::string::npos) return false;
            i = e + 3;
        } else if (svg.compare(i, 2, "<?") == 0) {
            const size_t e = svg.find("?>", i + 2);
            if (e == std::string::npos) return false;
            i = e + 2;
        } else if (svg.compare(i, 2, "<!") == 0) {
            int depth = 0;
            size_t j = i + 2;
            for (; j < n; ++j) {
                if (svg[j] == '[') ++depth;
                else if (svg[j] == ']') --depth;
                else if (svg[j] == '>' && depth <= 0) break;
            }
            if (j >= n) return false;
            i = j + 1;
        } else {
            break;
        }
    }
    if (i >= n) return false;
    root.begin = i;
    size_t j = i + 1;
    while (j < n && !IsSpace(svg[j]) && svg[j] != '>' && svg[j] != '/') ++j;
    root.name = svg.substr(i + 1, j - i - 1);
    std::string local = root.name;
    const size_t colon = local.find(':');
    if (colon != std::string::npos) local.erase(0, colon + 1);
    if (local != "svg") return false;

    root.attributes.clear();
    root.attributesEnd = j;
    while (j < n) {
        while (j < n && IsSpace(svg[j])) ++j;
        if (j >= n || svg[j] == '>' || svg[j] == '/') break;
        const size_t a = j;
        while (j < n && !IsSpace(svg[j]) && svg[j] != '=' && svg[j] != '>') ++j;
        const std::string attr = svg.substr(a, j - a);
        while (j < n && IsSpace(svg[j])) ++j;
        if (j >= n || svg[j] != '=') continue; // an attribute without a value
        ++j;
        while (j < n && IsSpace(svg[j])) ++j;
        if (j >= n || (svg[j] != '"' && svg[j] != '\'')) return false;
        const char quote = svg[j++];
        const size_t e = svg.find(quote, j);
        if (e == std::string::npos) return false;
        root.attributes.push_back({attr, svg.substr(j, e - j), quote});
        j = e + 1;
        root.attributesEnd = j;
    }
    return true;
}

bool SvgBand(const std::string& svg, int w, int h, int y0, int y1, std::string& band)
{
    SvgRoot root;
    Vec2 natural;
    if (!Sprites::ReadSvgSize(svg, natural) || !ParseSvgRoot(svg, root) || w <= 0 || h <= 0 || y0 < 0 || y1 <= y0 ||
        y1 > h)
        return false;
    // The user space the picture is drawn in: its view box, else its own size in pixels.
    double vx = 0.0, vy = 0.0, vw = natural.x, vh = natural.y;
    std::string tag = "<" + root.name;
    for (const SvgRoot::Attribute& a : root.attributes) {
        if (a.name == "viewBox") {
            float v[4];
            if (ParseViewBox(a.value, v) && std::isfinite(v[0]) && std::isfinite(v[1]))
                vx = v[0], vy = v[1], vw = v[2], vh = v[3];
        } else if (a.name != "width" && a.name != "height" && a.name != "preserveAspectRatio") {
            tag += " " + a.name + "=" + a.quote + a.value + a.quote;
        }
    }
    char box[256];
    std::snprintf(box, sizeof box, " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"",
                  w, y1 - y0, vx, vy + y0 * vh / h, vw, (y1 - y0) * vh / h);
    band = svg.substr(0, root.begin) + tag + box + svg.substr(root.attributesEnd);
    return true;
}

} // namespace

bool Sprites::ReadSvgSize(const std::string& svg, Vec2& size)
{
    SvgRoot root;
    if (!ParseSvgRoot(svg, root)) return false;
    std::string width, height, viewBox;
    bool hasW = false, hasH = false, hasVB = false;
    for (const SvgRoot::Attribute& a : root.attributes) {
        if (a.name == "width") width = a.value, hasW = true;
        else if (a.name == "height") height = a.value, hasH = true;
        else if (a.name == "viewBox") viewBox = a.value, hasVB = true;
    }

    float w = 0.f, h = 0.f, vb[4] = {};
    const bool okW = hasW && ParseLength(width, w);
    const bool okH = hasH && ParseLength(height, h);
    const bool okVB = hasVB && ParseViewBox(viewBox, vb);
    const float vw = vb[2], vh = vb[3];
    if (okW && okH) {
        size = {w, h};
    } else if (okVB) {
        // One given side keeps the view box's proportions, as a browser would.
        if (okW) size = {w, w * vh / vw};
        else if (okH) size = {h * vw / vh, h};
        else size = {vw, vh};
    } else {
        return false;
    }
    return true;
}

SpritePtr Sprites::Load(const std::string& path)
{
    auto& table = SpriteTable();
    auto it = table.find(path);
    if (it != table.end()) return it->second;
    std::string text;
    if (!Assets::ReadText(path, text)) {
        Log::Error("Missing picture " + path);
        return nullptr;
    }
    Vec2 size;
    if (!ReadSvgSize(text, size)) {
        Log::Error("Picture " + path + " has no readable size (svg width/height or viewBox)");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->Path = path;
    sprite->SizePixels = size;
    sprite->PictureSize = size;
    SpritePtr result = sprite;
    table.emplace(path, result);
    return result;
}

void Sprites::Clear() { SpriteTable().clear(); }

} // namespace engine
