/*
 * Puts a throwaway copy of a played card on screen, takes input away from it, and either flies it
 * to a point above the target or, with reduced motion, fades it on the spot. Fly only starts the
 * tweens and returns their length at once, so the waiting is the caller's. The copy lives as long
 * as its tweens: one of them destroys it on completing.
 */
#include "combat_ui/CardFlight.h"

#include "core/Accessibility.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "hand/CardDraggable.h"
#include "hand/CardFormatter.h"

namespace Quorvane::Combat::UI {

using engine::Ease;
using engine::Tween;
using engine::Vec3;

float CardFlight::Fly(const Quorvane::Deck::Card::CardFormatter* view, const engine::GameObject* target)
{
    // Checked before anything is created, so a refused flight leaves no copy behind and costs the
    // caller no wait.
    if (!view || !view->Info() || !target) return 0.f;
    engine::GameObject* card = engine::Instantiate(_links.CardTemplate);
    card->name = "Flying Card";
    // Only looked at: no dragging, and no finger finds it.
    if (auto* drag = card->GetComponent<Quorvane::CardDraggable>()) engine::DestroyImmediate(drag);
    for (auto* g : card->GetComponentsInChildren<engine::Graphic>(true)) g->raycastTarget = false;
    if (auto* formatter = card->GetComponent<Quorvane::Deck::Card::CardFormatter>()) formatter->Initialize(view->Info());

    engine::Transform& t = card->transform();
    t.SetPosition(view->transform().position());
    t.SetRotation(view->transform().rotation());
    // The copy is created without naming a parent, so the view's world scale goes in as its local
    // scale.
    t.localScale = view->transform().lossyScale();
    // Worked out once: a target that moves during the flight is not followed.
    const Vec3 aim = target->transform().position() + Vec3{0, _aimHeight, 0};
    // A share of the starting scale, not an absolute size: a card at 2 ends at 0.7.
    const Vec3 endScale = t.localScale * _endScale;

    if (Core::Accessibility::ReducedMotion()) {
        // The card stays where the finger let it go and fades there, in the flight's own time.
        auto* canvas = card->GetComponentInChildren<engine::Canvas>();
        engine::GameObject* faded = canvas ? canvas->gameObject() : card;
        auto* group = faded->GetComponent<engine::CanvasGroup>();
        if (!group) group = faded->AddComponent<engine::CanvasGroup>();
        group->interactable = group->blocksRaycasts = false;
        // The group may sit on a child canvas, yet completion destroys the whole card.
        Tween::To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.f, FlightSeconds)
            .SetEase(Ease::InQuad)
            .SetUnscaled(true)
            .OnComplete([card] { engine::Destroy(card); });
        return FlightSeconds;
    }
    // Real time, like the wait of the play it leads: a hit-stop elsewhere does not hold it up.
    Tween::To(card, [&t] { return t.position(); }, [&t](Vec3 p) { t.SetPosition(p); }, aim, FlightSeconds)
        .SetEase(Ease::InQuad)
        .SetUnscaled(true);
    Tween::To(card, [&t] { return t.localScale; }, [&t](Vec3 s) { t.localScale = s; }, endScale, FlightSeconds)
        .SetEase(Ease::InQuad)
        .SetUnscaled(true);
    // All three tweens last FlightSeconds, so this one alone carries the destruction; a longer one
    // beside it would be cut off.
    Tween::To(card, [&t] { return t.localRotation; }, [&t](float r) { t.localRotation = r; }, 0.f, FlightSeconds)
        .SetUnscaled(true)
        .OnComplete([card] { engine::Destroy(card); });
    return FlightSeconds;
}

} // namespace Quorvane::Combat::UI
