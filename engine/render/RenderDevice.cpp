#include "engine/render/RenderDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SdlLibraries.h"
#include "engine/render/Atlas.h"
#include "engine/render/TurnedCopy.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

RenderDevice* g_active = nullptr;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

SDL_BlendMode ToSdl(BlendMode b)
{
    switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Whether the renderer draws through a GL whose rasteriser runs on the processor (Mesa's
// llvmpipe and softpipe, and the like), as on a machine without a graphics card or a display
// without GL of its own.
bool RasterisesGlInSoftware(SDL_Renderer* renderer)
{
#ifdef __EMSCRIPTEN__
    (void)renderer;
    return false; // the browser's WebGL: what it rasterises with is the browser's business
#else
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    std::string lower(reinterpret_cast<const char*>(name));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader", "swrast"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
#endif
}

// Where a picture of tw × th pixels goes for a quad, as the renderer is asked for it.
} // namespace

// Where a picture is drawn, as the device works it out (Place).
struct Placed {
    PixelRect dest;
    PixelRect bounds; // what it may touch, turned or not
    Vec2 center;      // of the turn, from dest's top-left
    int flip = SDL_FLIP_NONE;
    bool hasSource = false;
    SDL_Rect source{};
    bool copy = false; // a picture made for this size, copied pixel for pixel (sampled nearest)
};

namespace {

// False when it shows nothing (no size, an empty crop).
bool Place(int textureW, int textureH, bool pixelExact, const DrawQuad& quad, Placed& p)
{
    PixelRect dest = quad.Dest;
    bool flipX = quad.FlipX, flipY = quad.FlipY;
    Vec2 pivot = quad.Pivot;
    if (dest.W < 0.f) {
        dest.X += dest.W;
        dest.W = -dest.W;
        flipX = !flipX;
        pivot.x = 1.f - pivot.x;
    }
    if (dest.H < 0.f) {
        dest.Y += dest.H;
        dest.H = -dest.H;
        flipY = !flipY;
        pivot.y = 1.f - pivot.y;
    }
    if (dest.W <= 0.f || dest.H <= 0.f) return false;

    // A rotated picture stays within the circle about its pivot through its farthest corner.
    p.bounds = dest;
    p.center = Vec2{pivot.x * dest.W, pivot.y * dest.H};
    if (quad.RotationDeg != 0.f) {
        const float fx = std::fmax(pivot.x, 1.f - pivot.x) * dest.W;
        const float fy = std::fmax(pivot.y, 1.f - pivot.y) * dest.H;
        const float r = std::sqrt(fx * fx + fy * fy);
        p.bounds = PixelRect(dest.X + p.center.x - r, dest.Y + p.center.y - r, 2.f * r, 2.f * r);
    }
    const bool upright = quad.RotationDeg == 0.f && !quad.HasSource;
    const float tw = static_cast<float>(textureW), th = static_cast<float>(textureH);
    p.copy = pixelExact && upright && std::fabs(dest.W - tw) <= 1.f && std::fabs(dest.H - th) <= 1.f;
    if (p.copy) {
        // Sampled nearest: on whole pixels (about the same centre) it is the picture itself, where
        // a fraction would shift it by up to half a pixel.
        dest = PixelRect(std::round(dest.X + (dest.W - tw) * 0.5f), std::round(dest.Y + (dest.H - th) * 0.5f), tw, th);
    }
    p.dest = dest;
    p.hasSource = quad.HasSource;
    if (quad.HasSource) {
        const int x0 = static_cast<int>(std::lround(Clamp01(quad.Source.X) * tw));
        const int y0 = static_cast<int>(std::lround(Clamp01(quad.Source.Y) * th));
        const int x1 = static_cast<int>(std::lround(Clamp01(quad.Source.Right()) * tw));
        const int y1 = static_cast<int>(std::lround(Clamp01(quad.Source.Bottom()) * th));
        if (x1 <= x0 || y1 <= y0) return false;
        p.source = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    p.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    return true;
}

void ClipTo(TurnedCopyParams& t, const PixelRect& clip)
{
    t.clipX0 = static_cast<int>(clip.X), t.clipY0 = static_cast<int>(clip.Y);
    t.clipX1 = static_cast<int>(clip.Right()), t.clipY1 = static_cast<int>(clip.Bottom());
}

TurnedCopyParams TurnOf(const Placed& p, const DrawQuad& quad, int srcW, int srcH, const PixelRect& clip)
{
    TurnedCopyParams t;
    t.destX = p.dest.X, t.destY = p.dest.Y, t.destW = p.dest.W, t.destH = p.dest.H;
    t.centreX = p.center.x, t.centreY = p.center.y;
    t.angleDeg = quad.RotationDeg;
    t.flipX = (p.flip & SDL_FLIP_HORIZONTAL) != 0, t.flipY = (p.flip & SDL_FLIP_VERTICAL) != 0;
    t.srcX = p.hasSource ? p.source.x : 0, t.srcY = p.hasSource ? p.source.y : 0, t.srcW = srcW, t.srcH = srcH;
    t.tintR = Byte(quad.Tint.r), t.tintG = Byte(quad.Tint.g), t.tintB = Byte(quad.Tint.b), t.tintA = Byte(quad.Tint.a);
    ClipTo(t, clip);
    return t;
}

// A picture drawn scaled to at least this many pixels (a background) is scaled by TurnedCopy in
// software, in bands side by side; a smaller one SDL scales about as fast on one thread.
constexpr float BigScaledPixels = 400000.f;

// Shrunk to less than half, bilinear filtering would skip pixels that SDL's scaling averages.
bool TurnsWell(const Placed& p, int srcW, int srcH)
{
    return p.dest.W * 2.f >= static_cast<float>(srcW) && p.dest.H * 2.f >= static_cast<float>(srcH);
}
} // namespace

RenderDevice::RenderDevice()
    : _batch(std::make_unique<Batch>()), _atlas(std::make_unique<Atlas>()),
      _textures(std::make_unique<TextureCache>(*this)), _texts(std::make_unique<TextCache>(*this))
{
}

RenderDevice::~RenderDevice() { Close(); }

RenderDevice* RenderDevice::Active() { return g_active; }

bool RenderDevice::OpenWindow(const std::string& title, int width, int height, bool resizable)
{
    Close();
    if (width <= 0 || height <= 0) {
        Log::Error("Window size must be positive");
        return false;
    }
    if (!SdlLibraries::InitVideo()) return false;
    SdlLibraries::InitImage();
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    // Presenting waits for the display where the driver can; the loop's pace covers the rest.
    // Without a graphics device the accelerated renderer could only be a GL rasterising in
    // software (see below); starting one only to learn that took a tenth of a second of the
    // game's start and mapped its compiler. A renderer asked for by name is still tried.
    const bool noDevice = SdlLibraries::NoGraphicsDevice() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (!noDevice) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (noDevice) {
        Log::Info("No graphics device; drawing with the software renderer");
    } else if (!_renderer) {
        Log::Warning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
    } else if (RasterisesGlInSoftware(_renderer)) {
        // A GL that is itself a software rasteriser filters and blends every pixel of every
        // picture on the processor, on all its cores: a fight frame cost it about 50 ms of CPU.
        // SDL's own software renderer copies pictures at rest pixel for pixel into the window's
        // surface, which keeps its pixels from one frame to the next.
        Log::Info("The graphics driver rasterises in software; drawing with the software renderer");
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (!_renderer) {
        // The window's surface straight onto the display (shared memory where the display has
        // it), not through a texture of an accelerated renderer: that is the cost left behind.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        _softwareWindow = _renderer != nullptr;
    }
    SDL_RendererInfo info{};
    // The software renderer says it waits for the display, but a window surface never does.
    _vsync = _renderer && !_softwareWindow && SDL_GetRendererInfo(_renderer, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    _headless = false;
    _atlasOn = !_softwareWindow;
#ifndef __EMSCRIPTEN__
    if (SDL_Surface* surface = _softwareWindow ? SDL_GetWindowSurface(_window) : nullptr)
        _surfaceToucher = std::thread([pixels = surface->pixels, bytes = static_cast<size_t>(surface->pitch) * surface->h] {
            std::memset(pixels, 0, bytes); // shows nowhere: the first frame fills it before it is presented
        });
#endif
    _rendererLife = std::make_shared<int>(0);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _drawBlend = BlendMode::Alpha;
    _clipOn = false;
    UpdateSize();
    g_active = this;
    return true;
}

bool RenderDevice::OpenOffscreen(int width, int height)
{
    Close();
    if (width <= 0 || height <= 0) {
        Log::Error("Off-screen size must be positive");
        return false;
    }
    SdlLibraries::InitImage();
    if (!CreateOffscreenTarget(width, height)) return false;
    _headless = true;
    _atlasOn = false;
    g_active = this;
    return true;
}

bool RenderDevice::CreateOffscreenTarget(int width, int height)
{
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Log::Error(std::string("Cannot create the off-screen target: ") + SDL_GetError());
        if (_surface) SDL_FreeSurface(_surface);
        _surface = nullptr;
        return false;
    }
    _rendererLife = std::make_shared<int>(0);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _drawBlend = BlendMode::Alpha;
    _clipOn = false;
    UpdateSize();
    return true;
}

void RenderDevice::DestroyTarget()
{
    SurfaceTouched();
    // Textures first: they belong to the renderer.
    _groups.clear();
    ShowAgain();
    _keeping = false;
    _batch->vertices.clear();
    _batch->indices.clear();
    _textures->Clear();
    _texts->Clear();
    _atlas->Clear();
    _rendererLife.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_surface) SDL_FreeSurface(_surface);
    _surface = nullptr;
}

void RenderDevice::Close()
{
    DestroyTarget();
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    _width = _height = 0;
    _headless = false;
    _softwareWindow = false;
    _pendingSave.clear();
    if (g_active == this) g_active = nullptr;
}

double RenderDevice::FrameInterval() const
{
    SDL_DisplayMode mode{};
    if (_window && SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 60)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

void RenderDevice::UpdateSize()
{
    int w = 0, h = 0;
    if (_renderer && SDL_GetRendererOutputSize(_renderer, &w, &h) == 0) {
        _width = w;
        _height = h;
    }
    // Pictures are rasterised at the size they are drawn, so what a screen needs grows with it:
    // room for four screens' worth of pixels (the scene's art and what a scene change brings).
    const size_t screenBytes = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4u;
    _textures->SetBudgetBytes(std::clamp(4u * screenBytes, size_t{16} << 20, size_t{64} << 20));
    _textures->SetIdleFloorBytes(screenBytes);
    // The texts one screen shows cover far less than the screen; what a scene change brings is
    // made again quickly.
    _texts->SetBudgetBytes(std::clamp(screenBytes, size_t{4} << 20, size_t{16} << 20));
}

void RenderDevice::Resize(int width, int height)
{
    SurfaceTouched();
    if (!_renderer) return;
    if (!_headless) {
        ShowAgain();
        UpdateSize(); // the window's renderer follows the window by itself
        return;
    }
    if (width <= 0 || height <= 0 || (width == _width && height == _height)) return;
    DestroyTarget();
    if (!CreateOffscreenTarget(width, height)) {
        _width = _height = 0;
        if (g_active == this) g_active = nullptr;
    }
}

Vec2 RenderDevice::PixelsPerWindowUnit() const
{
    if (!_window) return {1.f, 1.f};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1.f, 1.f};
    return {static_cast<float>(_width) / ww, static_cast<float>(_height) / wh};
}

// ---------------------------------------------------------------------------------------------
// Frame

void RenderDevice::BeginFrame(Color clear)
{
    StartFrame();
    ClearRegion(clear);
}

void RenderDevice::StartFrame()
{
    SurfaceTouched();
    ++_frame;
    _drawCalls = 0;
    _batched = 0;
    _gpuDraws = 0;
    _runOpen = false;
    _cost.drawnShare = 1;
    _showOnly = false;
    _showRects.clear();
    if (!DrawingEnabled()) return;
    SetRegion(nullptr);
}

void RenderDevice::SetRegion(const PixelRect* region)
{
    if (DrawingEnabled()) FlushBatch();
    _regionOn = region != nullptr;
    if (region) _region = *region;
    if (!DrawingEnabled()) return;
    // Applied whatever was applied before: neither "none" nor any rectangle is taken as known.
    _clipOn = true;
    _clip = PixelRect(-1.f, -1.f, -1.f, -1.f);
    ApplyClip(nullptr);
}

void RenderDevice::ClearRegion(Color clear)
{
    if (!DrawingEnabled()) return;
    FlushBatch();
    BreakGpuRun();
    ApplyClip(nullptr);
    SDL_SetRenderDrawColor(_renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a));
    if (!_regionOn || _targetW > 0) {
        SDL_RenderClear(_renderer);
        return;
    }
    // A clear ignores the clip: the region is filled instead, replacing what it held.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    const SDL_Rect r{static_cast<int>(_region.X), static_cast<int>(_region.Y), static_cast<int>(_region.W),
                     static_cast<int>(_region.H)};
    SDL_RenderFillRect(_renderer, &r);
    SDL_SetRenderDrawBlendMode(_renderer, ToSdl(_drawBlend));
}

