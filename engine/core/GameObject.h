// Scene objects and components.
//
// Index: Component (lifecycle) · Transform (2D placement, parent, sibling order) · GameObject ·
//        Template / Resources (named object templates) · free functions Instantiate, Destroy,
//        DontDestroyOnLoad, FindObjectOfType.
//
// Lifecycle rules a caller must know:
// - Awake runs once, when the component's object is first active in the hierarchy. While a template
//   or a scene is being built, Awake and OnEnable are held back until the whole build is done, so a
//   builder can wire fields first (as an editor would).
// - OnEnable/OnDisable follow "enabled and active in hierarchy".
// - Start runs before the component's first Update, in the order components were created.
// - When the outermost build ends, before anything wakes, every new component's required links are
//   checked (Component::CheckLinks); each one missing is logged as an error.
// - Destroy takes effect at the end of the frame (or after its delay); Refs then read empty.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/LinkCheck.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class RectTransform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    // Routines owned by this component; they die with it (and when its object is deactivated).
    long StartRoutine(Routine r);
    void StopRoutine(long id);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;
    // This component as a T (a class it derives from or an interface it implements), or nullptr.
    template <class T> T* As()
    {
        return _type ? _type->Cast<T>(this) : dynamic_cast<T*>(this);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lifecycle. Overrides need not call the base.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The links this component cannot work without (see LinkCheck.h), checked when its build ends.
    virtual void CheckLinks(LinkCheck&) const {}
    // Only the UI rectangle answers this; it lets the transform find its rectangle cheaply.
    virtual RectTransform* AsRectTransform() { return nullptr; }
    // Drawing finds its components without a dynamic_cast per component per frame.
    virtual class SpriteRenderer* AsSpriteRenderer() { return nullptr; }
    virtual class Graphic* AsGraphic() { return nullptr; }
    virtual class CanvasGroup* AsCanvasGroup() { return nullptr; }
    virtual class Canvas* AsCanvas() { return nullptr; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Lifecycle;
    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableNotified = false;
    bool _startQueued = false;
    bool _pendingDestroy = false;
};

class Transform {
public:
    Vec3 localPosition{0, 0, 0};
    float localRotation = 0.f; // degrees about the axis out of the screen, counter-clockwise
    Vec3 localScale{1, 1, 1};

    GameObject* gameObject() const { return _owner; }
    GameObject* parent() const { return _parent; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    GameObject* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // World placement (2D affine: translate · rotate · scale through the parents).
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    Affine2D LocalMatrix() const;
    Affine2D WorldMatrix() const;

    // The UI rectangle of this object, when it has one (a RectTransform component).
    RectTransform* rect() const { return _rect; }

private:
    friend class GameObject;
    friend class RectTransform;
    friend class Lifecycle;
    GameObject* _owner = nullptr;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    RectTransform* _rect = nullptr;
};

class GameObject : public Object {
public:
    std::string name;
    std::string tag;
    int layer = 0;

    // A new object in the scene being built (or the active scene), under `parent` when given.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    ~GameObject() override;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto c = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = c.get();
        raw->_type = ComponentType::Of<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const
    {
        for (auto& c : _components)
            if (!c->_pendingDestroy)
                if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_pendingDestroy)
                if (auto* t = c->template As<T>()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : _transform._children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : _transform._children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* g = this; g; g = g->_transform._parent)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Finds a descendant by name (depth first), or nullptr.
    GameObject* Find(const std::string& childName) const;
    GameObject* root();
    int sceneHandle() const;
    bool IsPendingDestroy() const { return _pendingDestroy; }

private:
    friend class Transform;
    friend class Lifecycle;
    friend class SceneManager;
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject() { _transform._owner = this; }
    void AttachComponent(std::unique_ptr<Component> c);

    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _pendingDestroy = false;
    int _scene = -1; // scene handle of a root object; children follow their root
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }

// ---- templates -----------------------------------------------------------------------------------

// A template is how an object is made: the builder fills a fresh object with children and
// components and wires their fields; the object wakes only when the builder is done.
struct Template {
    std::string name;
    std::function<void(GameObject&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Resources {
public:
    static void Register(const Template& t);
    static const Template* Load(const std::string& name); // nullptr when unknown
    static void Clear();
};

GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, Vec3 worldPosition, GameObject* parent = nullptr);
// Destroys an object (with its children) or one component, at the end of this frame or after
// `delay` seconds of game time.
void Destroy(Object* obj, float delay = 0.f);
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* obj);

// Every live object in the loaded scenes (roots first, then depth first), for searches.
void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false)
{
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            if (found || g.IsPendingDestroy()) return;
            if (auto* c = g.GetComponent<T>()) {
                if (includeInactive || c->isActiveAndEnabled()) found = c;
            }
        },
        includeInactive);
    return found;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false)
{
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& g) {
            for (auto* c : g.GetComponents<T>())
                if (includeInactive || c->isActiveAndEnabled()) out.push_back(c);
        },
        includeInactive);
    return out;
}
GameObject* FindObjectByName(const std::string& name, bool includeInactive = false);
// Changes whenever what a search above could find changes: an object made, destroyed or about to
// be, (de)activated or moved in the tree; a component added, removed, enabled or disabled. A
// search's answer may be kept for as long as this stays the same. (Names are given when objects
// are made and not changed after.)
std::uint64_t HierarchyVersion();

} // namespace engine
