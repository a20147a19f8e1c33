// Anchors a sprite together with the UI rectangles that ride on it (its labels, its badges).
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "layout/AAnchor.h"

namespace Quorvane::AspectRatio {

class AnchorSprite : public AAnchor {
public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::vector<engine::Ref<engine::RectTransform>> _worldUIElements;

protected:
    void CalculateWorldBounds(engine::Bounds& worldBounds) override;
};

class AnchorSpriteMask : public AAnchor {
public:
    engine::Ref<engine::SpriteMask> _mask;

protected:
    void CalculateWorldBounds(engine::Bounds& worldBounds) override;
};

} // namespace Quorvane::AspectRatio
