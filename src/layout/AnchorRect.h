// Anchors a group of UI rectangles in the world (a world canvas and its parts) as one.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UI.h"
#include "layout/AAnchor.h"

namespace Quorvane::AspectRatio {

class AnchorRect : public AAnchor {
public:
    struct Links {
        std::vector<engine::Ref<engine::RectTransform>> Rects;
        Placement Place;
    };
    void Wire(Links links)
    {
        _placement = links.Place;
        _links = std::move(links);
    }
    void CheckLinks(engine::LinkCheck& check) const override { check.RequireEach("Rects", _links.Rects); }

protected:
    // The world origin always lies inside: the group is measured from where the scene put it.
    void CalculateWorldBounds(engine::Bounds& worldBounds) override;

private:
    Links _links;
};

} // namespace Quorvane::AspectRatio
