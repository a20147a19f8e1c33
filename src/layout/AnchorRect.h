// Anchors a group of UI rectangles in the world (a world canvas and its parts) as one.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UI.h"
#include "layout/AAnchor.h"

namespace Quorvane::AspectRatio {

class AnchorRect : public AAnchor {
public:
    std::vector<engine::Ref<engine::RectTransform>> _rectTransforms;

protected:
    // The world origin always lies inside: the group is measured from where the scene put it.
    void CalculateWorldBounds(engine::Bounds& worldBounds) override;
};

} // namespace Quorvane::AspectRatio
