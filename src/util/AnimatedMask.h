// Keeps a sprite mask on a renderer's sprite, looked at after all updates, so a renderer that an
// animator or a sprite sheet changes during the frame is matched in the same frame.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane {

class AnimatedMask : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::SpriteMask> Mask;
        engine::Ref<engine::SpriteRenderer> Target;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Mask", _links.Mask).Require("Target", _links.Target);
    }

    void LateUpdate() override;

private:
    Links _links;
};

} // namespace Quorvane
