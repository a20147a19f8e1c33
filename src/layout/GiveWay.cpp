#include "layout/GiveWay.h"

#include "engine/ui/UI.h"

namespace Quorvane::AspectRatio {

void GiveWay::LateUpdate()
{
    bool hide = false;
    for (const auto& g : _whileShown)
        if (const engine::GameObject* o = g.Get(); o && o->activeInHierarchy()) hide = true;
    for (const auto& c : _whileEnabled)
        if (const engine::Component* o = c.Get(); o && o->enabled() && o->gameObject()->activeInHierarchy()) hide = true;
    if (hide == _hidden) return;
    _hidden = hide;
    for (engine::Graphic* graphic : gameObject()->GetComponents<engine::Graphic>()) graphic->SetEnabled(!hide);
}

} // namespace Quorvane::AspectRatio
