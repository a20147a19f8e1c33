// SVG pictures become textures at the size they are drawn. Sizes are bucketed (see Bucket) so a
// sprite that is tweening in scale reuses one texture instead of being rasterised every frame;
// textures are kept by (picture, bucket) and the least recently used go once the budget is passed.
// Sprites::Load reads a picture's natural size and keeps one Sprite per path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace engine {

class RenderDevice;

class TextureCache {
public:
    explicit TextureCache(RenderDevice& device);
    ~TextureCache();

    // The texture for a sprite drawn at drawW × drawH screen pixels (of its region, if it has
    // one); nullptr while drawing is disabled, or when the picture cannot be read (logged once).
    // `upright`: the caller draws the whole picture unrotated. Such a picture asked for at one size
    // SettleFrames drawn frames running (a background, a button at rest) is then rasterised at
    // exactly that size (Texture::PixelExact): a copy pixel for pixel costs the software renderer
    // and a software GL driver a fraction of a scaled, filtered one. While its size moves (a
    // tween) the bucketed raster serves; once made at its exact size, that raster serves whenever
    // it is asked for at that size, turned too (the screen's shake).
    const Texture* Get(const Sprite& sprite, float drawW, float drawH, bool upright = false);
    // The same for a picture by path and natural size.
    const Texture* GetPicture(const std::string& path, Vec2 naturalSize, float drawW, float drawH,
                              bool upright = false);
    static constexpr int SettleFrames = 20;

    // What a frame is about to draw: a picture, drawn at w × h pixels, upright or not (as for Get).
    struct Request {
        const Sprite* sprite;
        float w, h;
        bool upright;
    };
    // Before a frame is drawn, with every picture it will ask for. Those not made yet are
    // rasterised side by side (the first frame of a screen asks for a dozen at once, which held
    // up its first picture); with `dropOthers` (a scene came or went) every texture this frame
    // does not draw goes first, so the old screen's pictures and the new one's are not all held
    // at once.
    // With `hiddenMore`, the frame hides pictures it will show later: one made ahead (RasterAhead)
    // that it did not ask for is kept for them.
    void Prepare(const std::vector<Request>& requests, bool dropOthers, bool hiddenMore = false);

    // The raster size used for a longest side of `pixels`: a multiple of 8 up to 64, of 32 up to
    // 256, then steps of 1.25× (rounded up to 32); at most MaxTextureSide. The screen's longest
    // side, when given, is a step of its own: backgrounds and other full-screen art are drawn at
    // that size, and the next 1.25× step would rasterise and hold up to half as many pixels again.
    static int Bucket(float pixels, int screenSide = 0);
    // The raster Prepare makes for a picture of `natural` size drawn at drawW × drawH on a screen
    // whose longest side is `screenSide`: its bucket (0: none) and its size in pixels.
    static int BucketSize(Vec2 natural, float drawW, float drawH, int screenSide, int& w, int& h);

    // Starts making a picture's raster on threads of its own while the window is still opening
    // (that takes tens of milliseconds, and the first screen's background as long again): `path`
    // drawn whole at drawW × drawH on a screen of longest side `screenSide`. The first Prepare that
    // wants that very raster takes it; any Prepare drops it otherwise, so a guess that was wrong
    // (another screen size) only costs the work. Does nothing in a browser (no threads there).
    static void RasterAhead(const std::string& path, Vec2 natural, float drawW, float drawH, int screenSide);
    // Waits for a raster started ahead and frees it.
    static void DropAhead();
    static constexpr int MaxTextureSide = 4096;

