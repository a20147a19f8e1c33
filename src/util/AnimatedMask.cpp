#include "util/AnimatedMask.h"

namespace Quorvane {

void AnimatedMask::LateUpdate()
{
    engine::SpriteMask* m = mask.Get();
    engine::SpriteRenderer* r = targetRenderer.Get();
    if (m && r && m->sprite != r->sprite) m->sprite = r->sprite;
}

} // namespace Quorvane
