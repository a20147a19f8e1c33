// The frame. One call of Frame() is one whole frame, in this order:
//   clock → scene loads/activations → input (pointer events) → Start → Update → routines →
//   tweens and other per-frame systems → LateUpdate → destruction → drawing → end-of-frame routines.
#pragma once
#include <functional>
#include <string>

namespace engine {

// Settle runs between drawing and the next frame's input, but only when something is about to change
// the world in that gap (end-of-frame routines, due destructions, scene operations): what was
// drawn may be read late, as long as it is still the world that was drawn.
enum class Phase { Input, AfterRoutines, AfterLateUpdate, Render, EndOfFrame, Settle };

class Engine {
public:
    // Runs the start-up hook (before the first scene's components wake), then loads `firstScene`.
    static void Boot(const std::function<void()>& bootstrap, int firstScene);
    static void Frame(float realDelta);
    // Adds a per-frame system (input, tweens, animators, drawing…). Systems of one phase run in the
    // order they were added.
    static void AddSystem(Phase phase, const std::string& name, std::function<void()> fn);
    static void RemoveSystem(const std::string& name);
    static bool HasSystem(const std::string& name);
    // The one reset of the engine's state: destroys every scene and object and forgets pending
    // work, tweens, pointer input and what the event system was tracking, the clock, the log's
    // counts, and what a program installed: its per-frame systems, its templates and its
    // registered scenes. The asset folder and caches of files stay (they only mirror the disk).
    // Tests call it between cases, so no fixture resets anything by hand, and no case inherits
    // another's systems or templates.
    static void Shutdown();
    static bool QuitRequested();
    static void RequestQuit();
};

} // namespace engine
