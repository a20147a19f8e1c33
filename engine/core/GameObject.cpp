#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <exception>
#include <unordered_map>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
std::uint64_t g_hierarchyVersion = 1;
}
std::uint64_t HierarchyVersion() { return g_hierarchyVersion; }
void Lifecycle::HierarchyChanged() { ++g_hierarchyVersion; }

int detail::NextCastTargetId()
{
    static int next = 0;
    return next++;
}

namespace {
struct Registry {
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned;
    std::vector<Component*> components; // creation order; nullptr once gone
    size_t liveComponents = 0;
    std::vector<std::pair<Component*, std::weak_ptr<const LifeToken>>> startQueue;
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

float Rad(float deg) { return deg * PI / 180.f; }
} // namespace

// ---- Component ---------------------------------------------------------------------------------

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::isActiveAndEnabled() const
{
    return _enabled && !_pendingDestroy && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool e)
{
    if (_enabled == e) return;
    _enabled = e;
    Lifecycle::HierarchyChanged();
    if (e)
        Lifecycle::NotifyEnabled(this);
    else
        Lifecycle::NotifyDisabled(this);
}

long Component::StartRoutine(Routine r) { return Routines::Start(this, std::move(r)); }
void Component::StopRoutine(long id) { Routines::Stop(id); }
void Component::StopAllRoutines() { Routines::StopAll(this); }

// ---- Transform ---------------------------------------------------------------------------------

int Transform::GetSiblingIndex() const
{
    const auto& list = _parent ? _parent->_transform._children : SceneManager::Roots(_owner->sceneHandle());
    auto it = std::find(list.begin(), list.end(), _owner);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& list = _parent ? _parent->_transform._children : SceneManager::Roots(_owner->sceneHandle());
    auto it = std::find(list.begin(), list.end(), _owner);
    if (it == list.end()) return;
    Lifecycle::HierarchyChanged();
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, _owner);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(GameObject* newParent, bool worldPositionStays)
{
    if (newParent == _parent) return;
    for (GameObject* p = newParent; p; p = p->_transform._parent)
        if (p == _owner) {
            Log::Error("SetParent: an object cannot become its own descendant (" + _owner->name + ")");
            return;
        }
    Lifecycle::HierarchyChanged();
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = _owner->activeInHierarchy();
    int scene = _owner->sceneHandle();
    if (_parent) {
        auto& ch = _parent->_transform._children;
        ch.erase(std::remove(ch.begin(), ch.end(), _owner), ch.end());
    } else {
        SceneManager::RemoveRoot(scene, _owner);
    }
    _parent = newParent;
    if (_parent) {
        _parent->_transform._children.push_back(_owner);
    } else {
        _owner->_scene = scene;
        SceneManager::AddRoot(scene, _owner);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = _parent ? _parent->_transform.lossyScale() : Vec3::One();
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    bool nowActive = _owner->activeInHierarchy();
    if (!wasActive && nowActive) Lifecycle::NotifyActivation(_owner);
    if (wasActive && !nowActive) Lifecycle::NotifyDeactivation(_owner, true);
}

Vec2 Transform::TransformPoint(Vec2 p) const
{
    for (const Transform* t = this; t; t = t->_parent ? &t->_parent->_transform : nullptr) {
        float c = std::cos(Rad(t->localRotation)), s = std::sin(Rad(t->localRotation));
        Vec2 sc{p.x * t->localScale.x, p.y * t->localScale.y};
        p = {sc.x * c - sc.y * s + t->localPosition.x, sc.x * s + sc.y * c + t->localPosition.y};
    }
    return p;
}

Affine2D Transform::LocalMatrix() const
{
    float r = Rad(localRotation);
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * localScale.x, sn * localScale.x, -sn * localScale.y, cs * localScale.y, localPosition.x, localPosition.y};
}

Affine2D Transform::WorldMatrix() const
{
    Affine2D m = LocalMatrix();
    for (const Transform* t = _parent ? &_parent->_transform : nullptr; t;
         t = t->_parent ? &t->_parent->_transform : nullptr)
        m = t->LocalMatrix() * m;
    return m;
}

Vec2 Transform::InverseTransformPoint(Vec2 w) const
{
    if (_parent) w = _parent->_transform.InverseTransformPoint(w);
    Vec2 d{w.x - localPosition.x, w.y - localPosition.y};
    float c = std::cos(Rad(-localRotation)), s = std::sin(Rad(-localRotation));
    Vec2 r{d.x * c - d.y * s, d.x * s + d.y * c};
    return {localScale.x != 0 ? r.x / localScale.x : 0.f, localScale.y != 0 ? r.y / localScale.y : 0.f};
}

Vec3 Transform::position() const
{
    Vec2 p = _parent ? _parent->_transform.TransformPoint(localPosition.xy()) : localPosition.xy();
    float z = localPosition.z + (_parent ? _parent->_transform.position().z : 0.f);
    return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world)
{
    if (!_parent) {
        localPosition = world;
        return;
    }
    Vec2 l = _parent->_transform.InverseTransformPoint(world.xy());
    localPosition = {l.x, l.y, world.z - _parent->_transform.position().z};
}

float Transform::rotation() const { return localRotation + (_parent ? _parent->_transform.rotation() : 0.f); }
void Transform::SetRotation(float worldDegrees)
{
    localRotation = worldDegrees - (_parent ? _parent->_transform.rotation() : 0.f);
}

Vec3 Transform::lossyScale() const
{
    Vec3 s = localScale;
    if (_parent) {
        Vec3 p = _parent->_transform.lossyScale();
        s = {s.x * p.x, s.y * p.y, s.z * p.z};
    }
    return s;
}

// ---- GameObject --------------------------------------------------------------------------------

GameObject* GameObject::Create(const std::string& name, GameObject* parent)
{
    auto* g = new GameObject();
    g->name = name;
    Lifecycle::HierarchyChanged();
    Lifecycle::Own(g);
    if (parent) {
        g->_transform._parent = parent;
        parent->_transform._children.push_back(g);
    } else {
        g->_scene = SceneManager::CurrentSceneHandle();
        SceneManager::AddRoot(g->_scene, g);
    }
    return g;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const
{
    for (const GameObject* g = this; g; g = g->_transform._parent)
        if (!g->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    Lifecycle::HierarchyChanged();
    bool wasActive = activeInHierarchy();
    _activeSelf = active;
    bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) Lifecycle::NotifyActivation(this);
    if (wasActive && !nowActive) Lifecycle::NotifyDeactivation(this, true);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c)
{
    c->_gameObject = this;
    Lifecycle::HierarchyChanged();
    if (auto* rt = c->AsRectTransform()) _transform._rect = rt;
    Component* raw = c.get();
    _components.push_back(std::move(c));
    Lifecycle::OnComponentAdded(raw);
}

GameObject* GameObject::Find(const std::string& childName) const
{
    for (auto* ch : _transform._children) {
        if (ch->name == childName && !ch->_pendingDestroy) return ch;
        if (auto* f = ch->Find(childName)) return f;
    }
    return nullptr;
}

GameObject* GameObject::root()
{
    GameObject* g = this;
    while (g->_transform._parent) g = g->_transform._parent;
    return g;
}

int GameObject::sceneHandle() const
{
    const GameObject* g = this;
    while (g->_transform._parent) g = g->_transform._parent;
    return g->_scene;
}

// ---- templates and free functions ----------------------------------------------------------------

namespace {
std::unordered_map<std::string, Template>& Templates()
{
    static std::unordered_map<std::string, Template> t;
    return t;
}
} // namespace

void Resources::Register(const Template& t) { Templates()[t.name] = t; }
const Template* Resources::Load(const std::string& name)
{
    auto it = Templates().find(name);
    return it == Templates().end() ? nullptr : &it->second;
}
void Resources::Clear() { Templates().clear(); }

namespace {
GameObject* Build(const Template& t, GameObject* parent, const Vec3* worldPosition)
{
    Lifecycle::BeginBuild();
    GameObject* g = GameObject::Create(t.name, parent);
    try {
        if (t.build) t.build(*g);
    } catch (const std::exception& e) {
        Log::Error("Instantiate " + t.name + ": " + e.what());
    }
    if (worldPosition) g->transform().SetPosition(*worldPosition);
    Lifecycle::EndBuild();
    return g;
}
} // namespace

GameObject* Instantiate(const Template& t, GameObject* parent) { return Build(t, parent, nullptr); }

GameObject* Instantiate(const Template& t, Vec3 worldPosition, GameObject* parent)
{
    return Build(t, parent, &worldPosition);
}

void Destroy(Object* obj, float delay)
{
    if (!obj || !obj->IsAlive()) return;
    Lifecycle::ScheduleDestroy(obj, delay);
}

void DestroyImmediate(Object* obj)
{
    if (!obj || !obj->IsAlive()) return;
    if (auto* g = dynamic_cast<GameObject*>(obj))
        Lifecycle::DestroyNow(g);
    else if (auto* c = dynamic_cast<Component*>(obj))
        Lifecycle::DestroyComponentNow(c);
}

void DontDestroyOnLoad(GameObject* obj)
{
    if (!obj) return;
    GameObject* root = obj->root();
    if (root->_scene == SceneManager::DontDestroyOnLoadHandle) return;
    SceneManager::RemoveRoot(root->_scene, root);
    root->_scene = SceneManager::DontDestroyOnLoadHandle;
    SceneManager::AddRoot(root->_scene, root);
}

namespace {
void Walk(GameObject& g, const std::function<void(GameObject&)>& fn, bool includeInactive)
{
    if (!includeInactive && !g.activeSelf()) return;
    if (g.IsPendingDestroy()) return;
    fn(g);
    auto children = g.transform().children(); // a callback may reparent
    for (auto* ch : children) Walk(*ch, fn, includeInactive);
}
} // namespace

void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive)
{
    for (int h : SceneManager::SceneHandles()) {
        auto roots = SceneManager::Roots(h);
        for (auto* r : roots) Walk(*r, fn, includeInactive);
    }
}

GameObject* FindObjectByName(const std::string& name, bool includeInactive)
{
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            if (!found && g.name == name) found = &g;
        },
        includeInactive);
    return found;
}

