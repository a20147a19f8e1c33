// Keeps a sprite mask on a renderer's sprite, looked at after all updates, so a renderer that an
// animator or a sprite sheet changes during the frame is matched in the same frame.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane {

class AnimatedMask : public engine::Component {
public:
    engine::Ref<engine::SpriteMask> mask;
    engine::Ref<engine::SpriteRenderer> targetRenderer;

    void LateUpdate() override;
};

} // namespace Quorvane
