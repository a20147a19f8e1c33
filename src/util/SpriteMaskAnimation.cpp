#include "util/SpriteMaskAnimation.h"

namespace Quorvane {

void SpriteMaskAnimation::Start() { StartRoutine(Animate()); }

engine::Routine SpriteMaskAnimation::Animate()
{
    for (;;) {
        if (DeriveFromSpriteRenderer) {
            engine::SpriteMask* m = spritemask.Get();
            engine::SpriteRenderer* r = spriteRenderer.Get();
            if (m && r && m->sprite != r->sprite) m->sprite = r->sprite;
        } else {
            for (size_t i = 0; i < sprite.size(); ++i) {
                if (engine::SpriteMask* m = spritemask.Get()) m->sprite = sprite[i];
                co_await engine::WaitForSeconds(TimeBetweenFrames);
            }
        }
        // Once per frame at most, so an empty list never spins within one frame.
        co_await engine::WaitForEndOfFrame();
    }
}

} // namespace Quorvane