void RenderDevice::ShowOnly(const std::vector<PixelRect>& regions)
{
    _showOnly = true;
    _showRects = regions;
    double area = 0;
    for (const PixelRect& r : regions) area += static_cast<double>(r.W) * r.H;
    _cost.drawnShare = _width > 0 && _height > 0 ? area / (static_cast<double>(_width) * _height) : 0;
}

bool RenderDevice::ScenesChangedSinceDrawn() const
{
    return !_scenesDrawn.empty() && SceneManager::SceneHandles() != _scenesDrawn;
}

bool RenderDevice::KeepShownFrame(std::uint64_t frameKey)
{
    // Off-screen every frame is drawn: its frames are the ones that are measured and read back.
    _keeping = DrawingEnabled() && _shown.Keep(frameKey, _headless || !_pendingSave.empty());
    return _keeping;
}

void RenderDevice::EndFrame()
{
    _cost.showMs = 0;
    const bool hid = _hidScenes;
    _hidScenes = false;
    if (_keeping) {
        _keeping = false;
        _cost.drawnShare = 0;
        return;
    }
    const Uint64 showStart = SDL_GetPerformanceCounter();
    if (DrawingEnabled()) {
        FlushBatch();
        if (!_pendingSave.empty()) {
            SavePNG(_pendingSave);
            _pendingSave.clear();
        }
        if (_headless) {
            SDL_RenderFlush(_renderer);
        } else if (_softwareWindow && _showOnly) {
            // Only the changed regions go to the display; the rest of the window is as it was.
            SDL_RenderFlush(_renderer);
            std::vector<SDL_Rect> rects;
            rects.reserve(_showRects.size());
            for (const PixelRect& r : _showRects)
                rects.push_back(SDL_Rect{static_cast<int>(r.X), static_cast<int>(r.Y), static_cast<int>(r.W),
                                         static_cast<int>(r.H)});
            if (!rects.empty() && SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size())) != 0)
                ShowAgain();
        } else {
            SDL_RenderPresent(_renderer);
        }
    }
    _cost.showMs = static_cast<double>(SDL_GetPerformanceCounter() - showStart) * 1000.0 /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame drawn after a scene came or went holds what the screen now needs; pictures
    // and texts that frame did not draw belonged to the scene that is gone.
    if (DrawingEnabled() && !hid) {
        std::vector<int> scenes = SceneManager::SceneHandles();
        if (scenes != _scenesDrawn) {
            if (!_scenesDrawn.empty()) {
                _textures->DropUnusedSince(_frame);
                _texts->DropUnusedSince(_frame);
                _atlas->ReleaseEmptyPages();
            }
            _scenesDrawn = std::move(scenes);
        }
    }
    for (auto it = _groups.begin(); it != _groups.end();)
        it = it->second.frame < _frame ? _groups.erase(it) : std::next(it);
    _textures->EndFrame(_frame);
    _texts->EndFrame(_frame);
}

