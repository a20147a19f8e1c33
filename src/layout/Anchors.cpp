// The bounds of each kind of anchored object.
#include "layout/AnchorRect.h"
#include "layout/AnchorSprite.h"

namespace Quorvane::AspectRatio {

using namespace engine;

namespace {
void GrowByCorners(Bounds& b, const std::vector<Ref<RectTransform>>& rects)
{
    for (const auto& r : rects) {
        RectTransform* rect = r.Get();
        if (!rect) continue;
        // Corners follow the rectangle's placement as the layout pass last wrote it; lay out first so
        // a rectangle measured in the frame it was made is where it will be drawn.
        rect->Layout();
        Vec2 corners[4];
        rect->GetWorldCorners(corners);
        for (const Vec2& c : corners) b.Encapsulate(c);
    }
}
} // namespace

void AnchorRect::CalculateWorldBounds(Bounds& worldBounds)
{
    worldBounds = Bounds{};
    GrowByCorners(worldBounds, _links.Rects);
}

void AnchorSprite::CalculateWorldBounds(Bounds& worldBounds)
{
    worldBounds = _links.Sprite->WorldBounds();
    GrowByCorners(worldBounds, _links.Riders);
}

void AnchorSpriteMask::CalculateWorldBounds(Bounds& worldBounds)
{
    worldBounds = _links.Mask->WorldBounds();
}

} // namespace Quorvane::AspectRatio
