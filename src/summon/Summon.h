// The two pictures of one demon, and the demons of the three summon kinds.
#pragma once
#include "engine/render/Sprite.h"

namespace Quorvane::Combat {

class Summon {
public:
    engine::SpritePtr GeneralPose; // the demon's normal picture
    engine::SpritePtr ActionPose;  // shown for 1 second when the demon acts
};

// One demon for each summon kind.
struct SummonPictures {
    Summon Attack;
    Summon Defense;
    Summon Status;
};

} // namespace Quorvane::Combat
