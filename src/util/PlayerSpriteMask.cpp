#include "util/PlayerSpriteMask.h"

namespace Quorvane::Util {

void PlayerSpriteMask::Update()
{
    engine::SpriteMask* m = _mask.Get();
    engine::SpriteRenderer* r = _player.Get();
    if (m && r) m->sprite = r->sprite;
}

} // namespace Quorvane::Util