// ---- Lifecycle ---------------------------------------------------------------------------------

void Lifecycle::Invoke(Component* c, void (Component::*fn)(), const char* what)
{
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
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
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

void Lifecycle::BeginBuild() { ++R().buildDepth; }
bool Lifecycle::Building() { return R().buildDepth > 0; }

void Lifecycle::EndBuild()
{
    auto& r = R();
    if (--r.buildDepth > 0) return;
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
        if (c->_pendingDestroy || !c->_gameObject->activeInHierarchy() || c->_awoken) continue;
        c->_awoken = true;
        Invoke(c, &Component::Awake, "Awake");
        l = lives[i].lock();
        if (!l || !l->alive) continue;
        if (c->_enabled && !c->_enableNotified && c->_gameObject->activeInHierarchy() && !c->_pendingDestroy) {
            c->_enableNotified = true;
            Invoke(c, &Component::OnEnable, "OnEnable");
            QueueStart(c);
        }
    }
}

void Lifecycle::Own(GameObject* obj) { R().owned.emplace(obj, std::unique_ptr<GameObject>(obj)); }

void Lifecycle::OnComponentAdded(Component* c)
{
    auto& r = R();
    r.components.push_back(c);
    ++r.liveComponents;
    if (r.buildDepth > 0) {
        r.pendingWake.push_back(c);
        return;
    }
    if (!c->_gameObject->activeInHierarchy()) return;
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
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    R().startQueue.emplace_back(c, c->Life());
}

