/*
 * Implements the object tree, its components and the free functions that build, destroy and search
 * objects. A root is listed by its scene and a child by its parent, and moving an object takes it
 * off one list before it joins another. World transforms and the active state are not cached but
 * worked out by walking up the parents. Calls that switch or move an object compare its effective
 * active state before and after, and tell Lifecycle only when it flipped.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// Ids count up from 0 in order of first use, which keeps them small enough to index
// ComponentType's offset table. They can differ between runs, so they must not be stored.
int detail::NextCastTargetId()
{
    static int next = 0;
    return next++;
}

namespace {
float Rad(float deg) { return deg * PI / 180.f; }
} // namespace

// ---- Component ---------------------------------------------------------------------------------

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::isActiveAndEnabled() const
{
    // False as well for a component not yet attached to an object, or enabled beneath an inactive
    // ancestor.
    return _enabled && !_pendingDestroy && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool e)
{
    if (_enabled == e) return;
    // Changed before the notifications, so a callback that asks isActiveAndEnabled() gets the new
    // state.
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
    // An object missing from the list reports 0, the same as the first sibling.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& list = _parent ? _parent->_transform._children : SceneManager::Roots(_owner->sceneHandle());
    auto it = std::find(list.begin(), list.end(), _owner);
    if (it == list.end()) return;
    Lifecycle::HierarchyChanged();
    list.erase(it);
    // The index counts positions in the list without the object itself. In A B C, moving A to 2
    // leaves B C, then inserts at 2 for B C A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, _owner);
}

// The huge index is clamped down to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetParent(GameObject* newParent, bool worldPositionStays)
{
    if (newParent == _parent) return;
    // Starting at newParent itself also catches an object parented to itself. A cycle would make
    // every walk up the parents endless.
    for (GameObject* p = newParent; p; p = p->_transform._parent)
        if (p == _owner) {
            Log::Error("SetParent: an object cannot become its own descendant (" + _owner->name + ")");
            return;
        }
    Lifecycle::HierarchyChanged();
    // World values, active state and scene are read while the old parent is still linked, since
    // all of them depend on the parent chain.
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
        // A child's own scene field is not consulted, so it may be out of date; on becoming a root
        // the object takes the scene of the tree it left.
        _owner->_scene = scene;
        SceneManager::AddRoot(scene, _owner);
    }
    // Without this the local values stay as they are, and the object takes up the same place
    // relative to its new parent.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = _parent ? _parent->_transform.lossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 becomes 3. Where the parent's scale is 0
        // there is nothing to divide by, so the world scale is used as it is.
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // An object can switch on or off here without its own flag changing, by moving under an active
    // or inactive parent. Lifecycle hears of it once all links are in place.
    bool nowActive = _owner->activeInHierarchy();
    if (!wasActive && nowActive) Lifecycle::NotifyActivation(_owner);
    if (wasActive && !nowActive) Lifecycle::NotifyDeactivation(_owner, true);
}

// Each level scales, then rotates, then moves the point, from this transform up to the root. With
// scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5,
// 2).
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
    // The first pair is where the x axis lands, the second where the y axis lands, and the last is
    // the translation: one step of TransformPoint in matrix form.
    return {cs * localScale.x, sn * localScale.x, -sn * localScale.y, cs * localScale.y, localPosition.x, localPosition.y};
}

Affine2D Transform::WorldMatrix() const
{
    Affine2D m = LocalMatrix();
    // Parents multiply from the left, so the innermost transform applies first; the product
    // depends on this order.
    for (const Transform* t = _parent ? &_parent->_transform : nullptr; t;
         t = t->_parent ? &t->_parent->_transform : nullptr)
        m = t->LocalMatrix() * m;
    return m;
}

Vec2 Transform::InverseTransformPoint(Vec2 w) const
{
    // The outermost parent is undone first, then each level reverses its steps: move, rotate,
    // scale. With scale 2, rotation 90 and position (5, 0), the point (5, 2) becomes (0, 2), then
    // (2, 0), then (1, 0).
    if (_parent) w = _parent->_transform.InverseTransformPoint(w);
    Vec2 d{w.x - localPosition.x, w.y - localPosition.y};
    float c = std::cos(Rad(-localRotation)), s = std::sin(Rad(-localRotation));
    Vec2 r{d.x * c - d.y * s, d.x * s + d.y * c};
    // A scale of 0 flattens the axis and cannot be undone, so that coordinate comes back as 0.
    return {localScale.x != 0 ? r.x / localScale.x : 0.f, localScale.y != 0 ? r.y / localScale.y : 0.f};
}

Vec3 Transform::position() const
{
    // The object's own rotation and scale do not move its origin, so the conversion starts at the
    // parent. Depth simply adds up, untouched by scale or rotation.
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

// The sum is not wrapped: 350 under a parent at 20 gives 370.
float Transform::rotation() const { return localRotation + (_parent ? _parent->_transform.rotation() : 0.f); }
void Transform::SetRotation(float worldDegrees)
{
    localRotation = worldDegrees - (_parent ? _parent->_transform.rotation() : 0.f);
}

// Multiplies axis by axis and ignores rotation, so the skew of a turned child under an unevenly
// scaled parent is not captured.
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
    // Only a root is given a scene; sceneHandle() finds a child's through its root.
    if (parent) {
        g->_transform._parent = parent;
        parent->_transform._children.push_back(g);
    } else {
        g->_scene = SceneManager::AddNewRoot(g);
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
    // Both readings cover the whole parent chain, so switching an object beneath an inactive
    // ancestor records the flag but notifies nobody.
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
    // The move below empties c, so the plain pointer is taken first. Lifecycle is told last, when
    // the component already knows its object and is in the list.
    Component* raw = c.get();
    _components.push_back(std::move(c));
    Lifecycle::OnComponentAdded(raw);
}

GameObject* GameObject::Find(const std::string& childName) const
{
    // The search goes depth first and leaves out this object, so a match deep under the first
    // child wins over a direct second child.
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

// Stores a copy, replacing an earlier template of the same name. A pointer from Load survives
// other registrations but not Clear().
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
    // A standard exception from the build function is logged here, so EndBuild still runs and the
    // caller receives the object as far as it was built.
    try {
        if (t.build) t.build(*g);
    } catch (const std::exception& e) {
        Log::Error("Instantiate " + t.name + ": " + e.what());
    }
    // Applied after the build function, so it overrides any position set there.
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
    // An Object that is neither a GameObject nor a Component is left alone.
    if (auto* g = dynamic_cast<GameObject*>(obj))
        Lifecycle::DestroyNow(g);
    else if (auto* c = dynamic_cast<Component*>(obj))
        Lifecycle::DestroyComponentNow(c);
}

void DontDestroyOnLoad(GameObject* obj)
{
    if (!obj) return;
    // The whole tree moves, even when a child is passed in, because only roots are listed by
    // scene.
    GameObject* root = obj->root();
    if (root->_scene == SceneManager::DontDestroyOnLoadHandle) return;
    // Removal needs the old handle, so it comes before the field is overwritten.
    SceneManager::RemoveRoot(root->_scene, root);
    root->_scene = SceneManager::DontDestroyOnLoadHandle;
    SceneManager::AddRoot(root->_scene, root);
}

namespace {
void Walk(GameObject& g, const std::function<void(GameObject&)>& fn, bool includeInactive)
{
    // An object skipped here or on the next line hides its whole subtree from the callback.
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
        // A copy, since the callback may add, remove or reparent roots during the walk.
        auto roots = SceneManager::Roots(h);
        for (auto* r : roots) Walk(*r, fn, includeInactive);
    }
}

GameObject* FindObjectByName(const std::string& name, bool includeInactive)
{
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            // The first match in walk order wins. The walk has no early exit, so the cost is that
            // of visiting the whole world even when the match comes first.
            if (!found && g.name == name) found = &g;
        },
        includeInactive);
    return found;
}

} // namespace engine
