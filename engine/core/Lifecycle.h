// The lifecycle driver: holds back wake-ups while something is being built, runs Start before a
// component's first Update, steps Update/LateUpdate, and carries out destruction at the end of frame.
#pragma once
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

class Lifecycle {
public:
    // While a build scope is open, Awake/OnEnable of new components wait for the scope to close.
    static void BeginBuild();
    static void EndBuild();
    static bool Building();

    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void ProcessDestroys(bool endOfFrame);
    static bool DestroysDue(); // whether ProcessDestroys would destroy something now
    static void HierarchyChanged(); // see HierarchyVersion
    static void Clear();

    static int ComponentCount();
    static int ObjectCount();

    // Hooks for GameObject/Component.
    static void OnComponentAdded(Component* c);
    static void NotifyActivation(GameObject* root); // subtree may have become active
    static void NotifyDeactivation(GameObject* root, bool wasActive);
    static void NotifyEnabled(Component* c);
    static void NotifyDisabled(Component* c);
    static void ScheduleDestroy(Object* obj, float delay);
    static void DestroyNow(GameObject* obj);
    static void DestroyComponentNow(Component* c);
    static void Own(GameObject* obj);
    static void QueueStart(Component* c);
    static void Invoke(Component* c, void (Component::*fn)(), const char* what);
};

} // namespace engine