    void SetBudgetBytes(size_t bytes) { _budget = bytes; }
    size_t BudgetBytes() const { return _budget; }
    // Pictures no frame has drawn for IdleFrames drawn frames (the sizes a card passed through as it
    // was dealt, a figure that has left) go while the cache holds more than this floor.
    void SetIdleFloorBytes(size_t bytes) { _idleFloor = bytes; }
    size_t IdleFloorBytes() const { return _idleFloor; }
    static constexpr long IdleFrames = 90;
    // A size a picture has moved on from (one a dealt card passed through as it grew) goes sooner:
    // once no frame has drawn it for this many frames while the picture was drawn at another size
    // since. Other cards of the same deal still find it; the next deal makes it again.
    static constexpr long PassedFrames = 10;
    size_t BytesUsed() const { return _bytes; }
    int Count() const { return static_cast<int>(_entries.size()); }
    long RasterCount() const { return _rasters; } // pictures rasterised so far
    long BandedCount() const { return _banded; }  // of which made in bands (the big ones)
    void Clear();
    // Called by the device at the end of a frame: evicts the oldest beyond the budget, never
    // anything handed out during this frame.
    void EndFrame(long frame);
    // Frees every texture not used since `frame` (the pictures of a scene that is gone).
    void DropUnusedSince(long frame);

private:
    struct Entry {
        std::uint64_t Key;
        TexturePtr Tex;
        long LastFrame;
    };
    int PathId(const std::string& path);
    // The least recently used go while more than `limit` is held, none drawn since `keepFrame`.
    void Evict(long keepFrame, size_t limit);
    std::uint64_t BucketKey(int id, Vec2 naturalSize, float drawW, float drawH) const;
    void Drop(std::unordered_map<std::uint64_t, std::list<Entry>::iterator>::iterator found);
    // Frees one texture; the next entry of the list.
    std::list<Entry>::iterator Erase(std::list<Entry>::iterator it);
    const Texture* Find(std::uint64_t key, long frame);
    // `inBands`: a big picture is made in bands side by side (RasterBanded), as a frame's missing
    // pictures are (Prepare).
    const Texture* Raster(int id, std::uint64_t key, int w, int h, bool exact, long frame, bool inBands = false);
    bool Read(int id, std::string& data);
    const Texture* Insert(int id, std::uint64_t key, SDL_Surface* surface, bool opaque, bool exact,
                          const std::string& error, long frame);
    const Texture* RasterBanded(std::uint64_t key, const std::string& data, int w, int h, bool exact, long frame);
    const Texture* Adopt(std::uint64_t key, TexturePtr tex, bool exact, long frame);
    // The raster started ahead for this picture at w × h, as a texture; nullptr when there is none.
    const Texture* TakeAhead(int id, std::uint64_t key, int w, int h, long frame);
    static std::uint64_t ExactKey(int id, int w, int h);
    // The rasteriser keeps a picture's proportions: one drawn out of them (a stretched button)
    // cannot be made at its drawn size within a pixel, and a scaled copy serves.
    static bool KeepsProportions(Vec2 natural, int w, int h);
    // How many drawn frames running a picture has been asked for at one exact size, by exact key.
    struct Settling {
        long lastFrame;
        int frames;
    };
    std::unordered_map<std::uint64_t, Settling> _settling;
    std::vector<std::uint64_t> _superseded; // bucketed rasters replaced by an exact one this frame
    long _exactFrame = -1;                  // the last frame that made a raster at its exact size

    RenderDevice& _device;
    size_t _budget = 64u * 1024u * 1024u;
    size_t _idleFloor = 16u * 1024u * 1024u;
    size_t _bytes = 0;
    long _rasters = 0, _banded = 0;
    std::unordered_map<std::string, int> _pathIds;
    std::vector<std::string> _paths;
    std::vector<bool> _failed; // by path id: could not be read, do not retry every frame
    std::vector<long> _drawn;  // by path id: the last frame that drew the picture at any size
    static int KeyId(std::uint64_t key);
    std::list<Entry> _lru;     // most recently used first
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> _entries;
};

class Sprites {
public:
    // The sprite of an SVG asset, with its natural size read from the file; one per path.
    // nullptr (and an error naming the file) when the file is missing or has no readable size.
    static SpritePtr Load(const std::string& path);
    static void Clear();
    // Natural size of an SVG document: the root tag's width/height, else its viewBox.
    static bool ReadSvgSize(const std::string& svgText, Vec2& size);
};

} // namespace engine
