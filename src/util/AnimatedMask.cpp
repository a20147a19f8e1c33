/*
 * Writes the mask's sprite only when it differs from the target's.
 */
#include "util/AnimatedMask.h"

namespace Quorvane {

void AnimatedMask::LateUpdate()
{
    if (_links.Mask->sprite != _links.Target->sprite) _links.Mask->sprite = _links.Target->sprite;
}

} // namespace Quorvane
