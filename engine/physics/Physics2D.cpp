#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {

struct Pair {
    std::uint64_t idA, idB; // idA < idB: creation order
    Collider2D* a;
    Collider2D* b;
    bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
};

struct Live {
    Collider2D* collider;
    GameObject* object;
    WorldShape2D shape;
    std::uint64_t id;
    bool trigger;
};

struct Event {
    Ref<Collider2D> a, b;
    bool enter;
};

struct World {
    std::vector<Collider2D*> colliders; // creation order
    std::vector<Pair> touching;         // after the last step, sorted
    // Scratch kept between steps so a step allocates nothing once warm.
    std::vector<Live> live;
    std::vector<Pair> now;
    std::vector<Event> events;
};
// Never destroyed: objects still alive when the program ends unhook themselves from it.
World& W()
{
    static auto* w = new World();
    return *w;
}

void Notify(Collider2D& self, Collider2D& other, bool enter)
{
    GameObject* g = self.gameObject();
    if (!g) return;
    // Taken first: a handler may add or remove components while we call them.
    std::vector<Ref<Component>> handlers;
    for (ITriggerHandler* h : g->GetComponents<ITriggerHandler>())
        if (auto* c = dynamic_cast<Component*>(h)) handlers.emplace_back(c);
    Ref<Collider2D> otherRef(&other);
    for (const Ref<Component>& r : handlers) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled() || !otherRef) continue;
        auto* h = c->As<ITriggerHandler>();
        if (!h) continue;
        try {
            if (enter)
                h->OnTriggerEnter2D(other);
            else
                h->OnTriggerExit2D(other);
        } catch (const std::exception& e) {
            Log::Error(std::string(enter ? "OnTriggerEnter2D" : "OnTriggerExit2D") + " of " + g->name + ": " + e.what());
        }
    }
}

} // namespace

const std::vector<Collider2D*>& Physics2D::All() { return W().colliders; }

void Physics2D::InstallSystem()
{
    if (Engine::HasSystem("physics2d")) return;
    Engine::AddSystem(Phase::AfterRoutines, "physics2d", [] { Physics2D::Step(); });
}

void Physics2D::Step()
{
    World& w = W();
    w.live.clear();
    for (Collider2D* c : w.colliders) {
        GameObject* g = c->gameObject();
        if (!g || g->IsPendingDestroy() || !c->isActiveAndEnabled()) continue;
        w.live.push_back({c, g, c->WorldShape(), c->InstanceId(), c->isTrigger});
    }
    // Colliders are kept in creation order, so the pairs come out sorted by (idA, idB).
    w.now.clear();
    const size_t n = w.live.size();
    for (size_t i = 0; i < n; ++i) {
        const Live& a = w.live[i];
        for (size_t j = i + 1; j < n; ++j) {
            const Live& b = w.live[j];
            if (a.object == b.object || !(a.trigger || b.trigger)) continue;
            if (a.shape.max.x < b.shape.min.x || b.shape.max.x < a.shape.min.x || a.shape.max.y < b.shape.min.y ||
                b.shape.max.y < a.shape.min.y)
                continue;
            if (!Collider2D::Overlap(a.shape, b.shape)) continue;
            if (a.id < b.id)
                w.now.push_back({a.id, b.id, a.collider, b.collider});
            else
                w.now.push_back({b.id, a.id, b.collider, a.collider});
        }
    }
    std::sort(w.now.begin(), w.now.end());

    w.events.clear();
    size_t i = 0, j = 0;
    while (i < w.touching.size() || j < w.now.size()) {
        if (j == w.now.size() || (i < w.touching.size() && w.touching[i] < w.now[j])) {
            w.events.push_back({Ref<Collider2D>(w.touching[i].a), Ref<Collider2D>(w.touching[i].b), false});
            ++i;
        } else if (i == w.touching.size() || w.now[j] < w.touching[i]) {
            w.events.push_back({Ref<Collider2D>(w.now[j].a), Ref<Collider2D>(w.now[j].b), true});
            ++j;
        } else {
            ++i, ++j;
        }
    }
    w.touching.swap(w.now);
    // Exits first: a handler that moves a touch area from one target to the next hears the leave
    // before the arrival.
    std::stable_partition(w.events.begin(), w.events.end(), [](const Event& e) { return !e.enter; });

    // Handlers may create or destroy colliders: walk a copy, and check both sides before each call.
    const size_t count = w.events.size();
    for (size_t k = 0; k < count && k < w.events.size(); ++k) {
        const Event e = w.events[k];
        if (Collider2D* a = e.a.Get(); a && e.b) Notify(*a, *e.b.Get(), e.enter);
        if (Collider2D* b = e.b.Get(); b && e.a) Notify(*b, *e.a.Get(), e.enter);
    }
}

int Physics2D::ContactCount() { return static_cast<int>(W().touching.size()); }

bool Physics2D::AreTouching(const Collider2D& a, const Collider2D& b)
{
    for (const Pair& p : W().touching)
        if ((p.a == &a && p.b == &b) || (p.a == &b && p.b == &a)) return true;
    return false;
}

void Physics2D::Add(Collider2D* c)
{
    InstallSystem();
    W().colliders.push_back(c);
}

void Physics2D::Remove(Collider2D* c)
{
    World& w = W();
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), c), w.colliders.end());
    w.touching.erase(std::remove_if(w.touching.begin(), w.touching.end(),
                                    [c](const Pair& p) { return p.a == c || p.b == c; }),
                     w.touching.end());
}

} // namespace engine
