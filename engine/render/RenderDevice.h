// The drawing back end: one SDL renderer, either on a window or on an off-screen software surface
// (headless: no video subsystem, no display needed). Everything is drawn in screen pixels.
//
// Index: opening and closing · frame (BeginFrame / EndFrame) · drawing (DrawTexture, DrawSprite,
//        DrawRect, DrawGeometry) · read-back (SavePNG) · caches (Textures, Texts) · counters.
//
// What a caller must know:
// - With drawing disabled (a headless run that takes no screenshot) every draw call returns at once
//   and the caches hand out no textures, so such frames cost nothing; layout still works.
// - Pointers from Textures()/Texts() stay valid until the end of the frame that handed them out.
// - In window mode the back buffer is gone after EndFrame: SavePNG reads what has been drawn so far,
//   so call it before EndFrame, or use RequestSavePNG to have EndFrame save just before presenting.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ChangedRegions.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine {

class TextureCache;
class TextCache;
class Atlas;
struct Placed;
struct PixelBuffer;

// Whether a window may keep showing its last frame: it shows the frame it was last given, so a
// frame that looks exactly like that one (same key) need not be drawn, unless what it shows was
// lost since (Lost) or this frame must be drawn whatever it looks like (a screenshot).
class ShownFrame {
public:
    bool Keep(std::uint64_t frameKey, bool mustDraw)
    {
        if (_valid && !mustDraw && frameKey == _key) return true;
        _key = frameKey;
        _valid = true;
        return false;
    }
    void Lost() { _valid = false; }

private:
    std::uint64_t _key = 0;
    bool _valid = false;
};

