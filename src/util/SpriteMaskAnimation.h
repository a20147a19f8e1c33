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
    bool DeriveFromSpriteRenderer = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::SpritePtr> sprite;
    engine::Ref<engine::SpriteMask> spritemask;
    float TimeBetweenFrames = 0.1f;

    void Start() override;

private:
    engine::Routine Animate();
};

} // namespace Quorvane
