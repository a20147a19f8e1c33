// Gives the stylist's mask her figure's sprite every frame.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Util {

// Update dereferences both links without a check, so they must be wired before the first update
// and stay valid while the component runs.
class PlayerSpriteMask : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::SpriteRenderer> Figure;
        engine::Ref<engine::SpriteMask> Mask;
    };
    void Wire(Links links) { _links = std::move(links); }
    // Both links are required because Update uses both on every call.
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Figure", _links.Figure).Require("Mask", _links.Mask);
    }
    void Update() override;

private:
    Links _links;
};

} // namespace Quorvane::Util