namespace {
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out)
{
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
        if (c->_enableNotified) {
            c->_enableNotified = false;
            Invoke(c, &Component::OnDisable, "OnDisable");
        }
    }
}

void Lifecycle::NotifyEnabled(Component* c)
{
    if (R().buildDepth > 0 || !c->_gameObject->activeInHierarchy() || !c->_awoken || c->_enableNotified) return;
    c->_enableNotified = true;
    Invoke(c, &Component::OnEnable, "OnEnable");
    QueueStart(c);
}

void Lifecycle::NotifyDisabled(Component* c)
{
    if (!c->_enableNotified) return;
    c->_enableNotified = false;
    Invoke(c, &Component::OnDisable, "OnDisable");
}

void Lifecycle::RunStarts()
{
    auto& r = R();
    if (r.startQueue.empty()) return;
    auto queue = std::move(r.startQueue);
    r.startQueue.clear();
    for (auto& [c, life] : queue) {
        auto l = life.lock();
        if (!l || !l->alive) continue;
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
        r.components.erase(std::remove(r.components.begin(), r.components.end(), nullptr), r.components.end());
    }
}

void Lifecycle::ScheduleDestroy(Object* obj, float delay)
{
    double due = delay > 0.f ? Time::GameTimeD() + delay : -1.0;
    if (delay <= 0.f) {
        Lifecycle::HierarchyChanged();
        if (auto* g = dynamic_cast<GameObject*>(obj)) g->_pendingDestroy = true;
        if (auto* c = dynamic_cast<Component*>(obj)) c->_pendingDestroy = true;
    }
    R().destroys.push_back({obj, obj->Life(), due});
}

bool Lifecycle::DestroysDue()
{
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
    r.destroys = std::move(keep);
    for (auto& d : due) {
        auto l = d.life.lock();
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
    Routines::StopAll(c);
    c->MarkDead();
    ForgetComponent(c);
    GameObject* g = c->_gameObject;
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
    r.startQueue.clear();
    r.pendingWake.clear();
    r.destroys.clear();
    r.buildDepth = 0;
}

int Lifecycle::ComponentCount() { return static_cast<int>(R().liveComponents); }
int Lifecycle::ObjectCount() { return static_cast<int>(R().owned.size()); }

} // namespace engine