Texture* RenderDevice::GroupPicture(std::uint64_t id, std::uint64_t contentKey, int w, int h, bool& redraw)
{
    redraw = false;
    if (!DrawingEnabled() || w <= 0 || h <= 0 || w > TextureCache::MaxTextureSide || h > TextureCache::MaxTextureSide)
        return nullptr;
    GroupEntry& e = _groups[id];
    e.frame = _frame;
    if (!e.tex || e.tex->Width() != w || e.tex->Height() != h) {
        e.tex.reset();
        SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) {
            _groups.erase(id);
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        e.tex = std::make_unique<Texture>(t, w, h, std::weak_ptr<void>(_rendererLife));
        redraw = true;
    }
    if (e.key != contentKey) redraw = true;
    e.key = contentKey;
    return e.tex.get();
}

namespace {
// A turned picture's box: the turned rectangle about its centre, with room for the turn's
// rounding, and never right of or below where the copy starts.
SDL_Rect TurnedBox(const Placed& p, float rotationDeg)
{
    const float rad = rotationDeg * PI / 180.f, c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    const float bw = p.dest.W * c + p.dest.H * s, bh = p.dest.W * s + p.dest.H * c;
    const float cx = p.dest.X + p.center.x, cy = p.dest.Y + p.center.y;
    const int x = static_cast<int>(p.dest.X), y = static_cast<int>(p.dest.Y);
    const int left = std::min(static_cast<int>(std::floor(cx - bw * 0.5f)) - 3, x);
    const int top = std::min(static_cast<int>(std::floor(cy - bh * 0.5f)) - 3, y);
    const int right = std::max(static_cast<int>(std::ceil(cx + bw * 0.5f)) + 3, x + static_cast<int>(p.dest.W) + 1);
    const int bottom = std::max(static_cast<int>(std::ceil(cy + bh * 0.5f)) + 3, y + static_cast<int>(p.dest.H) + 1);
    return SDL_Rect{left, top, right - left, bottom - top};
}

std::uint64_t TurnKey(std::uint64_t content, const Placed& p, float rotationDeg)
{
    std::uint64_t key = content;
    auto mix = [&key](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        key = (key ^ bits) * 1099511628211ull;
    };
    for (float v : {p.dest.X, p.dest.Y, p.dest.W, p.dest.H, p.center.x, p.center.y, rotationDeg}) mix(v);
    return (key ^ static_cast<std::uint64_t>(p.flip)) * 1099511628211ull;
}
} // namespace

