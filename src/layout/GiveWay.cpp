/*
 * Decides each frame whether this object's graphics must hide, and switches them only when the
 * answer changes. Panels, enabled components and overlapping rectangles are tested in turn, and
 * any one of them is enough to hide.
 */
#include "layout/GiveWay.h"

#include <algorithm>

#include "engine/ui/UI.h"

namespace Quorvane::AspectRatio {

namespace {
// The screen box of a rectangle, as its lowest and highest corner.
void ScreenBox(engine::RectTransform& rect, engine::Vec2& min, engine::Vec2& max)
{
    engine::Vec2 corners[4];
    rect.GetScreenCorners(corners);
    // Starting from a real corner gives the enclosing box of a turned rectangle too, wherever it
    // lies on the screen.
    min = max = corners[0];
    for (const engine::Vec2& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
}
} // namespace

void GiveWay::AlsoWhileShown(engine::GameObject* panel)
{
    auto& shown = _links.WhileShown;
    // Refs whose object is gone are dropped before the new panel is added, so the list does not
    // grow with every scene.
    shown.erase(std::remove_if(shown.begin(), shown.end(), [](const engine::Ref<engine::GameObject>& g) { return !g; }),
                shown.end());
    shown.emplace_back(panel);
}

void GiveWay::LateUpdate()
{
    bool hide = false;
    // A panel that is fading in takes the words' place only once it is mostly there, so they are read
    // until then.
    for (const auto& g : _links.WhileShown)
        if (const engine::GameObject* o = g.Get(); o && o->activeInHierarchy()) {
            const auto* group = o->GetComponent<engine::CanvasGroup>();
            // A panel without a group counts as soon as it is active.
            if (!group || group->EffectiveAlpha() >= 0.5f) hide = true;
        }
    for (const auto& c : _links.WhileEnabled)
        if (const engine::Component* o = c.Get(); o && o->enabled() && o->gameObject()->activeInHierarchy()) hide = true;
    if (engine::RectTransform* mine = transform().rect(); mine && !hide)
        for (const auto& r : _links.WhileOver)
            if (engine::RectTransform* over = r.Get(); over && over->gameObject()->activeInHierarchy()) {
                engine::Vec2 a0, a1, b0, b1;
                ScreenBox(*mine, a0, a1);
                ScreenBox(*over, b0, b1);
                // Strict comparisons: boxes that only touch do not overlap, as with one spanning 0
                // to 10 and the other 10 to 20.
                if (a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y) hide = true;
            }
    if (hide == _hidden) return;
    _hidden = hide;
    const std::vector<engine::Graphic*> graphics = _links.WithChildren
                                                       ? gameObject()->GetComponentsInChildren<engine::Graphic>(true)
                                                       : gameObject()->GetComponents<engine::Graphic>();
    for (engine::Graphic* graphic : graphics) graphic->SetEnabled(!hide);
}

} // namespace Quorvane::AspectRatio
