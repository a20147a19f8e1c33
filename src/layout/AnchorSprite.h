// Anchors a sprite together with the UI rectangles that ride on it (its labels, its badges).
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "layout/AAnchor.h"

namespace Quorvane::AspectRatio {

// The riders count towards the height that is scaled. A sprite 2 high with a label reaching 1
// above it measures 3, so a HeightShare of 0.3 on a visible height of 10 gives scale 1, not 1.5.
class AnchorSprite : public AAnchor {
public:
    struct Links {
        engine::Ref<engine::SpriteRenderer> Sprite;
        std::vector<engine::Ref<engine::RectTransform>> Riders; // measured with the sprite
        Placement Place;
    };
    void Wire(Links links)
    {
        // The base class reads _placement alone, so the placement is copied out before links is
        // moved from.
        _placement = links.Place;
        _links = std::move(links);
    }
    // Riders are not required: measuring skips a missing one.
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Sprite", _links.Sprite); }

protected:
    void CalculateWorldBounds(engine::Bounds& worldBounds) override;

private:
    Links _links;
};

class AnchorSpriteMask : public AAnchor {
public:
    struct Links {
        engine::Ref<engine::SpriteMask> Mask;
        Placement Place;
    };
    void Wire(Links links)
    {
        _placement = links.Place;
        _links = std::move(links);
    }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Mask", _links.Mask); }

protected:
    void CalculateWorldBounds(engine::Bounds& worldBounds) override;

private:
    Links _links;
};

} // namespace Quorvane::AspectRatio
