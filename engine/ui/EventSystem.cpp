/*
 * Turns queued input events into calls on handler components. For each event, Process updates
 * Input, finds the hit object with RaycastTop, refreshes the hover chain, and sends down, drag, up
 * or click to objects that Bubble finds by walking up from the hit. One static State keeps the
 * hover chain, the press, click and drag targets and the shared event data between events and
 * between calls, so a press and its release may arrive in different frames.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
struct State {
    std::vector<Ref<GameObject>> hoverChain; // hit object up to its root
    Ref<GameObject> pressTarget, clickTarget, dragTarget;
    PointerEventData data;
    bool pressed = false;
};
State& S()
{
    static State s;
    return s;
}

// A hidden or inactive object, or a disabled component, takes no pointer event: a card held when its
// hand hides must not be played by the release that follows.
template <class H> GameObject* Bubble(GameObject* g)
{
    // The search starts at g itself, so the nearest handler wins; a null g gives nullptr.
    for (; g; g = g->transform().parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && c->template As<H>()) return g;
    return nullptr;
}

template <class H, class F> void Send(GameObject* g, F&& call)
{
    // Tested again here because an earlier handler in the same event may have hidden or destroyed
    // the object.
    if (!g || !g->IsAlive() || !g->activeInHierarchy()) return;
    // Handlers are collected before the first call because a call may add or remove components,
    // which would upset a loop over components(). Each one is then tested again just before its
    // own call.
    std::vector<Ref<Component>> targets;
    for (auto& c : g->components())
        if (c->isActiveAndEnabled() && c->template As<H>()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (t && t->isActiveAndEnabled()) call(*t->template As<H>());
}

// Objects hidden since they were entered leave the hover chain without a leave event (they take no
// events); shown again, they are entered afresh.
void PruneHidden(std::vector<Ref<GameObject>>& chain)
{
    chain.erase(std::remove_if(chain.begin(), chain.end(),
                               [](const Ref<GameObject>& r) { return !r || !r->activeInHierarchy(); }),
                chain.end());
}

std::vector<Ref<GameObject>> ChainOf(GameObject* hit)
{
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = hit; g; g = g->transform().parent()) chain.emplace_back(g);
    return chain;
}

bool InChain(const std::vector<Ref<GameObject>>& chain, GameObject* g)
{
    for (auto& r : chain)
        if (r.Get() == g) return true;
    return false;
}

void UpdateHover(GameObject* hit)
{
    State& s = S();
    auto newChain = ChainOf(hit);
    auto old = s.hoverChain;
    // The new chain is stored before handlers run, and both loops use local copies, so a handler
    // that changes the hover state cannot disturb them. Moving from child B to child C of the same
    // parent sends exit to B and enter to C; the parent is in both chains and gets neither.
    s.hoverChain = newChain;
    for (auto& r : old)
        if (r && !InChain(newChain, r.Get()))
            Send<IPointerExitHandler>(r.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    // Walked backwards so that parents are entered before their children; exits above go from
    // child to parent.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (*it && !InChain(old, it->Get()))
            Send<IPointerEnterHandler>(it->Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}
} // namespace

GameObject* EventSystem::RaycastTop(Vec2 screen)
{
    const auto& picks = RenderSystem::Current().picks;
    // Later picks win over earlier ones. The life token is tested before the object is touched,
    // since a pick can outlive its object.
    for (auto it = picks.rbegin(); it != picks.rend(); ++it) {
        auto l = it->life.lock();
        if (!l || !l->alive) continue;
        if (!it->object->activeInHierarchy()) continue;
        if (RenderSystem::PointInQuad(screen, it->corners)) return it->object;
    }
    return nullptr;
}

GameObject* EventSystem::Hovered()
{
    auto& c = S().hoverChain;
    return c.empty() ? nullptr : c.front().Get();
}

void EventSystem::Process()
{
    State& s = S();
    for (const Input::Event& e : Input::TakeQueue()) {
        Input::Apply(e);
        PruneHidden(s.hoverChain);
        // Must come before position is overwritten: a pointer going from x 100 to x 130 gives a
        // delta of 30.
        s.data.delta = e.position - s.data.position;
        s.data.position = e.position;
        s.data.finger = e.finger;
        GameObject* hit = RaycastTop(e.position);
        switch (e.kind) {
        case Input::Event::Kind::Move:
            UpdateHover(hit);
            // Drags go to the object chosen at the press, not to the current hit, so a drag
            // continues outside its bounds.
            if (s.pressed && s.dragTarget)
                Send<IDragHandler>(s.dragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(s.data); });
            break;
        case Input::Event::Kind::Down: {
            UpdateHover(hit);
            s.pressed = true;
            s.data.button = e.button;
            s.data.pressPosition = e.position;
            GameObject* down = Bubble<IPointerDownHandler>(hit);
            GameObject* click = Bubble<IPointerClickHandler>(hit);
            // Without a down handler the click object counts as pressed, so it still gets the
            // release and appears in pointerPress.
            s.pressTarget = down ? down : click;
            s.clickTarget = click;
            s.dragTarget = Bubble<IDragHandler>(hit);
            s.data.pointerPress = s.pressTarget.Get();
            if (down) Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
            break;
        }
        case Input::Event::Kind::Up: {
            if (!s.pressed) break;
            s.pressed = false;
            s.data.button = e.button;
            if (s.pressTarget)
                Send<IPointerUpHandler>(s.pressTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
            // Looked up after the up handlers have run, so one that hides the object also prevents
            // its click. Press and release must bubble to the same object: down on one button and
            // up on another clicks neither.
            GameObject* click = Bubble<IPointerClickHandler>(hit);
            if (click && s.clickTarget && click == s.clickTarget.Get())
                Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
            // Cleared only after the handlers, which can still read pointerPress during up and
            // click.
            s.pressTarget.Reset();
            s.clickTarget.Reset();
            s.dragTarget.Reset();
            s.data.pointerPress = nullptr;
            // A finger that lifts leaves nothing hovered, so the next touch enters afresh; a mouse
            // stays where it is.
            if (e.finger) UpdateHover(nullptr);
            break;
        }
        }
    }
}

void EventSystem::Reset()
{
    // Forgets hover and press without sending exit or up events.
    S() = State{};
}


} // namespace engine
