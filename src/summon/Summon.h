// The two pictures of one demon.
#pragma once
#include "engine/render/Sprite.h"

namespace Quorvane::Combat {

class Summon {
public:
    engine::SpritePtr GeneralPose; // the demon's normal picture
    engine::SpritePtr ActionPose;  // shown for 1 second when the demon acts
};

} // namespace Quorvane::Combat