class RenderDevice {
public:
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // --- opening and closing ---
    // A window with an accelerated renderer that waits for the display, or SDL's software renderer
    // where there is none or its GL rasterises in software anyway.
    bool OpenWindow(const std::string& title, int width, int height, bool resizable);
    // An off-screen target of the given size; needs neither a display nor SDL's video subsystem.
    bool OpenOffscreen(int width, int height);
    void Close();
    bool IsOpen() const { return _renderer != nullptr; }
    bool IsHeadless() const { return _headless; }
    SDL_Window* Window() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }
    // The device opened last (and still open); what components draw with.
    static RenderDevice* Active();

    // Size of the drawing target in real pixels.
    Vec2 ScreenSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The screen's longest side in real pixels, also while a picture target is bound.
    int ScreenSide() const { return _targetW > 0 ? std::max(_targetW, _targetH) : std::max(_width, _height); }
    // Window mode: call on a window size change. Off-screen: makes a new target of that size (the
    // caches are emptied, their textures belonged to the old one).
    void Resize(int width, int height);
    // Real pixels per window coordinate (pointer events come in window coordinates); 1 off-screen.
    Vec2 PixelsPerWindowUnit() const;
    // The time one shown frame should take: the display's refresh interval, at most 1/60 s. A
    // window waits for the display when it can (vsync); the game loop holds this pace where it
    // cannot, so a frame never runs faster than anyone can see.
    double FrameInterval() const;
    bool Vsync() const { return _vsync; }
    // Drawing with SDL's software renderer into the window's own surface: no GPU to speak of (see
    // OpenWindow). Such a surface keeps its pixels from one frame to the next.
    bool SoftwareWindow() const { return _softwareWindow; }

    void SetDrawingEnabled(bool enabled) { _drawing = enabled; }
    bool DrawingEnabled() const { return _drawing && _renderer != nullptr; }

    // --- frame ---
    void BeginFrame(Color clear);
    void EndFrame(); // presents in window mode; lets the caches drop what went unused
    // A window keeps showing its last frame until it is given another: when the frame about to be
    // drawn looks exactly like the one shown (`frameKey`, see FrameKey), true, and this frame is
    // neither drawn nor presented (EndFrame does nothing). A still screen then costs no pixels,
    // which on a phone is most of a fight, while the player thinks. Always false off-screen, with
    // a screenshot pending, and after ShowAgain.
    bool KeepShownFrame(std::uint64_t frameKey);
    // What the window shows may be lost (exposed, resized, restored, the renderer reset): the next
    // frame is drawn whatever it looks like, and whole.
    void ShowAgain()
    {
        _shown.Lost();
        _kept.clear();
        _keptValid = false;
    }
    long FrameNumber() const { return _frame; }
    // This frame hides what the scenes show under a curtain (Present): it draws none of their
    // pictures, and the caches keep them for the frame that does.
    void HidScenes() { _hidScenes = true; }
    // Whether the set of loaded scenes differs from the one when a frame was last drawn (not
    // counting the very first frame): what the screen shows now is largely new.
    bool ScenesChangedSinceDrawn() const;

    // --- a target that keeps its pixels ---
    // A software window's surface keeps what was drawn on it from one frame to the next, and so
    // does the off-screen target where asked (SetKeepPixels: for checks and benches; screenshots
    // draw whole frames): a frame need be drawn again only where it changed (Present).
    bool KeepsPixels() const { return _softwareWindow || (_headless && _keepPixels); }
    void SetKeepPixels(bool keep)
    {
        _keepPixels = keep;
        ShowAgain();
    }
    // What the target shows, piece by piece, as the last frame drawn left it (ChangedRegions);
    // nullptr when that is not known (nothing drawn yet, ShowAgain, a new target).
    const std::vector<ShownPiece>* Shown() const { return _keptValid ? &_kept : nullptr; }
    void SetShown(std::vector<ShownPiece> pieces)
    {
        _kept = std::move(pieces);
        _keptValid = true;
    }
    // Begins a frame that is drawn only in some places: BeginFrame without the clear.
    void StartFrame();
    // Drawing on the screen is cut to `region` (whole pixels) until SetRegion(nullptr); drawing
    // into a picture (SetTarget) is not.
    void SetRegion(const PixelRect* region);
    // Fills the region (or the screen) with `clear`, as BeginFrame does the screen.
    void ClearRegion(Color clear);
    // The regions this frame changed: a window shows only those (none: it keeps what it shows).
    // Without it, EndFrame shows the whole frame.
    void ShowOnly(const std::vector<PixelRect>& regions);

    // --- drawing (all return whether anything was sent to the renderer) ---
    bool DrawTexture(const Texture& texture, const DrawQuad& quad);
    // Whether the software renderer, drawing a texture of that size so, gives the same pixels in a
    // region (SetRegion) as when the whole quad is drawn: a scaled upright copy does not (cut, it
    // is sampled afresh from the cut's edge).
    static bool CutExactly(int textureW, int textureH, bool pixelExact, const DrawQuad& quad);
    // Whether a fill of this colour is drawn with nothing under it showing through (its alpha
    // rounds to a whole byte).
    static bool FillsOpaque(Color color);
    // Rasterises (or reuses) the sprite at the size it is drawn and draws its region.
    bool DrawSprite(const Sprite& sprite, DrawQuad quad);
    // A picture on any four corners (a skewed or mirrored quad): the picture's top-left, top-right,
    // bottom-right and bottom-left in screen pixels, mapped to uvMin..uvMax (min > max mirrors).
    bool DrawTextureCorners(const Texture& texture, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color tint,
                            const PixelRect* clip = nullptr, BlendMode blend = BlendMode::Alpha);
    // The same for a sprite; it is rasterised at the size of the quad's edges.
    bool DrawSpriteCorners(const Sprite& sprite, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color tint,
                           const PixelRect* clip = nullptr, BlendMode blend = BlendMode::Alpha);
    bool DrawRect(const PixelRect& rect, bool filled, Color color, const PixelRect* clip = nullptr);
    // Triangles: every three indices make one. Without a texture the vertex colours are drawn.
    bool DrawGeometry(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      const Texture* texture = nullptr, const PixelRect* clip = nullptr,
                      BlendMode blend = BlendMode::Alpha);
    bool DrawGeometry(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                      const Texture* texture = nullptr, const PixelRect* clip = nullptr,
                      BlendMode blend = BlendMode::Alpha)
    {
        return DrawGeometry(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                            static_cast<int>(indices.size()), texture, clip, blend);
    }

    // --- pictures drawn once ---
    // A group of draws kept as one picture (a card of the fan): the texture for group `id`, of
    // w × h pixels. `redraw` says whether its content must be drawn again: it is new, its size
    // changed, or `contentKey` differs from the one it was drawn with. Unused pictures go at the
    // end of the frame. nullptr when the renderer cannot draw into textures.
    Texture* GroupPicture(std::uint64_t id, std::uint64_t contentKey, int w, int h, bool& redraw);
    // Draws the picture of group `id` (GroupPicture) as `quad` says. The software renderer turns a
    // picture afresh each time it draws it (about a millisecond for a card of the fan at 1080p):
    // one drawn turned alike two frames running is turned once into a picture of its own, pixel
    // for pixel what the turn gives, and then copied.
    bool DrawGroupPicture(std::uint64_t id, const DrawQuad& quad);
    // The picture for group `id` stays for this frame although it is not drawn in it.
    void KeepGroupPicture(std::uint64_t id)
    {
        if (auto found = _groups.find(id); found != _groups.end()) found->second.frame = _frame;
    }
    // Draws go into `target` (cleared to transparent) until SetTarget(nullptr) gives back the screen.
    bool SetTarget(Texture* target);
    // Call before giving back the screen. Parts blended onto the target's transparent black leave
    // their colour multiplied by their cover; divided back, a half-covered edge of the picture
    // blends onto the screen as the part itself did, not darker and thinner.
    void StraightenTarget();

    // --- read-back ---
    // Writes what the target holds (off-screen: the last frame) as a PNG.
    bool SavePNG(const std::string& path);
    // Window mode: saved by the next EndFrame just before presenting. Off-screen: saved at once.
    void RequestSavePNG(const std::string& path);
    bool LastSaveSucceeded() const { return _lastSaveOk; }
    // RGBA of one pixel of the target (for checks); transparent black outside or when closed.
    Color ReadPixel(int x, int y);

    // --- textures and caches ---
    // A texture made from a surface (the surface stays the caller's); nullptr when closed.
    TexturePtr CreateTexture(SDL_Surface* surface);
    // An empty picture of w × h with see-through pixels, in the format CreateTexture(surface)
    // would choose, to be filled band by band with UpdateTexture (rows from y down, as wide as the
    // texture, in any format); nullptr when closed.
    TexturePtr CreateTexture(int w, int h);
    bool UpdateTexture(const Texture& texture, int y, SDL_Surface* rows);
    // A picture from a surface, as CreateTexture makes it; with the atlas on, a small one goes on
    // a page of it, so that pictures drawn one after another from that page go to the renderer as
    // one batch (DrawTexture).
    TexturePtr CreatePicture(SDL_Surface* surface);
    // On for a GPU renderer, where a batch is one draw call instead of one a picture. Off for the
    // software renderers: they draw a batch's quads one by one as copies all the same, and resample
    // a part of a bigger picture, scaled or turned, a little differently from a picture of its own.
    // Pictures already on a page stay there when it is switched.
    void SetAtlas(bool on) { _atlasOn = on; }
    bool AtlasOn() const { return _atlasOn; }
    TextureCache& Textures() { return *_textures; }
    TextCache& Texts() { return *_texts; }

    // --- counters ---
    // Of the frame being drawn, or the last one: what is sent to the renderer, a batch counting once.
    int DrawCallCount() const { return _drawCalls; }
    // Of those, pictures drawn in a batch together with the one before them.
    int BatchedCount() const { return _batched; }
    // The draw calls a GPU renderer of SDL makes of them: it sends draws one after another with
    // the same texture and blending as one, until the clip, the target or a clear comes between.
    int GpuDrawCount() const { return _gpuDraws; }
    int AtlasPages() const;

    // Where the last frame's time went, for a frame log (the caller fills in what it measures
    // around the device): building the draw list, drawing it, showing it; and how much of the
    // screen was drawn again (1 for a whole frame, 0 for a frame kept as shown).
    struct FrameCost {
        double buildMs = 0, drawMs = 0, showMs = 0;
        double drawnShare = 0;
    };
    FrameCost& Cost() { return _cost; }

