#include "combat_ui/ButtonGlow.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"

namespace Quorvane::Combat::UI {

void StartButtonGlow(engine::CanvasGroup* glow)
{
    if (!glow) return;
    engine::TweenManager::KillAll(glow);
    glow->alpha = 0.f;
    auto get = [glow] { return glow->alpha; };
    auto set = [glow](float a) { glow->alpha = a; };
    engine::Sequence::Create(glow)
        .Append(engine::Tween::To(glow, get, set, 1.f, 0.75f).SetEase(engine::Ease::OutCirc))
        .Append(engine::Tween::To(glow, get, set, 0.f, 0.75f).SetEase(engine::Ease::InCirc))
        .SetDelay(0.75f)
        .SetLoops(-1);
}

} // namespace Quorvane::Combat::UI
