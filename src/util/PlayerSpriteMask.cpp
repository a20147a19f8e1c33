/*
 * Runs in Update, so a sprite changed later in the frame reaches the mask next frame.
 */
#include "util/PlayerSpriteMask.h"

namespace Quorvane::Util {

void PlayerSpriteMask::Update()
{
    _links.Mask->sprite = _links.Figure->sprite;
}

} // namespace Quorvane::Util
