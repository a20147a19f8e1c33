// A timed list of sprite-mask frames, or (DeriveFromSpriteRenderer) the renderer's own sprite taken
// at the end of every frame; the flag is read again after each pass. An empty list with the flag
// off waits frame after frame and leaves the mask alone.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane {

class SpriteMaskAnimation : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::SpriteMask> Mask;
        // The mask's frames, each shown for TimeBetweenFrames seconds.
        std::vector<engine::SpritePtr> Frames;
        float TimeBetweenFrames = 0.1f;
        // Only read while the mask follows the renderer.
        engine::Ref<engine::SpriteRenderer> Renderer;
        bool DeriveFromSpriteRenderer = false;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Mask", _links.Mask); }
    // Switches between the frame list and the renderer while the game runs; taken after the pass
    // under way.
    void SetDeriveFromSpriteRenderer(bool derive) { _links.DeriveFromSpriteRenderer = derive; }

    void Start() override;

private:
    Links _links;
    engine::Routine Animate();
};

} // namespace Quorvane
