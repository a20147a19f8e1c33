/*
 * Reapplies the inverse scale on every update, so a changed canvas factor or a new child is picked
 * up.
 */
#include "summon/ScreenPixelSpace.h"

#include "engine/ui/UI.h"

namespace Quorvane::Minigame {

void ScreenPixelSpace::Apply()
{
    engine::RectTransform* rect = transform().rect();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    const float f = canvas ? canvas->ScaleFactor() : 1.f;
    // A factor of zero would divide by zero below.
    if (f <= 0.f) return;
    transform().localScale = {1.f / f, 1.f / f, 1.f};
    for (engine::GameObject* child : transform().children()) child->transform().localScale = {f, f, 1.f};
}

} // namespace Quorvane::Minigame
