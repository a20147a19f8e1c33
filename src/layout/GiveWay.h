// A title that steps aside while a panel that covers it is up, so two texts never stand one over
// the other (a dimmed title showing through a pop-up's backdrop reads as clutter, not as depth).
#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace Quorvane::AspectRatio {

class GiveWay : public engine::Component {
public:
    // This object's pictures and labels hide while any of WhileShown is active in the scene (and, for
    // one that fades as a group, at least half opaque), or any of WhileEnabled is enabled in an
    // active object, or any of WhileOver, active, covers part of this object on the screen (a bubble
    // that moves about).
    struct Links {
        std::vector<engine::Ref<engine::GameObject>> WhileShown;
        std::vector<engine::Ref<engine::Component>> WhileEnabled;
        std::vector<engine::Ref<engine::RectTransform>> WhileOver;
        // A button steps aside whole: its face and everything drawn on it.
        bool WithChildren = false;
    };
    void Wire(Links links) { _links = std::move(links); }
    // For an object that outlives the scenes: each new scene adds its own panel, and the panels of
    // scenes gone are dropped.
    void AlsoWhileShown(engine::GameObject* panel);

    void LateUpdate() override;
    bool GivingWay() const { return _hidden; }

private:
    Links _links;
    bool _hidden = false;
};

} // namespace Quorvane::AspectRatio