bool RenderDevice::DrawGroupPicture(std::uint64_t id, const DrawQuad& quad)
{
    auto found = _groups.find(id);
    if (found == _groups.end() || !found->second.tex || !DrawingEnabled()) return false;
    GroupEntry& e = found->second;
    const Texture& picture = *e.tex;
    Placed p;
    const bool plain = quad.Tint == Color::White() && quad.Blend == BlendMode::Alpha && !quad.HasClip;
    // Only the software renderers turn pictures on the processor; and where the copy starts left of
    // or above the screen, its place is cut towards zero and a picture of its own would not match.
    if (quad.RotationDeg == 0.f && !e.pixels.empty()) {
        // Upright again (a widget, a card played): its copy in memory is not needed.
        std::vector<std::uint32_t>().swap(e.pixels);
        std::vector<std::uint32_t>().swap(e.turnedPixels);
    }
    if (!(_headless || _softwareWindow) || _targetW > 0 || quad.RotationDeg == 0.f ||
        !Place(picture.Width(), picture.Height(), false, quad, p))
        return DrawTexture(picture, quad);
    // A card standing turned is copied from its turned piece; its picture is read only to turn it.
    const bool standing = plain && TurnKey(e.key, p, quad.RotationDeg) == e.turnedKey && !e.turnedPixels.empty();
    if (!standing && (e.pixelsKey != e.key || e.pixels.empty())) ReadGroupPixels(e);
    if ((standing || (e.pixelsKey == e.key && !e.pixels.empty())) && quad.Blend != BlendMode::Additive &&
        TurnsWell(p, picture.Width(), picture.Height()) && TurnGroupInPlace(e, quad, p, plain))
        return true;
    if (!plain || p.dest.X < 0.f || p.dest.Y < 0.f) return DrawTexture(picture, quad);
    const std::uint64_t key = TurnKey(e.key, p, quad.RotationDeg);
    if (key != e.turnedKey || !e.turned) {
        e.turned.reset();
        e.turnedKey = 0;
        // Still moving (a card being dealt): turned as it is drawn, until it stands still.
        const bool still = key == e.lastKey;
        e.lastKey = key;
        if (!still) return DrawTexture(picture, quad);
        const SDL_Rect box = TurnedBox(p, quad.RotationDeg);
        const int left = box.x, top = box.y, tw = box.w, th = box.h;
        if (tw > TextureCache::MaxTextureSide || th > TextureCache::MaxTextureSide) return DrawTexture(picture, quad);
        SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
        if (!t) return DrawTexture(picture, quad);
        e.turned = std::make_unique<Texture>(t, tw, th, std::weak_ptr<void>(_rendererLife));
        Texture* turned = e.turned.get();
        if (!SetTarget(turned)) {
            e.turned.reset();
            return DrawTexture(picture, quad);
        }
        // The same turn at the same fraction of a pixel, copied as it comes out (colour and cover
        // as they are, not blended onto the cleared picture): then blended where it goes, the
        // picture gives the screen the very pixels the turn itself would.
        DrawQuad inside = quad;
        inside.Dest.X -= static_cast<float>(left);
        inside.Dest.Y -= static_cast<float>(top);
        inside.Blend = BlendMode::None;
        const bool drawn = DrawTexture(picture, inside);
        SetTarget(nullptr);
        if (!drawn) {
            e.turned.reset();
            return DrawTexture(picture, quad);
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        e.turnedKey = key;
        e.turnedX = left;
        e.turnedY = top;
    }
    DrawQuad copy;
    copy.Dest = PixelRect(static_cast<float>(e.turnedX), static_cast<float>(e.turnedY),
                          static_cast<float>(e.turned->Width()), static_cast<float>(e.turned->Height()));
    return DrawTexture(*e.turned, copy);
}


bool RenderDevice::TurnGroupInPlace(GroupEntry& e, const DrawQuad& quad, const Placed& p, bool plain)
{
    PixelBuffer screen;
    PixelRect clip;
    if (!ScreenPixels(screen, clip, quad)) return false;
    const int w = e.tex->Width(), h = e.tex->Height();
    const PixelBuffer picture{e.pixels.data(), w, h, w, true};
    if (!plain) {
        // Tinted or fading (a card dealt in): turned as it is drawn.
        TurnedCopyParams t = TurnOf(p, quad, w, h, clip);
        t.blend = quad.Blend == BlendMode::Alpha;
        TurnedCopy(picture, screen, t);
        ++_drawCalls;
        return true;
    }
    const std::uint64_t key = TurnKey(e.key, p, quad.RotationDeg);
    if (key != e.turnedKey || e.turnedPixels.empty()) {
        e.turned.reset();
        e.turnedPixels.clear();
        e.turnedKey = 0;
        // Still moving (a card being dealt): turned as it is drawn, until it stands still.
        const bool still = key == e.lastKey;
        e.lastKey = key;
        TurnedCopyParams t = TurnOf(p, quad, w, h, clip);
        if (!still) {
            TurnedCopy(picture, screen, t);
            ++_drawCalls;
            return true;
        }
        // Standing: turned once into a piece of its own, at the screen's own positions, so that
        // copied onto the screen it gives the very pixels the turn does.
        const SDL_Rect box = TurnedBox(p, quad.RotationDeg);
        if (box.w > TextureCache::MaxTextureSide || box.h > TextureCache::MaxTextureSide) {
            TurnedCopy(picture, screen, t);
            ++_drawCalls;
            return true;
        }
        e.turnedPixels.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0u);
        const PixelBuffer piece{e.turnedPixels.data(), box.w, box.h, box.w, true, box.x, box.y};
        t.blend = false;
        t.clipX0 = box.x, t.clipY0 = box.y, t.clipX1 = box.x + box.w, t.clipY1 = box.y + box.h;
        TurnedCopy(picture, piece, t);
        ++_drawCalls;
        e.turnedKey = key;
        e.turnedX = box.x, e.turnedY = box.y, e.turnedW = box.w, e.turnedH = box.h;
        // Standing, the turned piece serves; the picture is read back if it moves again.
        std::vector<std::uint32_t>().swap(e.pixels);
    }
    const PixelBuffer piece{e.turnedPixels.data(), e.turnedW, e.turnedH, e.turnedW, true};
    TurnedCopyParams copy;
    copy.destX = static_cast<float>(e.turnedX), copy.destY = static_cast<float>(e.turnedY);
    copy.destW = static_cast<float>(e.turnedW), copy.destH = static_cast<float>(e.turnedH);
    copy.centreX = copy.destW * 0.5f, copy.centreY = copy.destH * 0.5f;
    copy.srcW = e.turnedW, copy.srcH = e.turnedH;
    ClipTo(copy, clip);
    TurnedCopy(piece, screen, copy);
    ++_drawCalls;
    return true;
}

bool RenderDevice::SetTarget(Texture* target)
{
    if (!DrawingEnabled()) return false;
    FlushBatch();
    BreakGpuRun();
    if (SDL_SetRenderTarget(_renderer, target ? target->Handle() : nullptr) != 0) return false;
    // Culling and clipping follow the target's size; the screen's comes back with the screen.
    if (target) {
        if (_targetW == 0) _targetW = _width, _targetH = _height;
        _width = target->Width();
        _height = target->Height();
    } else if (_targetW > 0) {
        _width = _targetW;
        _height = _targetH;
        _targetW = _targetH = 0;
    }
    // Each target has a clip of its own: start from none, then the screen's region where it is back.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipOn = false;
    ApplyClip(nullptr);
    if (target) {
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
    }
    return true;
}

