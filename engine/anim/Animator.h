// Animator state machines: each state plays a clip of a given length (looping, or handing over to a
// "next" state when it ends), poses the object and its children from keyframe tracks, raises named
// animation events, and leaves on named triggers. Controllers are data (assets/animators/*.json).
//
// Index: AnimatorError · controller data (AnimatorKey … AnimatorController) · AnimatorStateInfo ·
//        Animator (the component) · the per-frame system.
//
// File format (one object; times in seconds; unknown keys are refused so typos do not go unseen):
//   {
//     "entry": "Idle",                         optional, default: the first state
//     "triggers": ["Attack", "Hurt"],          optional: triggers no transition uses yet
//     "states": [
//       { "name": "Idle", "length": 1.0, "loop": true,
//         "next": "Idle",                      optional (non-looping states): where to go at the end
//         "events": [ { "time": 0.4, "name": "PlayerTakesDamage" } ],
//         "tracks": [                          optional; each poses one object
//           { "target": "Hair/Fringe",         optional child path, "" is the animator's object
//             "position": [ { "t": 0, "value": [0, 0] }, { "t": 0.5, "value": [0, 0.1] } ],
//             "scale":    [ { "t": 0, "value": [1, 1] } ],   a number is a uniform scale
//             "rotation": [ { "t": 0, "value": 0 } ],        degrees, counter-clockwise
//             "color":    [ { "t": 0, "value": "#FFFFFFFF" } ], or [r, g, b, a] in 0..1
//             "sprite":   [ { "t": 0, "value": "svg/enemies/hair_a.svg" } ] } ] } ],
//     "transitions": [ { "from": "Idle", "to": "Attack", "trigger": "Attack" },
//                      { "from": "any",  "to": "Hurt",   "trigger": "Hurt" } ]
//   }
// Tracks set local position (x, y), local scale (x, y), local rotation, the colour of the target's
// SpriteRenderer (else its UI Graphic) and the sprite of its SpriteRenderer (else its UI Image).
// Values between keys are linear; sprites switch at their key. "any" is not a state name.
//
// Semantics a caller must know:
// - Transitions are immediate. Each update first takes at most one triggered transition: "any state"
//   transitions in file order, then the current state's; the trigger it used is consumed. A trigger
//   that no transition takes stays set until it is reset (or taken later).
// - An any-state transition into the current state restarts it.
// - An event fires once each time the state's clock passes its time, in every pass of a looping
//   clip. A state entered this frame starts at 0, so its events at time 0 fire on its first update.
//   If a listener changes the state (Play, or a trigger next frame), the rest of the old state's
//   events in that update are skipped.
// - normalizedTime is the clock over the length and keeps growing past 1 (loops count whole passes).
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace engine {

// A controller file that cannot be used; the message names the file and the field.
class AnimatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AnimatorKey {
    float time = 0.f;
    float value[4] = {0, 0, 0, 0}; // position/scale: x, y; rotation: degrees; colour: r, g, b, a
};

struct AnimatorSpriteKey {
    float time = 0.f;
    SpritePtr sprite;
};

struct AnimatorTrack {
    std::string target; // '/'-separated child path below the animator's object; empty: the object
    std::vector<AnimatorKey> position, scale, rotation, color;
    std::vector<AnimatorSpriteKey> sprite;
};

struct AnimatorEvent {
    float time = 0.f;
    std::string name;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    float length = 0.f;
    bool loop = false;
    int next = -1; // state index, or -1
    std::vector<AnimatorTrack> tracks;
    std::vector<AnimatorEvent> events;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int from = AnyState; // state index, or AnyState
    int to = 0;
    int trigger = 0; // hash of the trigger's name
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> triggers;             // hashes of every known trigger
    std::vector<std::string> triggerNames; // the same, by name (for messages)
    int entry = 0;

    // Reads animators/<name>.json through the asset root; the same controller is handed out for a
    // name until ClearCache. Throws AnimatorError naming file and field.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    // Parses a controller from text; `source` names it in error messages.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& jsonText, const std::string& source);
    static void ClearCache();

    int FindState(const std::string& stateName) const; // -1 when unknown
    int FindStateByHash(int hash) const;
    bool HasTrigger(int hash) const;
};

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    float length = 0.f;
    float normalizedTime = 0.f;
    bool loop = false;
    bool IsName(const std::string& n) const;
};

class Animator : public Component {
public:
    float speed = 1.f; // multiplies the scaled frame step

    Animator();
    ~Animator() override;

    // The state machine to run; it starts in its entry state (triggers already set are kept).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads animators/<name>.json (cached) and runs it. Throws AnimatorError like Load.
    void LoadController(const std::string& name);
    const AnimatorController* controller() const { return _controller.get(); }

    static int StringToHash(const std::string& name);
    void SetTrigger(const std::string& name);
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int hash);
    bool IsTriggerSet(const std::string& name) const;
    bool IsTriggerSet(int hash) const;

    // Layer 0 is the only layer; another index throws std::out_of_range.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Jumps to a state at once, at `normalizedTime` of its clip. An unknown name is logged as an
    // error and changes nothing.
    void Play(const std::string& stateName, float normalizedTime = 0.f);
    void Play(int stateHash, float normalizedTime = 0.f);

    // Calls `fn` whenever an event of this name fires. With an `owner`, the listener is skipped
    // (and dropped) once the owner is destroyed, so components can listen without unhooking.
    int AddEventListener(const std::string& eventName, std::function<void()> fn, const Object* owner = nullptr);
    void RemoveEventListener(int id);
    void RemoveAllEventListeners();

    // One step of `dt` seconds: a triggered transition, the clock with its events and hand-overs,
    // then the pose. The system calls it once per frame with the scaled step.
    void Step(float dt);

    void Awake() override;

    // Adds the per-frame system (Phase::AfterRoutines, "animators"); safe to call more than once.
    // The first animator to wake installs it too.
    static void InstallSystem();
    static void UpdateAll(float dt);

private:
    struct Listener {
        int id;
        int nameHash;
        std::function<void()> fn;
        bool owned;
        std::weak_ptr<const LifeToken> owner;
    };
    void Enter(int state, float time);
    void FireEvents(double from, double to, bool inclusiveEnd);
    void FireEvent(const AnimatorEvent& e);
    void ApplyPose();
    GameObject* ResolveTarget(const std::string& path);
    void WarnUnknownTrigger(int hash, const std::string* name);

    std::shared_ptr<const AnimatorController> _controller;
    int _state = -1;
    double _time = 0.0;
    long _serial = 0; // counts state entries, so an event listener's Play is noticed
    bool _finished = false; // a clip without a loop or a next state has fired its end
    std::vector<int> _setTriggers;
    std::vector<int> _warnedTriggers;
    std::vector<Listener> _listeners;
    int _nextListenerId = 1;
    std::vector<Ref<GameObject>> _targets; // per track of the current state
};

} // namespace engine