private:
    // SDL's software renderer draws: off-screen, or into a software window's surface.
    bool SoftwareRenderer() const { return _headless || _softwareWindow; }
    bool TurnInPlace(const Texture& texture, const DrawQuad& quad, const Placed& p, BlendMode blend);
    // Whether all but the outermost rows and columns of a picture are fully covered (known once).
    bool OpaqueInside(const Texture& texture);
    // A software picture's own pixels, locked (SDL_UnlockTexture when done); false where they
    // cannot be read so.
    bool LockPicture(const Texture& texture, PixelBuffer& pixels);
    // The screen's pixels and what a draw there may touch (the region, the quad's clip); false
    // where the screen is not plain memory or a picture is being drawn into.
    bool ScreenPixels(PixelBuffer& screen, PixelRect& clip, const DrawQuad& quad);
    // Upright pictures of one atlas page drawn one after another, not yet sent (DrawTexture): as
    // one SDL_RenderGeometry of a quad each. Sent before anything else reaches the renderer, so
    // the order of drawing (what lies over what) is kept.
    struct Batch {
        SDL_Texture* page = nullptr;
        BlendMode blend = BlendMode::Alpha;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    void FlushBatch();
    void CountGpuDraw(const SDL_Texture* texture, BlendMode blend);
    void BreakGpuRun() { _runOpen = false; }
    void ApplyClip(const PixelRect* clip);
    void SampleNearest(const Texture& texture, bool nearest);
    void ApplyBlend(SDL_Renderer* r, BlendMode blend);
    bool CreateOffscreenTarget(int width, int height);
    void DestroyTarget();
    void UpdateSize();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    std::shared_ptr<int> _rendererLife; // textures check it before freeing themselves
    bool _vsync = false;
    bool _softwareWindow = false;
    std::vector<int> _scenesDrawn; // the scenes loaded when a frame was last drawn
    struct GroupEntry {
        std::uint64_t key;
        TexturePtr tex;
        long frame;
        // The picture turned as it was last drawn, made once it stood still (DrawGroupPicture).
        TexturePtr turned;
        std::uint64_t turnedKey = 0, lastKey = 0;
        int turnedX = 0, turnedY = 0;
        // In software: the picture's pixels as drawn for content `pixelsKey`, and its turned piece
        // (TurnGroupInPlace), turnedW × turnedH at turnedX, turnedY on the screen.
        std::vector<std::uint32_t> pixels, turnedPixels;
        std::uint64_t pixelsKey = 0;
        int turnedW = 0, turnedH = 0;
    };
    bool TurnGroupInPlace(GroupEntry& e, const DrawQuad& quad, const Placed& p, bool plain);
    void ReadGroupPixels(GroupEntry& e);
    std::unordered_map<std::uint64_t, GroupEntry> _groups;
    int _targetW = 0, _targetH = 0; // the screen's size while a target is bound
    ShownFrame _shown;
    // The window's surface is shared memory that the system maps a page at a time as it is first
    // written: some 8 ms at 1080p, which the first frame paid. A thread writes it once while the
    // first screen is set up; whatever uses the surface first waits for it (SurfaceTouched).
    std::thread _surfaceToucher;
    void SurfaceTouched()
    {
        if (_surfaceToucher.joinable()) _surfaceToucher.join();
    }
    bool _hidScenes = false;
    bool _keeping = false; // this frame keeps the shown one: EndFrame has nothing to do
    bool _headless = false;
    bool _drawing = true;
    int _width = 0, _height = 0;
    long _frame = 0;
    int _drawCalls = 0;
    bool _clipOn = false;
    PixelRect _clip;
    bool _regionOn = false; // drawing on the screen is cut to _region
    PixelRect _region;
    bool _keepPixels = false;
    std::vector<ShownPiece> _kept;
    bool _keptValid = false;
    bool _showOnly = false; // EndFrame shows only _showRects
    std::vector<PixelRect> _showRects;
    BlendMode _drawBlend = BlendMode::Alpha;
    std::string _pendingSave;
    bool _lastSaveOk = false;
    std::vector<SDL_Vertex> _sdlVertices; // reused, so geometry costs no allocation once warm
    std::unique_ptr<Batch> _batch;
    int _batched = 0;
    bool _atlasOn = false;
    int _gpuDraws = 0;
    bool _runOpen = false;
    const SDL_Texture* _runTexture = nullptr;
    BlendMode _runBlend = BlendMode::Alpha;
    std::unique_ptr<Atlas> _atlas;
    std::vector<std::uint32_t> _targetPixels;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<TextCache> _texts;
    FrameCost _cost;
};

} // namespace engine
