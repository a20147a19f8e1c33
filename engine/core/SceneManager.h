// Scenes by build index. Each scene is made by a builder function; loading is asynchronous (it
// finishes at the earliest in the next frame) and a single-mode load may hold its activation back
// until the caller allows it, so a fade can cover the swap.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    bool allowSceneActivation = true;
    bool isDone() const { return _done; }
    float progress() const { return _progress; }

private:
    friend class SceneManager;
    bool _done = false;
    float _progress = 0.f;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Single;
    bool _unload = false;
    long _requestFrame = 0;
};

class SceneManager {
public:
    static void RegisterScene(int buildIndex, const std::string& name, std::function<void()> builder);
    // Forgets every registered scene (the engine's reset does it).
    static void ForgetScenes();
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    // Immediate load (start-up and tests).
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Start-up: the first scene is active (but empty) while the start-up hook runs, then built.
    static void PrepareFirstScene(int buildIndex);
    static void BuildFirstScene();

    static int ActiveSceneBuildIndex();
    static std::string ActiveSceneName();
    static bool IsLoaded(int buildIndex);
    static std::vector<int> LoadedBuildIndices();
    static int PendingOperations();

    // Places a new root object in the scene being built, else in the active one, and returns that
    // scene's handle. Before any scene is loaded (start-up, a test's bare objects) it opens a
    // holding scene for it.
    static int AddNewRoot(class GameObject* obj);
    static constexpr int DontDestroyOnLoadHandle = 0;
    // Scene handles in load order, the survivors' scene first.
    static std::vector<int> SceneHandles();
    static std::vector<class GameObject*>& Roots(int handle);
    static void AddRoot(int handle, class GameObject* obj);
    static void RemoveRoot(int handle, class GameObject* obj);

    static void ProcessOperations(); // once per frame, by the engine loop
    static void Clear();             // destroys every scene, survivors too
};

} // namespace engine
