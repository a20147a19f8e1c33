#include "layout/GiveWay.h"

#include "engine/ui/UI.h"

namespace Quorvane::AspectRatio {

void GiveWay::LateUpdate()
{
    bool hide = false;
    // A panel that is fading in takes the words' place only once it is mostly there, so they are read
    // until then.
    for (const auto& g : _whileShown)
        if (const engine::GameObject* o = g.Get(); o && o->activeInHierarchy()) {
            const auto* group = o->GetComponent<engine::CanvasGroup>();
            if (!group || group->EffectiveAlpha() >= 0.5f) hide = true;
        }
    for (const auto& c : _whileEnabled)
        if (const engine::Component* o = c.Get(); o && o->enabled() && o->gameObject()->activeInHierarchy()) hide = true;
    if (hide == _hidden) return;
    _hidden = hide;
    for (engine::Graphic* graphic : gameObject()->GetComponents<engine::Graphic>()) graphic->SetEnabled(!hide);
}

} // namespace Quorvane::AspectRatio
