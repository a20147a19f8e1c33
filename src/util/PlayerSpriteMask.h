// Gives the stylist's mask her figure's sprite every frame.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Util {

class PlayerSpriteMask : public engine::Component {
public:
    void SetTargets(engine::Ref<engine::SpriteRenderer> player, engine::Ref<engine::SpriteMask> mask)
    {
        _player = player;
        _mask = mask;
    }
    void Update() override;

private:
    engine::Ref<engine::SpriteRenderer> _player;
    engine::Ref<engine::SpriteMask> _mask;
};

} // namespace Quorvane::Util
