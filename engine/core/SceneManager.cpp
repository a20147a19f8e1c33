/*
 * Keeps the loaded scenes, each a list of root objects under its own handle, and fills them by
 * running the builder function registered for a build index. One shared State holds the registry,
 * the scenes, the active scene, the scene being built and the queue of asynchronous operations.
 * The first scene is prepared and built in two separate calls; other loads go through BuildScene,
 * at once or when ProcessOperations reaches them. Builders must be registered before their scene
 * is requested.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct SceneInfo {
    std::string name;
    std::function<void()> builder;
};
// A handle is given out once per load and not reused, while a build index can appear several times
// after additive loads.
struct LoadedScene {
    int handle;
    int buildIndex;
    std::vector<GameObject*> roots;
};
struct State {
    std::map<int, SceneInfo> registry;
    std::vector<LoadedScene> loaded; // [0] is the survivors' scene
    int activeHandle = -1;
    int buildingHandle = -1;
    int nextHandle = 1;
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    std::vector<GameObject*> orphanRoots; // roots of an unknown handle, never expected
};
State& S()
{
    static State s;
    // Restores the survivors' scene at the front whenever the list is empty.
    if (s.loaded.empty()) s.loaded.push_back({SceneManager::DontDestroyOnLoadHandle, -1, {}});
    return s;
}
LoadedScene* Find(int handle)
{
    for (auto& l : S().loaded)
        if (l.handle == handle) return &l;
    return nullptr;
}
LoadedScene* FindByIndex(int buildIndex)
{
    for (auto& l : S().loaded)
        if (l.handle != SceneManager::DontDestroyOnLoadHandle && l.buildIndex == buildIndex) return &l;
    return nullptr;
}

void DestroyScene(int handle)
{
    LoadedScene* l = Find(handle);
    if (!l) return;
    // Copied, so that RemoveRoot can edit the scene's own list during the loop. The scene is
    // erased only afterwards, so its handle can still be found while its roots go.
    auto roots = l->roots;
    for (auto* r : roots)
        if (r->IsAlive()) DestroyImmediate(r);
    auto& v = S().loaded;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const LoadedScene& x) { return x.handle == handle; }), v.end());
}

void RunBuilder(int handle, const SceneInfo& info)
{
    auto& s = S();
    // Saved because a builder may itself load a scene; the outer build then goes on with its own
    // handle.
    int previousBuilding = s.buildingHandle;
    s.buildingHandle = handle;
    Lifecycle::BeginBuild();
    try {
        info.builder();
    } catch (const std::exception& e) {
        Log::Error("Building scene " + info.name + ": " + e.what());
    }
    s.buildingHandle = previousBuilding;
    Lifecycle::EndBuild();
}

void BuildScene(int buildIndex, LoadSceneMode mode)
{
    auto& s = S();
    auto it = s.registry.find(buildIndex);
    // Checked before anything is destroyed, so an unknown index leaves the loaded scenes as they
    // are.
    if (it == s.registry.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    if (mode == LoadSceneMode::Single) {
        std::vector<int> handles;
        for (auto& l : s.loaded)
            if (l.handle != SceneManager::DontDestroyOnLoadHandle) handles.push_back(l.handle);
        for (int h : handles) DestroyScene(h);
    }
    int handle = s.nextHandle++;
    // Listed and, where due, made active before the builder runs, so that AddRoot finds the scene.
    s.loaded.push_back({handle, buildIndex, {}});
    if (mode == LoadSceneMode::Single || s.activeHandle < 0 || !Find(s.activeHandle)) s.activeHandle = handle;
    RunBuilder(handle, it->second);
}
int g_firstSceneHandle = -1;
} // namespace

void SceneManager::PrepareFirstScene(int buildIndex)
{
    auto& s = S();
    int handle = s.nextHandle++;
    s.loaded.push_back({handle, buildIndex, {}});
    // Active before it is built, so roots created between the two calls already belong to the
    // first scene.
    s.activeHandle = handle;
    g_firstSceneHandle = handle;
}

void SceneManager::BuildFirstScene()
{
    auto& s = S();
    LoadedScene* l = Find(g_firstSceneHandle);
    if (!l) return;
    auto it = s.registry.find(l->buildIndex);
    if (it == s.registry.end()) {
        Log::Error("Scene with build index " + std::to_string(l->buildIndex) + " is not in the build");
        return;
    }
    RunBuilder(g_firstSceneHandle, it->second);
}

void SceneManager::ForgetScenes() { S().registry.clear(); }

void SceneManager::RegisterScene(int buildIndex, const std::string& name, std::function<void()> builder)
{
    S().registry[buildIndex] = {name, std::move(builder)};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode)
{
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    op->_mode = mode;
    op->_requestFrame = Time::FrameCount();
    if (!S().registry.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        // Finished from the start, so a caller waiting on it does not wait for a load that was
        // never queued.
        op->_done = true;
        return op;
    }
    S().ops.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex)
{
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    op->_unload = true;
    op->_requestFrame = Time::FrameCount();
    // Whether the scene is loaded is checked only when the operation's turn comes, since a load
    // ahead of it in the queue may bring the scene in.
    S().ops.push_back(op);
    return op;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { BuildScene(buildIndex, mode); }

void SceneManager::ProcessOperations()
{
    auto& s = S();
    if (s.ops.empty()) return;
    // Operations complete in request order; one held back blocks those behind it, as a loader would.
    while (!s.ops.empty()) {
        auto op = s.ops.front();
        // A request from frame 10 completes in frame 11 at the earliest. Requests made by a
        // builder below carry the current frame and so wait too.
        if (op->_requestFrame >= Time::FrameCount()) break; // loading takes at least one frame
        if (op->_unload) {
            s.ops.erase(s.ops.begin());
            LoadedScene* l = FindByIndex(op->_buildIndex);
            if (!l) {
                Log::Error("Cannot unload scene " + std::to_string(op->_buildIndex) + ": it is not loaded");
            } else {
                int h = l->handle;
                DestroyScene(h);
                if (s.activeHandle == h) {
                    s.activeHandle = -1;
                    // There is no break, so the most recently loaded scene left becomes active, or
                    // none if only the survivors' scene remains.
                    for (auto& x : s.loaded)
                        if (x.handle != DontDestroyOnLoadHandle) s.activeHandle = x.handle;
                }
            }
            op->_progress = 1.f;
            op->_done = true;
            continue;
        }
        op->_progress = 0.9f;
        if (!op->allowSceneActivation) break;
        // Taken off the queue before building, so a builder can add requests; op keeps the
        // operation alive meanwhile.
        s.ops.erase(s.ops.begin());
        BuildScene(op->_buildIndex, op->_mode);
        op->_progress = 1.f;
        op->_done = true;
    }
}

int SceneManager::ActiveSceneBuildIndex()
{
    LoadedScene* l = Find(S().activeHandle);
    return l ? l->buildIndex : -1;
}

std::string SceneManager::ActiveSceneName()
{
    int idx = ActiveSceneBuildIndex();
    auto it = S().registry.find(idx);
    return it == S().registry.end() ? std::string() : it->second.name;
}

bool SceneManager::IsLoaded(int buildIndex) { return FindByIndex(buildIndex) != nullptr; }

std::vector<int> SceneManager::LoadedBuildIndices()
{
    std::vector<int> out;
    for (auto& l : S().loaded)
        if (l.handle != DontDestroyOnLoadHandle) out.push_back(l.buildIndex);
    return out;
}

int SceneManager::PendingOperations() { return static_cast<int>(S().ops.size()); }

int SceneManager::AddNewRoot(GameObject* obj)
{
    auto& s = S();
    // An additive scene under construction gets its own objects even though another scene is
    // active.
    int handle = s.buildingHandle >= 0 ? s.buildingHandle : s.activeHandle;
    if (handle < 0) {
        // Nothing loaded yet (start-up): objects wait in a scene of their own until one is.
        handle = s.nextHandle++;
        s.loaded.push_back({handle, -1, {}});
        s.activeHandle = handle;
    }
    AddRoot(handle, obj);
    return handle;
}

std::vector<int> SceneManager::SceneHandles()
{
    std::vector<int> out;
    for (auto& l : S().loaded) out.push_back(l.handle);
    return out;
}

// The reference goes stale once a scene is loaded or destroyed, as that can move the list entries.
std::vector<GameObject*>& SceneManager::Roots(int handle)
{
    LoadedScene* l = Find(handle);
    return l ? l->roots : S().orphanRoots;
}

void SceneManager::AddRoot(int handle, GameObject* obj)
{
    Lifecycle::HierarchyChanged();
    LoadedScene* l = Find(handle);
    (l ? l->roots : S().orphanRoots).push_back(obj);
}

void SceneManager::RemoveRoot(int handle, GameObject* obj)
{
    Lifecycle::HierarchyChanged();
    auto& v = Roots(handle);
    v.erase(std::remove(v.begin(), v.end(), obj), v.end());
}

void SceneManager::Clear()
{
    auto& s = S();
    s.ops.clear();
    std::vector<int> handles;
    for (auto& l : s.loaded) handles.push_back(l.handle);
    // Newest first, so the survivors' scene goes last. nextHandle is kept, so an old handle does
    // not match a later scene.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) DestroyScene(*it);
    s.loaded.clear();
    s.loaded.push_back({DontDestroyOnLoadHandle, -1, {}});
    s.activeHandle = -1;
    s.buildingHandle = -1;
}

} // namespace engine
