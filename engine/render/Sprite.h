// A sprite is a picture asset (an SVG under assets/) plus how it sits in the world. It is rasterised
// lazily, at the size it is drawn on screen, so it stays sharp on every phone.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct Sprite {
    std::string Path;           // asset-relative, e.g. "svg/cards/slash.svg"
    Vec2 SizePixels{100, 100};  // natural size of the picture (the SVG's view box), or of Region
    Vec2 Pivot{0.5f, 0.5f};     // 0..1 from the bottom-left
    float PixelsPerUnit = 100.f;
    // A part of the picture (a sheet frame), in the picture's natural pixels from its top-left.
    // Empty means the whole picture.
    PixelRect Region;
    Vec2 PictureSize{100, 100}; // natural size of the whole picture (same as SizePixels without Region)

    Vec2 WorldSize() const { return SizePixels / PixelsPerUnit; }
    bool HasRegion() const { return !Region.Empty(); }
    // Region in 0..1 of the whole picture, for DrawQuad::Source.
    PixelRect RegionUV() const
    {
        if (!HasRegion() || PictureSize.x <= 0.f || PictureSize.y <= 0.f) return {0.f, 0.f, 1.f, 1.f};
        return {Region.X / PictureSize.x, Region.Y / PictureSize.y, Region.W / PictureSize.x,
                Region.H / PictureSize.y};
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
