/*
 * Takes components from being added, through waking and updating, to deletion, using one shared
 * registry that owns the objects and holds the work queued between steps. An added component wakes
 * at once, or when the outermost build closes; enabling it then queues its Start. Only started
 * components are updated, so RunStarts must come before RunUpdates if a new component is to be
 * stepped in the same frame. Callbacks may add, disable or destroy things at will, so queues are
 * moved or copied out before they are run, and life tokens are checked before a stored pointer is
 * used.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Starts at 1, so a cache whose stored version begins at 0 is stale on first use.
std::uint64_t g_hierarchyVersion = 1;
}
std::uint64_t HierarchyVersion() { return g_hierarchyVersion; }
void Lifecycle::HierarchyChanged() { ++g_hierarchyVersion; }

namespace {
struct Registry {
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned;
    // A destroyed component leaves nullptr in its slot, because shifting the later ones would make
    // a running update loop skip some.
    std::vector<Component*> components; // creation order; nullptr once gone
    size_t liveComponents = 0;
    std::vector<std::pair<Component*, std::weak_ptr<const LifeToken>>> startQueue;
    // These carry no life token: ForgetComponent removes a dying component from here, so EndBuild
    // can use each entry as it stands.
    std::vector<Component*> pendingWake;
    int buildDepth = 0;
    struct PendingDestroy {
        Object* obj;
        std::weak_ptr<const LifeToken> life;
        double due; // game time; <0 means end of this frame
    };
    std::vector<PendingDestroy> destroys;
};
Registry& R()
{
    static Registry r;
    return r;
}
} // namespace

void Lifecycle::Invoke(Component* c, void (Component::*fn)(), const char* what)
{
    // One throwing callback must not end the pass for the others. Only std::exception and its
    // subclasses are caught; anything else propagates. The awake, enable and start flags are set
    // before the call, so a callback that threw is not tried again.
    try {
        (c->*fn)();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + (c->_gameObject ? c->_gameObject->name : "?") + ": " + e.what());
    }
}

namespace {
// The class's own name, without its namespaces, for messages a developer reads.
std::string ComponentName(const Component& c)
{
    int status = 0;
    // Given no buffer, the demangler allocates the result with malloc, hence std::free below,
    // which accepts null after a failure.
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    // For "game::Door" the last "::" is at 4, so substr(6) gives "Door".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// `lives[i]` tells whether `built[i]` still exists: a builder may have destroyed what it made.
void CheckLinks(const std::vector<Component*>& built, const std::vector<std::weak_ptr<const LifeToken>>& lives)
{
    for (size_t i = 0; i < built.size(); ++i) {
        auto life = lives[i].lock();
        if (!life || !life->alive) continue;
        const Component* c = built[i];
        LinkCheck check;
        c->CheckLinks(check);
        for (const auto& link : check.Missing())
            Log::Error((c->gameObject() ? c->gameObject()->name : std::string("?")) + ": " + ComponentName(*c) +
                       ": the required link " + link + " is not set");
    }
}
} // namespace

// Scopes nest, and only the EndBuild that brings the count from 1 to 0 wakes anything. A
// BeginBuild left without its EndBuild would hold back every later wake.
void Lifecycle::BeginBuild() { ++R().buildDepth; }
bool Lifecycle::Building() { return R().buildDepth > 0; }

void Lifecycle::EndBuild()
{
    auto& r = R();
    if (--r.buildDepth > 0) return;
    // The depth is already 0, so a component added by an Awake below wakes at once, and a build
    // opened there fills and drains pendingWake itself. Moving the list out keeps this loop clear
    // of both.
    auto pending = std::move(r.pendingWake);
    r.pendingWake.clear();
    // Wake everything first, then enable, object by object in creation order.
    std::vector<std::weak_ptr<const LifeToken>> lives;
    lives.reserve(pending.size());
    for (auto* c : pending) lives.push_back(c->Life());
    CheckLinks(pending, lives);
    for (size_t i = 0; i < pending.size(); ++i) {
        auto l = lives[i].lock();
        if (!l || !l->alive) continue;
        Component* c = pending[i];
        // A component on an inactive object is dropped here unwoken; NotifyActivation wakes it
        // later. It may also be awake already, if an earlier callback in this loop activated its
        // object.
        if (c->_pendingDestroy || !c->_gameObject->activeInHierarchy() || c->_awoken) continue;
        c->_awoken = true;
        Invoke(c, &Component::Awake, "Awake");
        l = lives[i].lock();
        if (!l || !l->alive) continue;
        // Awake may have changed any of these, so they are read afresh. OnEnable follows directly
        // on the component's own Awake, so it cannot count on later components in the list being
        // awake.
        if (c->_enabled && !c->_enableNotified && c->_gameObject->activeInHierarchy() && !c->_pendingDestroy) {
            c->_enableNotified = true;
            Invoke(c, &Component::OnEnable, "OnEnable");
            QueueStart(c);
        }
    }
}

// The map becomes the owner; erasing the entry in DestroyNow is what deletes the object.
void Lifecycle::Own(GameObject* obj) { R().owned.emplace(obj, std::unique_ptr<GameObject>(obj)); }

void Lifecycle::OnComponentAdded(Component* c)
{
    auto& r = R();
    // Registered before the build check, so updates follow creation order however late the wake
    // comes.
    r.components.push_back(c);
    ++r.liveComponents;
    if (r.buildDepth > 0) {
        r.pendingWake.push_back(c);
        return;
    }
    if (!c->_gameObject->activeInHierarchy()) return;
    // Taken before Awake, which may destroy the component; after that, c itself must not be read.
    auto life = c->Life();
    c->_awoken = true;
    Invoke(c, &Component::Awake, "Awake");
    auto l = life.lock();
    if (!l || !l->alive) return;
    if (c->_enabled && !c->_pendingDestroy && c->_gameObject->activeInHierarchy() && !c->_enableNotified) {
        c->_enableNotified = true;
        Invoke(c, &Component::OnEnable, "OnEnable");
        QueueStart(c);
    }
}

void Lifecycle::QueueStart(Component* c)
{
    // Disabling and re-enabling before the first Start must not queue it twice, and a started
    // component never starts again.
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    R().startQueue.emplace_back(c, c->Life());
}

namespace {
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out)
{
    // Parent before children: A with children B and C, where B holds D, gives A, B, D, C.
    // DestroyNow relies on this order when it deletes in reverse.
    out.push_back(g);
    for (auto* ch : g->transform().children()) CollectSubtree(ch, out);
}
} // namespace

void Lifecycle::NotifyActivation(GameObject* root)
{
    if (R().buildDepth > 0) {
        // Still building: the components will be woken when the build closes.
        std::vector<GameObject*> objs;
        CollectSubtree(root, objs);
        for (auto* g : objs)
            for (auto& c : g->_components)
                if (!c->_awoken &&
                    std::find(R().pendingWake.begin(), R().pendingWake.end(), c.get()) == R().pendingWake.end())
                    R().pendingWake.push_back(c.get());
        return;
    }
    std::vector<GameObject*> objs;
    CollectSubtree(root, objs);
    // Callbacks may add components or move children, which would break a walk over the live lists.
    // A component added meanwhile is woken by OnComponentAdded instead.
    std::vector<std::pair<Component*, std::weak_ptr<const LifeToken>>> comps;
    for (auto* g : objs)
        if (g->activeInHierarchy())
            for (auto& c : g->_components) comps.emplace_back(c.get(), c->Life());
    for (auto& [c, life] : comps) {
        auto l = life.lock();
        if (!l || !l->alive || c->_pendingDestroy || !c->_gameObject->activeInHierarchy()) continue;
        if (!c->_awoken) {
            c->_awoken = true;
            Invoke(c, &Component::Awake, "Awake");
            l = life.lock();
            if (!l || !l->alive) continue;
        }
        if (c->_enabled && !c->_enableNotified && c->_gameObject->activeInHierarchy()) {
            c->_enableNotified = true;
            Invoke(c, &Component::OnEnable, "OnEnable");
            QueueStart(c);
        }
    }
}

void Lifecycle::NotifyDeactivation(GameObject* root, bool)
{
    std::vector<GameObject*> objs;
    CollectSubtree(root, objs);
    std::vector<std::pair<Component*, std::weak_ptr<const LifeToken>>> comps;
    for (auto* g : objs)
        for (auto& c : g->_components) comps.emplace_back(c.get(), c->Life());
    for (auto& [c, life] : comps) {
        auto l = life.lock();
        if (!l || !l->alive) continue;
        // A deactivated object's routines end, as they would on a destroyed one.
        Routines::StopAll(c);
        // Components that were disabled, or whose object was already inactive, have this flag
        // clear and hear nothing.
        if (c->_enableNotified) {
            c->_enableNotified = false;
            Invoke(c, &Component::OnDisable, "OnDisable");
        }
    }
}

void Lifecycle::NotifyEnabled(Component* c)
{
    // A component not yet awake needs nothing here, since the step that wakes it reads _enabled
    // then.
    if (R().buildDepth > 0 || !c->_gameObject->activeInHierarchy() || !c->_awoken || c->_enableNotified) return;
    c->_enableNotified = true;
    Invoke(c, &Component::OnEnable, "OnEnable");
    QueueStart(c);
}

void Lifecycle::NotifyDisabled(Component* c)
{
    // Keeps OnDisable paired with an earlier OnEnable. Unlike NotifyDeactivation, this does not
    // stop routines.
    if (!c->_enableNotified) return;
    c->_enableNotified = false;
    Invoke(c, &Component::OnDisable, "OnDisable");
}

void Lifecycle::RunStarts()
{
    auto& r = R();
    if (r.startQueue.empty()) return;
    // A component enabled by one of these Starts joins the emptied queue and waits for the next
    // call.
    auto queue = std::move(r.startQueue);
    r.startQueue.clear();
    for (auto& [c, life] : queue) {
        auto l = life.lock();
        if (!l || !l->alive) continue;
        // Cleared before the active check; otherwise a component skipped while disabled could
        // never be queued again.
        c->_startQueued = false;
        if (c->_started) continue;
        if (!c->isActiveAndEnabled()) continue; // queued again at its next OnEnable
        c->_started = true;
        Invoke(c, &Component::Start, "Start");
    }
}

void Lifecycle::RunUpdates()
{
    auto& r = R();
    // The count is fixed on entry, so components added by an Update wait for the next pass.
    // Indexing also survives the vector reallocating as they are added.
    size_t n = r.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = r.components[i];
        if (!c || !c->_started || !c->isActiveAndEnabled()) continue;
        Invoke(c, &Component::Update, "Update");
    }
}

void Lifecycle::RunLateUpdates()
{
    auto& r = R();
    size_t n = r.components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = r.components[i];
        if (!c || !c->_started || !c->isActiveAndEnabled()) continue;
        Invoke(c, &Component::LateUpdate, "LateUpdate");
    }
    // Compact the component list now and then; tombstones are cheap to skip.
    if (r.components.size() > 64 && r.liveComponents * 2 < r.components.size()) {
        // Shifts indices, so it must stay after the loop; the order of the survivors is kept. With
        // 100 slots, 49 live components trigger it (98 < 100) and 50 do not.
        r.components.erase(std::remove(r.components.begin(), r.components.end(), nullptr), r.components.end());
    }
}

void Lifecycle::ScheduleDestroy(Object* obj, float delay)
{
    // A delay of 2 at game time 10 is due at 12; zero or less gives -1, which the next
    // ProcessDestroys always takes.
    double due = delay > 0.f ? Time::GameTimeD() + delay : -1.0;
    // Only an immediate request marks its target, so with a delay GetComponent still finds it
    // until it is destroyed.
    if (delay <= 0.f) {
        Lifecycle::HierarchyChanged();
        if (auto* g = dynamic_cast<GameObject*>(obj)) g->_pendingDestroy = true;
        if (auto* c = dynamic_cast<Component*>(obj)) c->_pendingDestroy = true;
    }
    R().destroys.push_back({obj, obj->Life(), due});
}

bool Lifecycle::DestroysDue()
{
    // The same due test as in ProcessDestroys; the two must change together.
    for (auto& d : R().destroys)
        if (d.due < 0 || d.due <= Time::GameTimeD()) return true;
    return false;
}

void Lifecycle::ProcessDestroys(bool)
{
    auto& r = R();
    if (r.destroys.empty()) return;
    std::vector<Registry::PendingDestroy> due, keep;
    for (auto& d : r.destroys) {
        if (d.due < 0 || d.due <= Time::GameTimeD())
            due.push_back(d);
        else
            keep.push_back(d);
    }
    // Stored before anything is destroyed, so a Destroy called from OnDestroy is appended for the
    // next call and not lost.
    r.destroys = std::move(keep);
    for (auto& d : due) {
        auto l = d.life.lock();
        // Skips an object requested twice, or a child that went down with its parent earlier in
        // this batch.
        if (!l || !l->alive) continue;
        if (auto* g = dynamic_cast<GameObject*>(d.obj))
            DestroyNow(g);
        else if (auto* c = dynamic_cast<Component*>(d.obj))
            DestroyComponentNow(c);
    }
}

namespace {
void ForgetComponent(Component* c)
{
    auto& r = R();
    auto it = std::find(r.components.begin(), r.components.end(), c);
    if (it != r.components.end()) {
        *it = nullptr;
        // Lowered only when the slot was found, so forgetting a component twice does not count
        // twice.
        --r.liveComponents;
    }
    r.pendingWake.erase(std::remove(r.pendingWake.begin(), r.pendingWake.end(), c), r.pendingWake.end());
}
} // namespace

void Lifecycle::DestroyComponentNow(Component* c)
{
    if (!c->IsAlive()) return;
    Lifecycle::HierarchyChanged();
    auto life = c->Life();
    Routines::StopAll(c);
    if (c->_enableNotified) {
        c->_enableNotified = false;
        Invoke(c, &Component::OnDisable, "OnDisable");
    }
    if (c->_awoken) Invoke(c, &Component::OnDestroy, "OnDestroy");
    // OnDisable or OnDestroy may have started a routine since the first stop.
    Routines::StopAll(c);
    c->MarkDead();
    ForgetComponent(c);
    GameObject* g = c->_gameObject;
    // The transform's shortcut must be cleared while c still exists, because the erase below frees
    // it.
    if (c->AsRectTransform() && g->_transform._rect == c->AsRectTransform()) g->_transform._rect = nullptr;
    auto& comps = g->_components;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            comps.erase(it);
            break;
        }
}

void Lifecycle::DestroyNow(GameObject* g)
{
    if (!g->IsAlive()) return;
    Lifecycle::HierarchyChanged();
    g->_pendingDestroy = true;
    // Children first go down with their parent; every component hears OnDisable then OnDestroy.
    std::vector<GameObject*> objs;
    CollectSubtree(g, objs);
    // The whole subtree hears OnDisable before the first OnDestroy. For A with child B: disable A,
    // B; destroy A, B; delete B, A. The objects stay allocated until the last loop, so callbacks
    // can still reach them.
    for (auto* o : objs) {
        o->_pendingDestroy = true;
        for (auto& c : o->_components) {
            if (!c->IsAlive()) continue;
            Routines::StopAll(c.get());
            if (c->_enableNotified) {
                c->_enableNotified = false;
                Invoke(c.get(), &Component::OnDisable, "OnDisable");
            }
        }
    }
    for (auto* o : objs)
        for (auto& c : o->_components) {
            if (!c->IsAlive()) continue;
            if (c->_awoken) Invoke(c.get(), &Component::OnDestroy, "OnDestroy");
            Routines::StopAll(c.get());
            c->MarkDead();
            ForgetComponent(c.get());
        }
    // Detach from the hierarchy.
    if (g->_transform._parent) {
        auto& ch = g->_transform._parent->_transform._children;
        ch.erase(std::remove(ch.begin(), ch.end(), g), ch.end());
    } else {
        // An object without a parent is listed with its scene instead.
        SceneManager::RemoveRoot(g->_scene, g);
    }
    auto& r = R();
    for (auto it = objs.rbegin(); it != objs.rend(); ++it) {
        (*it)->MarkDead();
        r.owned.erase(*it); // deletes
    }
}

void Lifecycle::Clear()
{
    auto& r = R();
    // Drops queued work only; objects and components stay registered. Resetting the depth closes
    // any open build, so components added next wake at once.
    r.startQueue.clear();
    r.pendingWake.clear();
    r.destroys.clear();
    r.buildDepth = 0;
}

// The list's size would count the emptied slots too.
int Lifecycle::ComponentCount() { return static_cast<int>(R().liveComponents); }
int Lifecycle::ObjectCount() { return static_cast<int>(R().owned.size()); }

} // namespace engine