void RenderDevice::StraightenTarget()
{
    SDL_Texture* t = DrawingEnabled() ? SDL_GetRenderTarget(_renderer) : nullptr;
    if (!t || _width <= 0 || _height <= 0) return;
    FlushBatch();
    _targetPixels.resize(static_cast<size_t>(_width) * static_cast<size_t>(_height));
    const int pitch = _width * 4;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, _targetPixels.data(), pitch) != 0) return;
    for (std::uint32_t& p : _targetPixels) {
        const std::uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255u, (c * 255u + a / 2) / a); };
        p = a << 24 | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
    }
    SDL_UpdateTexture(t, nullptr, _targetPixels.data(), pitch);
    // A group's picture is kept in plain memory too where it is turned on the processor
    // (TurnGroupInPlace): SDL cannot read a picture that is drawn into where it lies.
    // Only one drawn turned keeps it (an upright picture is copied by SDL as it is).
    if (SoftwareRenderer())
        for (auto& [id, e] : _groups)
            if (e.tex && e.tex->Handle() == t && !e.pixels.empty()) {
                e.pixels = _targetPixels;
                e.pixelsKey = e.key;
            }
}

void RenderDevice::ReadGroupPixels(GroupEntry& e)
{
    // Read from the picture itself the first time it is drawn turned (it was drawn upright before,
    // or drawn into in an earlier frame).
    if (!SoftwareRenderer() || !e.tex || _targetW != 0) return;
    const int w = e.tex->Width(), h = e.tex->Height();
    FlushBatch();
    if (SDL_SetRenderTarget(_renderer, e.tex->Handle()) != 0) return;
    e.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, e.pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(_renderer, nullptr);
    // The screen's clip, as SetTarget gives it back.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipOn = false;
    ApplyClip(nullptr);
    if (ok) {
        e.pixelsKey = e.key;
    } else {
        std::vector<std::uint32_t>().swap(e.pixels);
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void RenderDevice::ApplyClip(const PixelRect* clip)
{
    // On the screen, the frame's region cuts every draw as well (a picture being drawn is not cut).
    const bool region = _regionOn && _targetW == 0;
    if (!clip && !region) {
        if (_clipOn) {
            FlushBatch();
            BreakGpuRun();
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
        _clipOn = false;
        return;
    }
    PixelRect r = _region;
    if (clip) {
        const float x0 = std::floor(clip->X), y0 = std::floor(clip->Y);
        r = PixelRect(x0, y0, std::ceil(clip->Right()) - x0, std::ceil(clip->Bottom()) - y0);
        if (region) r = r.Intersect(_region);
    }
    if (_clipOn && r == _clip) return;
    FlushBatch();
    BreakGpuRun();
    const SDL_Rect sr{static_cast<int>(r.X), static_cast<int>(r.Y), static_cast<int>(r.W), static_cast<int>(r.H)};
    SDL_RenderSetClipRect(_renderer, &sr);
    _clip = r;
    _clipOn = true;
}

void RenderDevice::ApplyBlend(SDL_Renderer* r, BlendMode blend)
{
    if (blend == _drawBlend) return;
    FlushBatch();
    SDL_SetRenderDrawBlendMode(r, ToSdl(blend));
    _drawBlend = blend;
}

bool RenderDevice::CutExactly(int textureW, int textureH, bool pixelExact, const DrawQuad& quad)
{
    Placed p;
    if (!Place(textureW, textureH, pixelExact, quad, p)) return true;
    // A turned or mirrored copy is made whole off the screen and then copied pixel for pixel.
    if (quad.RotationDeg != 0.f || p.flip != SDL_FLIP_NONE) return true;
    // An upright one goes to whole pixels (cut towards zero): scaled, a cut one is sampled afresh
    // from the cut's edge.
    const int w = p.hasSource ? p.source.w : textureW, h = p.hasSource ? p.source.h : textureH;
    return static_cast<int>(p.dest.W) == w && static_cast<int>(p.dest.H) == h;
}

bool RenderDevice::DrawTexture(const Texture& texture, const DrawQuad& quad)
{
    if (!DrawingEnabled() || !texture.Handle() || quad.Tint.a <= 0.f) return false;
    Placed p;
    if (!Place(texture.Width(), texture.Height(), texture.PixelExact(), quad, p)) return false;
    // Skip what cannot touch the screen (or the clip).
    const PixelRect screen(0.f, 0.f, static_cast<float>(_width), static_cast<float>(_height));
    if (!p.bounds.Overlaps(screen)) return false;
    if (quad.HasClip && !p.bounds.Overlaps(quad.Clip)) return false;
    SampleNearest(texture, p.copy);

    // An opaque picture drawn as it is covers what lies below: blending would only cost.
    const bool upright = quad.RotationDeg == 0.f && !quad.HasSource;
    BlendMode blend = quad.Blend;
    if (blend == BlendMode::Alpha && texture.Opaque() && upright && quad.Tint.a >= 1.f) blend = BlendMode::None;
    // So does one whose soft rim lies off the screen (a background made a little larger than the
    // screen): only its covered pixels reach the screen.
    if (blend == BlendMode::Alpha && upright && quad.Tint.a >= 1.f && p.copy && _targetW == 0 &&
        p.dest.X + 1.f <= 0.f && p.dest.Y + 1.f <= 0.f && p.dest.Right() - 1.f >= static_cast<float>(_width) &&
        p.dest.Bottom() - 1.f >= static_cast<float>(_height) && OpaqueInside(texture))
        blend = BlendMode::None;
    SDL_Texture* t = texture.Handle();
    ApplyClip(quad.HasClip ? &quad.Clip : nullptr);

    // A picture on an atlas page is drawn from its place there.
    const Texture* page = texture.Page();
    SDL_Rect source = p.hasSource ? p.source : SDL_Rect{0, 0, texture.Width(), texture.Height()};
    if (page) source.x += texture.PageX(), source.y += texture.PageY();
    const SDL_Rect* srcPtr = p.hasSource || page ? &source : nullptr;
    const SDL_FRect dst{p.dest.X, p.dest.Y, p.dest.W, p.dest.H};
    // Copied upright at its size, it goes into the page's batch: as a quad exactly where the copy
    // goes and from where it reads (a page's side is a power of two: its places are exact in
    // texture coordinates), the renderer draws the very pixels the copy gives. A software renderer
    // draws such quads as copies; a GPU renderer draws the batch at once. (A GPU renderer of SDL
    // sends scaled copies of one page one after another as one draw call by itself.)
    if (page && quad.RotationDeg == 0.f && p.flip == SDL_FLIP_NONE && dst.w == static_cast<float>(source.w) &&
        dst.h == static_cast<float>(source.h) && (dst.x + dst.w) - dst.x == dst.w && (dst.y + dst.h) - dst.y == dst.h) {
        Batch& b = *_batch;
        if (!b.vertices.empty() && (b.page != t || b.blend != blend)) FlushBatch();
        if (b.vertices.empty()) {
            b.page = t;
            b.blend = blend;
            ++_drawCalls;
        } else {
            ++_batched;
        }
        const float pw = static_cast<float>(page->Width()), ph = static_cast<float>(page->Height());
        const float u0 = static_cast<float>(source.x) / pw, v0 = static_cast<float>(source.y) / ph;
        const float u1 = static_cast<float>(source.x + source.w) / pw, v1 = static_cast<float>(source.y + source.h) / ph;
        const SDL_Color c{Byte(quad.Tint.r), Byte(quad.Tint.g), Byte(quad.Tint.b), Byte(quad.Tint.a)};
        CountGpuDraw(t, blend);
        const int first = static_cast<int>(b.vertices.size());
        b.vertices.push_back(SDL_Vertex{{dst.x, dst.y}, c, {u0, v0}});
        b.vertices.push_back(SDL_Vertex{{dst.x + dst.w, dst.y}, c, {u1, v0}});
        b.vertices.push_back(SDL_Vertex{{dst.x + dst.w, dst.y + dst.h}, c, {u1, v1}});
        b.vertices.push_back(SDL_Vertex{{dst.x, dst.y + dst.h}, c, {u0, v1}});
        for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(first + i);
        return true;
    }
    FlushBatch();
    // SDL's software renderer scales a big picture pixel by pixel through its slowest blitter (the
    // fight's background 15-25 ms a frame until its raster at the screen's size is made); the turned
    // copy scales it filtered, in bands.
    const bool bigScaled = quad.RotationDeg == 0.f && !p.copy && p.dest.W * p.dest.H >= BigScaledPixels &&
                           (p.dest.W != static_cast<float>(texture.Width()) || p.dest.H != static_cast<float>(texture.Height()));
    if ((quad.RotationDeg != 0.f || bigScaled) && !page && TurnInPlace(texture, quad, p, blend)) {
        ++_drawCalls;
        return true;
    }
    SDL_SetTextureColorMod(t, Byte(quad.Tint.r), Byte(quad.Tint.g), Byte(quad.Tint.b));
    SDL_SetTextureAlphaMod(t, Byte(quad.Tint.a));
    SDL_SetTextureBlendMode(t, ToSdl(blend));
    int rc;
    if (quad.RotationDeg == 0.f && p.flip == SDL_FLIP_NONE) {
        rc = SDL_RenderCopyF(_renderer, t, srcPtr, &dst);
    } else {
        const SDL_FPoint c{p.center.x, p.center.y};
        rc = SDL_RenderCopyExF(_renderer, t, srcPtr, &dst, quad.RotationDeg, &c, static_cast<SDL_RendererFlip>(p.flip));
    }
    if (rc != 0) return false;
    ++_drawCalls;
    CountGpuDraw(t, blend);
    return true;
}

bool RenderDevice::LockPicture(const Texture& texture, PixelBuffer& pixels)
{
    // Only a software picture's pixels can be read where they lie: locking a streaming picture of
    // the software renderer hands out its own pixels.
    Uint32 format = 0;
    int access = 0;
    void* at = nullptr;
    int pitch = 0;
    if (!SoftwareRenderer() || texture.Page() || SDL_QueryTexture(texture.Handle(), &format, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_LockTexture(texture.Handle(), nullptr, &at, &pitch) != 0)
        return false;
    pixels = PixelBuffer{static_cast<std::uint32_t*>(at), texture.Width(), texture.Height(), pitch / 4, true};
    return true;
}

bool RenderDevice::OpaqueInside(const Texture& texture)
{
    if (texture.OpaqueInside() < 0) {
        bool opaque = false;
        PixelBuffer src;
        if (texture.Width() > 2 && texture.Height() > 2 && LockPicture(texture, src)) {
            opaque = true;
            for (int y = 1; opaque && y < src.h - 1; ++y) {
                const std::uint32_t* row = src.pixels + static_cast<long>(y) * src.pitch;
                for (int x = 1; x < src.w - 1; ++x)
                    if (row[x] < 0xFF000000u) {
                        opaque = false;
                        break;
                    }
            }
            SDL_UnlockTexture(texture.Handle());
        }
        texture.SetOpaqueInside(opaque);
    }
    return texture.OpaqueInside() == 1;
}

bool RenderDevice::ScreenPixels(PixelBuffer& screen, PixelRect& clip, const DrawQuad& quad)
{
    // The software renderer's screen is plain memory. Pictures drawn into (group pictures) keep
    // SDL's way of drawing.
    if (!SoftwareRenderer() || _targetW != 0) return false;
    SDL_Surface* s = _headless ? _surface : SDL_GetWindowSurface(_window);
    if (!s || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return false;
    const Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) return false;
    // Everything queued for the screen is drawn before what goes there directly.
    FlushBatch();
    SDL_RenderFlush(_renderer);
    screen = PixelBuffer{static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, f == SDL_PIXELFORMAT_ARGB8888};
    clip = PixelRect(0.f, 0.f, static_cast<float>(std::min(_width, s->w)), static_cast<float>(std::min(_height, s->h)));
    if (_regionOn) clip = clip.Intersect(_region);
    if (quad.HasClip) {
        const float x0 = std::floor(quad.Clip.X), y0 = std::floor(quad.Clip.Y);
        clip = clip.Intersect(PixelRect(x0, y0, std::ceil(quad.Clip.Right()) - x0, std::ceil(quad.Clip.Bottom()) - y0));
    }
    return true;
}


bool RenderDevice::TurnInPlace(const Texture& texture, const DrawQuad& quad, const Placed& p, BlendMode blend)
{
    // A turned copy goes straight to the screen, cut to the region, instead of through a turned
    // copy of the whole picture (SDL's way).
    if (blend == BlendMode::Additive || p.hasSource) return false;
    const int sw = p.hasSource ? p.source.w : texture.Width(), sh = p.hasSource ? p.source.h : texture.Height();
    if (!TurnsWell(p, sw, sh)) return false;
    PixelBuffer screen, src;
    PixelRect clip;
    if (!ScreenPixels(screen, clip, quad) || !LockPicture(texture, src)) return false;
    TurnedCopyParams t = TurnOf(p, quad, sw, sh, clip);
    t.blend = blend == BlendMode::Alpha;
    TurnedCopy(src, screen, t);
    SDL_UnlockTexture(texture.Handle());
    return true;
}

bool RenderDevice::DrawSprite(const Sprite& sprite, DrawQuad quad)
{
    if (!DrawingEnabled()) return false;
    const Texture* tex = _textures->Get(sprite, std::fabs(quad.Dest.W), std::fabs(quad.Dest.H));
    if (!tex) return false;
    if (sprite.HasRegion()) {
        // The quad's own source (a crop) is relative to the sprite's region.
        const PixelRect region = sprite.RegionUV();
        const PixelRect inner = quad.HasSource ? quad.Source : PixelRect(0.f, 0.f, 1.f, 1.f);
        quad.Source = PixelRect(region.X + inner.X * region.W, region.Y + inner.Y * region.H, inner.W * region.W,
                                inner.H * region.H);
        quad.HasSource = true;
    }
    return DrawTexture(*tex, quad);
}

bool RenderDevice::DrawTextureCorners(const Texture& texture, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax,
                                      Color tint, const PixelRect* clip, BlendMode blend)
{
    if (!DrawingEnabled() || !texture.Handle() || tint.a <= 0.f) return false;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::fmin(x0, corners[i].x), x1 = std::fmax(x1, corners[i].x);
        y0 = std::fmin(y0, corners[i].y), y1 = std::fmax(y1, corners[i].y);
    }
    const PixelRect bounds(x0, y0, x1 - x0, y1 - y0);
    const PixelRect screen(0.f, 0.f, static_cast<float>(_width), static_cast<float>(_height));
    if (!bounds.Overlaps(screen) || (clip && !bounds.Overlaps(*clip))) return false;
    const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex{corners[i], tint, uv[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    return DrawGeometry(v, 4, kIndices, 6, &texture, clip, blend);
}

bool RenderDevice::DrawSpriteCorners(const Sprite& sprite, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color tint,
                                     const PixelRect* clip, BlendMode blend)
{
    if (!DrawingEnabled() || tint.a <= 0.f) return false;
    const float w = (corners[1] - corners[0]).Length(), h = (corners[3] - corners[0]).Length();
    const Texture* tex = _textures->Get(sprite, w, h);
    if (!tex) return false;
    if (sprite.HasRegion()) {
        const PixelRect r = sprite.RegionUV();
        uvMin = {r.X + uvMin.x * r.W, r.Y + uvMin.y * r.H};
        uvMax = {r.X + uvMax.x * r.W, r.Y + uvMax.y * r.H};
    }
    return DrawTextureCorners(*tex, corners, uvMin, uvMax, tint, clip, blend);
}

bool RenderDevice::FillsOpaque(Color color) { return Byte(color.a) == 255; }

bool RenderDevice::DrawRect(const PixelRect& rect, bool filled, Color color, const PixelRect* clip)
{
    if (!DrawingEnabled() || color.a <= 0.f || rect.W <= 0.f || rect.H <= 0.f) return false;
    const PixelRect screen(0.f, 0.f, static_cast<float>(_width), static_cast<float>(_height));
    if (!rect.Overlaps(screen) || (clip && !rect.Overlaps(*clip))) return false;
    FlushBatch();
    ApplyClip(clip);
    // An opaque fill replaces what lies under it. SDL's software renderer blends it a pixel at a
    // time all the same (a whole-screen curtain cost some 6 ms at 1080p), where replacing stores
    // the very same colour.
    const bool replaces = filled && (_softwareWindow || _headless) && FillsOpaque(color);
    ApplyBlend(_renderer, replaces ? BlendMode::None : BlendMode::Alpha);
    SDL_SetRenderDrawColor(_renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    const SDL_FRect r{rect.X, rect.Y, rect.W, rect.H};
    const int rc = filled ? SDL_RenderFillRectF(_renderer, &r) : SDL_RenderDrawRectF(_renderer, &r);
    if (rc != 0) return false;
    ++_drawCalls;
    if (filled) {
        CountGpuDraw(nullptr, BlendMode::Alpha);
    } else { // lines are a draw of their own
        BreakGpuRun();
        ++_gpuDraws;
    }
    return true;
}

void RenderDevice::SampleNearest(const Texture& texture, bool nearest)
{
    // Only a picture made for its size on screen is ever sampled nearest, and only while it is
    // copied there pixel for pixel: turned or scaled, nearest sampling would show every step of
    // its edges. The filter is the texture's, not the draw's, so what is already queued with it is
    // drawn with the old one first.
    // A page is shared and stays filtered: its pictures are copied pixel for pixel to whole pixels
    // (Place), where a filter reads each pixel's own colour, as the software renderer's copy does.
    if (texture.Page() || !texture.PixelExact() || texture.SampledNearest() == nearest) return;
    FlushBatch();
    BreakGpuRun();
    SDL_RenderFlush(_renderer);
    SDL_SetTextureScaleMode(texture.Handle(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    texture.SetSampledNearest(nearest);
}

bool RenderDevice::DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                                const Texture* texture, const PixelRect* clip, BlendMode blend)
{
    if (!DrawingEnabled() || !vertices || vertexCount < 3 || !indices || indexCount < 3) return false;
    if (indexCount % 3 != 0) return false;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) return false;
    FlushBatch();
    // A picture on an atlas page: its texture coordinates are within its place there.
    const Texture* page = texture ? texture->Page() : nullptr;
    const float su = page ? static_cast<float>(texture->Width()) / page->Width() : 1.f;
    const float sv = page ? static_cast<float>(texture->Height()) / page->Height() : 1.f;
    const float ou = page ? static_cast<float>(texture->PageX()) / page->Width() : 0.f;
    const float ov = page ? static_cast<float>(texture->PageY()) / page->Height() : 0.f;
    if (_sdlVertices.size() < static_cast<size_t>(vertexCount)) _sdlVertices.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& s = _sdlVertices[static_cast<size_t>(i)];
        s.position = SDL_FPoint{v.Position.x, v.Position.y};
        s.color = SDL_Color{Byte(v.Col.r), Byte(v.Col.g), Byte(v.Col.b), Byte(v.Col.a)};
        s.tex_coord = page ? SDL_FPoint{ou + v.UV.x * su, ov + v.UV.y * sv} : SDL_FPoint{v.UV.x, v.UV.y};
    }
    ApplyClip(clip);
    SDL_Texture* t = texture ? texture->Handle() : nullptr;
    if (t) {
        SampleNearest(*texture, false);
        // A previous DrawTexture may have left a tint on it; here the vertices carry the colour.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
        ApplyBlend(_renderer, blend);
    }
    if (SDL_RenderGeometry(_renderer, t, _sdlVertices.data(), vertexCount, indices, indexCount) != 0) return false;
    ++_drawCalls;
    CountGpuDraw(t, blend);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Read-back

bool RenderDevice::SavePNG(const std::string& path)
{
    SurfaceTouched();
    _lastSaveOk = false;
    if (!_renderer || _width <= 0 || _height <= 0) {
        Log::Error("Cannot save " + path + ": nothing is open to draw on");
        return false;
    }
    FlushBatch();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        SdlLibraries::InitImage();
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (!ok) Log::Error("Cannot save " + path + ": " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    _lastSaveOk = ok;
    return ok;
}

void RenderDevice::RequestSavePNG(const std::string& path)
{
    if (_headless) SavePNG(path);
    else _pendingSave = path;
}

Color RenderDevice::ReadPixel(int x, int y)
{
    if (!_renderer || x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
    FlushBatch();
    const SDL_Rect r{x, y, 1, 1};
    Uint32 p = 0;
    if (SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return Color::Clear();
    return Color(((p >> 16) & 0xFF) / 255.f, ((p >> 8) & 0xFF) / 255.f, (p & 0xFF) / 255.f, (p >> 24) / 255.f);
}

TexturePtr RenderDevice::CreateTexture(int w, int h)
{
    if (!_renderer || w <= 0 || h <= 0) return nullptr;
    // The renderer's first format with alpha, as SDL_CreateTextureFromSurface takes: one it draws
    // from without converting (a software copy in another format converts the whole picture).
    SDL_RendererInfo info{};
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_GetRendererInfo(_renderer, &info) == 0)
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (!SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]) && SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i])) {
                format = info.texture_formats[i];
                break;
            }
    // The software renderer's streaming pictures can be read where they lie (TurnInPlace).
    const int access = SoftwareRenderer() && format == SDL_PIXELFORMAT_ARGB8888 ? SDL_TEXTUREACCESS_STREAMING
                                                                                : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(_renderer, format, access, w, h);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_unique<Texture>(t, w, h, std::weak_ptr<void>(_rendererLife));
}

bool RenderDevice::UpdateTexture(const Texture& texture, int y, SDL_Surface* rows)
{
    if (!_renderer || !rows || rows->w != texture.Width() || y < 0 || y + rows->h > texture.Height() || texture.Page())
        return false;
    Uint32 format = 0;
    if (SDL_QueryTexture(texture.Handle(), &format, nullptr, nullptr, nullptr) != 0) return false;
    SDL_Surface* converted = rows->format->format == format ? nullptr : SDL_ConvertSurfaceFormat(rows, format, 0);
    SDL_Surface* source = converted ? converted : rows;
    if (source->format->format != format) return false;
    bool ok = !SDL_MUSTLOCK(source) || SDL_LockSurface(source) == 0;
    const SDL_Rect band{0, y, source->w, source->h};
    if (ok) ok = SDL_UpdateTexture(texture.Handle(), &band, source->pixels, source->pitch) == 0;
    if (ok && SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
    if (converted) SDL_FreeSurface(converted);
    return ok;
}

TexturePtr RenderDevice::CreatePicture(SDL_Surface* surface)
{
    if (!_renderer || !surface) return nullptr;
    if (_atlasOn && Atlas::Fits(surface->w, surface->h)) {
        FlushBatch(); // a page is filled only between batches
        if (TexturePtr t = _atlas->Add(_renderer, surface, _rendererLife)) return t;
    }
    return CreateTexture(surface);
}

void RenderDevice::CountGpuDraw(const SDL_Texture* texture, BlendMode blend)
{
    if (!_runOpen || texture != _runTexture || blend != _runBlend) ++_gpuDraws;
    _runOpen = true;
    _runTexture = texture;
    _runBlend = blend;
}

int RenderDevice::AtlasPages() const { return _atlas->PageCount(); }

void RenderDevice::FlushBatch()
{
    Batch& b = *_batch;
    if (b.vertices.empty()) return;
    if (_renderer) {
        SDL_SetTextureBlendMode(b.page, ToSdl(b.blend));
        SDL_RenderGeometry(_renderer, b.page, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                           static_cast<int>(b.indices.size()));
    }
    b.vertices.clear();
    b.indices.clear();
}

TexturePtr RenderDevice::CreateTexture(SDL_Surface* surface)
{
    if (!_renderer || !surface) return nullptr;
    SDL_Texture* t = nullptr;
    if (SoftwareRenderer()) {
        // In the screen's own channel order: the software renderer otherwise reorders every pixel
        // of every copy (the pictures' rasteriser gives another order). And one that can be read
        // where it lies (TurnInPlace).
        // A plain picture is converted straight into the texture's own pixels: a converted copy
        // beside the source and the texture would be a third copy of a big picture at once (the
        // fight's background is 9 MB). Others (a colour key, a palette) go through SDL's conversion.
        const bool plain = !SDL_MUSTLOCK(surface) && !SDL_ISPIXELFORMAT_INDEXED(surface->format->format) &&
                           !SDL_HasColorKey(surface);
        SDL_Surface* converted = plain || surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                     ? nullptr
                                     : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* argb = converted ? converted : surface;
        if ((plain || argb->format->format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(argb))
            t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
        void* pixels = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            const bool ok = SDL_ConvertPixels(argb->w, argb->h, argb->format->format, argb->pixels, argb->pitch,
                                              SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
            SDL_UnlockTexture(t);
            if (!ok) {
                SDL_DestroyTexture(t);
                t = nullptr;
            }
        } else if (t) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (converted) SDL_FreeSurface(converted);
    }
    if (!t) t = SDL_CreateTextureFromSurface(_renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return std::make_unique<Texture>(t, w, h, std::weak_ptr<void>(_rendererLife));
}

} // namespace engine
