// A sprite is a picture asset (an SVG under assets/) plus how it sits in the world. It is rasterised
// lazily, at the size it is drawn on screen, so it stays sharp on every phone.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    std::string Path;           // asset-relative, e.g. "svg/cards/slash.svg"
    Vec2 SizePixels{100, 100};  // natural size of the picture (the SVG's view box)
    Vec2 Pivot{0.5f, 0.5f};     // 0..1 from the bottom-left
    float PixelsPerUnit = 100.f;
    Vec2 WorldSize() const { return SizePixels / PixelsPerUnit; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
