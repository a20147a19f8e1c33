// A title that steps aside while a panel that covers it is up, so two texts never stand one over
// the other (a dimmed title showing through a pop-up's backdrop reads as clutter, not as depth).
#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace Quorvane::AspectRatio {

class GiveWay : public engine::Component {
public:
    // Set by the builder: this object's pictures and labels hide while any of these objects is
    // active in the scene (and, for one that fades as a group, at least half opaque), or any of these
    // components is enabled in an active object.
    std::vector<engine::Ref<engine::GameObject>> _whileShown;
    std::vector<engine::Ref<engine::Component>> _whileEnabled;
    // Also while any of these, active, covers part of this object on the screen (a bubble that
    // moves about).
    std::vector<engine::Ref<engine::RectTransform>> _whileOver;

    void LateUpdate() override;
    bool GivingWay() const { return _hidden; }

private:
    bool _hidden = false;
};

} // namespace Quorvane::AspectRatio
