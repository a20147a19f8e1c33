#include "util/SpriteMaskAnimation.h"

namespace Quorvane {

void SpriteMaskAnimation::Start() { StartRoutine(Animate()); }

engine::Routine SpriteMaskAnimation::Animate()
{
    for (;;) {
        if (_links.DeriveFromSpriteRenderer) {
            engine::SpriteRenderer* r = _links.Renderer.Get();
            if (r && _links.Mask->sprite != r->sprite) _links.Mask->sprite = r->sprite;
        } else {
            for (size_t i = 0; i < _links.Frames.size(); ++i) {
                _links.Mask->sprite = _links.Frames[i];
                co_await engine::WaitForSeconds(_links.TimeBetweenFrames);
            }
        }
        // Once per frame at most, so an empty list never spins within one frame.
        co_await engine::WaitForEndOfFrame();
    }
}

} // namespace Quorvane
