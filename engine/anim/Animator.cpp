/*
 * Reads animation controllers from JSON and plays them on game objects as a state machine with
 * keyed tracks, triggers and timed events. Parse checks the whole file and turns state names into
 * indexes, so playing works on numbers; Load shares each parsed controller through a cache. Each
 * Animator enters itself in a global list that UpdateAll walks once a frame. Step then takes at
 * most one triggered transition, advances the time, fires the events passed and writes the pose.
 * Listeners run in the middle of a step and may change the state or the controller, so Step and
 * FireEvents check for that after calling them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Assets.h"
#include "engine/services/JsonFieldReader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Never destroyed: objects still alive when the program ends unhook themselves from it.
std::vector<Animator*>& AllAnimators()
{
    static auto* all = new std::vector<Animator*>();
    return *all;
}

// Keyed by the name given to Load, not by the file's path. The controllers are const because every
// animator that loads the same name shares one.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& ControllerCache()
{
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// ---- reading the file ---------------------------------------------------------------------------

struct Reader : JsonFieldReader<AnimatorError> {
    // Takes a hex text or an array of 3 or 4 numbers; with 3, alpha stays 1, so [1, 0, 0] is
    // opaque red. Like the rest of the parsing, it relies on Fail not returning.
    Color ColorValue(const json& v, const std::string& path) const
    {
        if (v.is_string()) return HexColor(v, path);
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.size(); ++i) c[i] = Number(v[i], path + "[" + std::to_string(i) + "]");
            return {c[0], c[1], c[2], c[3]};
        }
        Fail(path, "expected a colour as #RRGGBB, #RRGGBBAA or [r, g, b, a]");
    }
};

// Names one array element in an error's path, such as "states[2]".
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Says how many of a key's four value slots are read from the file: Vector fills the first two,
// Scalar the first, Colour all four as r, g, b, a.
enum class KeyKind { Vector, Scalar, Colour };

// Reads one property's keys and stops at the first fault, naming its path. Evaluate searches the
// result without sorting it, so the time order enforced here is what makes it work. An empty array
// is accepted and leaves the property unanimated.
std::vector<AnimatorKey> ReadKeys(const Reader& r, const json& arr, const std::string& path, KeyKind kind)
{
    if (!arr.is_array()) r.Fail(path, "expected an array of keys");
    std::vector<AnimatorKey> keys;
    for (size_t i = 0; i < arr.size(); ++i) {
        const std::string kp = At(path, i);
        r.Keys(arr[i], kp, {"t", "value"});
        if (!arr[i].contains("t")) r.Fail(kp + ".t", "missing");
        if (!arr[i].contains("value")) r.Fail(kp + ".value", "missing");
        AnimatorKey k;
        k.time = r.Number(arr[i]["t"], kp + ".t");
        if (k.time < 0) r.Fail(kp + ".t", "must not be negative");
        // Equal times are allowed and make a jump: with keys 0→0, 0.5→1, 0.5→5 and 1→5 the value
        // climbs to 1 just before 0.5 and is 5 from 0.5 on.
        if (!keys.empty() && k.time < keys.back().time) r.Fail(kp + ".t", "keys must be in time order");
        const json& v = arr[i]["value"];
        const std::string vp = kp + ".value";
        switch (kind) {
        case KeyKind::Scalar: k.value[0] = r.Number(v, vp); break;
        case KeyKind::Vector:
            // One number stands for both axes, so a uniform scale can be written as 1.2 instead of
            // [1.2, 1.2].
            if (v.is_number()) {
                k.value[0] = k.value[1] = r.Number(v, vp);
            } else if (v.is_array() && v.size() == 2) {
                k.value[0] = r.Number(v[0], vp + "[0]");
                k.value[1] = r.Number(v[1], vp + "[1]");
            } else {
                r.Fail(vp, "expected [x, y]");
            }
            break;
        case KeyKind::Colour: {
            const Color c = r.ColorValue(v, vp);
            k.value[0] = c.r, k.value[1] = c.g, k.value[2] = c.b, k.value[3] = c.a;
            break;
        }
        }
        keys.push_back(k);
    }
    return keys;
}

// Same rules for time as ReadKeys, but the value is a picture. It is loaded while parsing, so a
// picture that cannot be loaded fails the whole controller here and not in the middle of an
// animation.
std::vector<AnimatorSpriteKey> ReadSpriteKeys(const Reader& r, const json& arr, const std::string& path)
{
    if (!arr.is_array()) r.Fail(path, "expected an array of keys");
    std::vector<AnimatorSpriteKey> keys;
    for (size_t i = 0; i < arr.size(); ++i) {
        const std::string kp = At(path, i);
        r.Keys(arr[i], kp, {"t", "value"});
        if (!arr[i].contains("t")) r.Fail(kp + ".t", "missing");
        if (!arr[i].contains("value")) r.Fail(kp + ".value", "missing");
        AnimatorSpriteKey k;
        k.time = r.Number(arr[i]["t"], kp + ".t");
        if (k.time < 0) r.Fail(kp + ".t", "must not be negative");
        if (!keys.empty() && k.time < keys.back().time) r.Fail(kp + ".t", "keys must be in time order");
        const std::string picture = r.Picture(arr[i]["value"], kp + ".value");
        k.sprite = Sprites::Load(picture);
        if (!k.sprite) r.Fail(kp + ".value", "cannot load the picture " + picture);
        keys.push_back(std::move(k));
    }
    return keys;
}

// ---- evaluating ---------------------------------------------------------------------------------

bool Evaluate(const std::vector<AnimatorKey>& keys, float t, float out[4])
{
    // False tells ApplyPose that the track has no such property, and the object keeps the value it
    // has; out is then not written.
    if (keys.empty()) return false;
    const AnimatorKey* a = &keys.front();
    const AnimatorKey* b = a;
    // From the last key's time on, its value is held. Taking this case first also means the search
    // below finds a pair whenever there are two keys or more.
    if (t >= keys.back().time) {
        a = b = &keys.back();
    } else {
        for (size_t i = 0; i + 1 < keys.size(); ++i)
            if (t < keys[i + 1].time) {
                a = &keys[i];
                b = &keys[i + 1];
                break;
            }
    }
    const float span = b->time - a->time;
    // With keys at 1 (value 0) and 3 (value 10), t = 1.5 gives f = 0.25 and the value 2.5. Before
    // the first key f would be negative, and the clamp holds the first value. A single key has a
    // span of 0, which must not be divided by.
    const float f = span > 0.f ? Clamp01((t - a->time) / span) : 0.f;
    for (int i = 0; i < 4; ++i) out[i] = Lerp(a->value[i], b->value[i], f);
    return true;
}

// Pictures do not blend: the last key at or before t counts, and of two keys at the same time the
// later in the list. Before the first key the first picture already shows. Null means there are no
// keys.
const AnimatorSpriteKey* EvaluateSprite(const std::vector<AnimatorSpriteKey>& keys, float t)
{
    const AnimatorSpriteKey* found = keys.empty() ? nullptr : &keys.front();
    for (const auto& k : keys)
        if (k.time <= t) found = &k;
    return found;
}

} // namespace

// ---- controller ---------------------------------------------------------------------------------

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& source)
{
    const Reader r{{source, "controller"}};
    // The false makes the JSON library return a discarded value for bad text instead of throwing
    // its own exception, so the fault is reported through Fail with the source's name.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) r.Fail("", "not valid JSON");
    r.Keys(root, "", {"entry", "triggers", "states", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->name = source;

    if (!root.contains("states") || !root["states"].is_array() || root["states"].empty())
        r.Fail("states", "expected a non-empty array of states");
    const json& states = root["states"];
    // A state may name a next one that comes later in the file, so the names are kept by index
    // here and looked up once all states are read.
    std::vector<std::string> nextNames(states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string sp = At("states", i);
        const json& js = states[i];
        r.Keys(js, sp, {"name", "length", "loop", "next", "events", "tracks"});
        AnimatorState s;
        if (!js.contains("name")) r.Fail(sp + ".name", "missing");
        s.name = r.Text(js["name"], sp + ".name");
        if (s.name == "any") r.Fail(sp + ".name", "\"any\" stands for any state and cannot name one");
        // Only the states before this one are in the controller yet, so any match is a duplicate.
        // FindState returns the first match, and a second state of that name could not be reached
        // by name.
        if (c->FindState(s.name) >= 0) r.Fail(sp + ".name", "a second state named " + s.name);
        s.hash = Animator::StringToHash(s.name);
        if (!js.contains("length")) r.Fail(sp + ".length", "missing");
        s.length = r.Number(js["length"], sp + ".length");
        if (s.length < 0) r.Fail(sp + ".length", "must not be negative");
        if (js.contains("loop")) {
            if (!js["loop"].is_boolean()) r.Fail(sp + ".loop", "expected true or false");
            s.loop = js["loop"].get<bool>();
        }
        if (js.contains("next")) {
            nextNames[i] = r.Text(js["next"], sp + ".next");
            if (s.loop) r.Fail(sp + ".next", "a looping state never ends, so it has no next state");
        }
        if (js.contains("events")) {
            const json& ev = js["events"];
            if (!ev.is_array()) r.Fail(sp + ".events", "expected an array");
            for (size_t k = 0; k < ev.size(); ++k) {
                const std::string ep = At(sp + ".events", k);
                r.Keys(ev[k], ep, {"time", "name"});
                if (!ev[k].contains("time")) r.Fail(ep + ".time", "missing");
                if (!ev[k].contains("name")) r.Fail(ep + ".name", "missing");
                AnimatorEvent e;
                e.time = r.Number(ev[k]["time"], ep + ".time");
                if (e.time < 0 || e.time > s.length) r.Fail(ep + ".time", "must lie within the state's length");
                // A loop's events are matched in windows that leave out the lap's end, so an event
                // at exactly the length would not fire. That moment is time 0 of the next lap.
                if (s.loop && s.length > 0 && e.time >= s.length)
                    r.Fail(ep + ".time", "an event of a looping state lies before its length (use 0)");
                e.name = r.Text(ev[k]["name"], ep + ".name");
                s.events.push_back(std::move(e));
            }
        }
        if (js.contains("tracks")) {
            const json& tr = js["tracks"];
            if (!tr.is_array()) r.Fail(sp + ".tracks", "expected an array");
            for (size_t k = 0; k < tr.size(); ++k) {
                const std::string tp = At(sp + ".tracks", k);
                r.Keys(tr[k], tp, {"target", "position", "scale", "rotation", "color", "sprite"});
                AnimatorTrack t;
                if (tr[k].contains("target")) {
                    if (!tr[k]["target"].is_string()) r.Fail(tp + ".target", "expected a text");
                    t.target = tr[k]["target"].get<std::string>();
                }
                if (tr[k].contains("position")) t.position = ReadKeys(r, tr[k]["position"], tp + ".position", KeyKind::Vector);
                if (tr[k].contains("scale")) t.scale = ReadKeys(r, tr[k]["scale"], tp + ".scale", KeyKind::Vector);
                if (tr[k].contains("rotation")) t.rotation = ReadKeys(r, tr[k]["rotation"], tp + ".rotation", KeyKind::Scalar);
                if (tr[k].contains("color")) t.color = ReadKeys(r, tr[k]["color"], tp + ".color", KeyKind::Colour);
                if (tr[k].contains("sprite")) t.sprite = ReadSpriteKeys(r, tr[k]["sprite"], tp + ".sprite");
                s.tracks.push_back(std::move(t));
            }
        }
        c->states.push_back(std::move(s));
    }
    // Second pass: the states now have their final indexes. No "next" leaves the name empty and
    // the state keeps its default.
    for (size_t i = 0; i < states.size(); ++i) {
        if (nextNames[i].empty()) continue;
        c->states[i].next = c->FindState(nextNames[i]);
        if (c->states[i].next < 0) r.Fail(At("states", i) + ".next", "no state named " + nextNames[i]);
    }

    // Adds a trigger once, compared by hash, and keeps triggers and triggerNames in step so that
    // the same index means the same trigger in both.
    auto addTrigger = [&](const std::string& name) {
        const int h = Animator::StringToHash(name);
        if (c->HasTrigger(h)) return;
        c->triggers.push_back(h);
        c->triggerNames.push_back(name);
    };
    if (root.contains("triggers")) {
        const json& tg = root["triggers"];
        if (!tg.is_array()) r.Fail("triggers", "expected an array of names");
        for (size_t i = 0; i < tg.size(); ++i) addTrigger(r.Text(tg[i], At("triggers", i)));
    }
    if (root.contains("transitions")) {
        const json& tr = root["transitions"];
        if (!tr.is_array()) r.Fail("transitions", "expected an array");
        for (size_t i = 0; i < tr.size(); ++i) {
            const std::string tp = At("transitions", i);
            r.Keys(tr[i], tp, {"from", "to", "trigger"});
            for (const char* f : {"from", "to", "trigger"})
                if (!tr[i].contains(f)) r.Fail(tp + "." + f, "missing");
            AnimatorTransition t;
            const std::string from = r.Text(tr[i]["from"], tp + ".from");
            // With "any" the index is left at its default; Step tests for AnyState to find the
            // transitions open from every state.
            if (from != "any") {
                t.from = c->FindState(from);
                if (t.from < 0) r.Fail(tp + ".from", "no state named " + from);
            }
            const std::string to = r.Text(tr[i]["to"], tp + ".to");
            t.to = c->FindState(to);
            if (t.to < 0) r.Fail(tp + ".to", "no state named " + to);
            const std::string trigger = r.Text(tr[i]["trigger"], tp + ".trigger");
            t.trigger = Animator::StringToHash(trigger);
            // A transition's trigger counts as known even when the "triggers" list leaves it out.
            // That list is needed only for triggers no transition uses, which SetTrigger would
            // otherwise warn about.
            addTrigger(trigger);
            c->transitions.push_back(t);
        }
    }
    if (root.contains("entry")) {
        const std::string entry = r.Text(root["entry"], "entry");
        c->entry = c->FindState(entry);
        if (c->entry < 0) r.Fail("entry", "no state named " + entry);
    }
    return c;
}

// Reads and parses a file on the first request for its name. A failure throws before anything is
// cached, so a later call reads the file again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name)
{
    auto& cache = ControllerCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string file = "animators/" + name + ".json";
    std::string text;
    if (!Assets::ReadText(file, text)) throw AnimatorError(file + ": cannot read the file");
    auto c = Parse(text, file);
    cache[name] = c;
    return c;
}

// Animators hold their controller by shared pointer, so those already playing keep theirs; only
// later loads read the files anew.
void AnimatorController::ClearCache() { ControllerCache().clear(); }

// Returns the state's index, or -1 when there is none. Transitions, next states and the animator's
// current state are all kept as such indexes.
int AnimatorController::FindState(const std::string& stateName) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindStateByHash(int hash) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::HasTrigger(int hash) const
{
    return std::find(triggers.begin(), triggers.end(), hash) != triggers.end();
}

bool AnimatorStateInfo::IsName(const std::string& n) const { return Animator::StringToHash(n) == shortNameHash; }

// ---- the component ------------------------------------------------------------------------------

Animator::Animator() { AllAnimators().push_back(this); }

Animator::~Animator()
{
    auto& all = AllAnimators();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) *it = nullptr; // compacted by the next UpdateAll, never while it walks the list
}

int Animator::StringToHash(const std::string& name)
{
    // FNV-1a: stable across runs and platforms, so hashes may be kept in static fields.
    std::uint32_t h = 2166136261u;
    // The bytes are taken as unsigned so that those of non-ASCII names give the same hash whether
    // or not char is signed. The multiplication wraps at 32 bits, as the hash requires, and the
    // result may be negative as an int.
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Starts the new controller in its entry state at once. The old state index and targets belong to
// the old controller and are dropped first. Triggers already set are kept, including those set
// before there was a controller. A null controller leaves the animator idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    _controller = std::move(controller);
    _state = -1;
    _warnedTriggers.clear();
    _targets.clear();
    if (_controller && !_controller->states.empty()) Enter(_controller->entry, 0.f);
}

void Animator::LoadController(const std::string& name) { SetController(AnimatorController::Load(name)); }

// Warns once for each hash until the controller changes, so code that sets an unknown trigger
// every frame does not flood the log. The caller must have a controller, since its name is read.
void Animator::WarnUnknownTrigger(int hash, const std::string* name)
{
    if (std::find(_warnedTriggers.begin(), _warnedTriggers.end(), hash) != _warnedTriggers.end()) return;
    _warnedTriggers.push_back(hash);
    const std::string who = gameObject() ? gameObject()->name : "?";
    Log::Warning("Animator on " + who + ": " + _controller->name + " has no trigger " +
                 (name ? "named " + *name : "with hash " + std::to_string(hash)));
}

void Animator::SetTrigger(const std::string& name)
{
    // The check is made here as well as in the overload below because only here is the name known
    // for the warning.
    const int h = StringToHash(name);
    if (_controller && !_controller->HasTrigger(h)) {
        WarnUnknownTrigger(h, &name);
        return;
    }
    SetTrigger(h);
}

void Animator::SetTrigger(int hash)
{
    if (_controller && !_controller->HasTrigger(hash)) {
        WarnUnknownTrigger(hash, nullptr);
        return;
    }
    // A trigger is a flag, not a count: set twice before a transition takes it, it causes one
    // transition. It stays set until a transition uses it or ResetTrigger clears it.
    if (!IsTriggerSet(hash)) _setTriggers.push_back(hash);
}

void Animator::ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
void Animator::ResetTrigger(int hash)
{
    _setTriggers.erase(std::remove(_setTriggers.begin(), _setTriggers.end(), hash), _setTriggers.end());
}
bool Animator::IsTriggerSet(const std::string& name) const { return IsTriggerSet(StringToHash(name)); }
bool Animator::IsTriggerSet(int hash) const
{
    return std::find(_setTriggers.begin(), _setTriggers.end(), hash) != _setTriggers.end();
}

// Before the first Enter it reports the entry state, and without a controller or states a default
// info. normalizedTime is not wrapped or capped: a state of length 2 at time 5 gives 2.5, which is
// halfway through the third lap for a loop. A state without length gives 0 until it has finished,
// then 1.
AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const
{
    if (layer != 0) throw std::out_of_range("layer");
    AnimatorStateInfo info;
    if (!_controller || _controller->states.empty()) return info;
    const int index = _state >= 0 ? _state : _controller->entry;
    const AnimatorState& s = _controller->states[static_cast<size_t>(index)];
    info.name = s.name;
    info.shortNameHash = s.hash;
    info.length = s.length;
    info.loop = s.loop;
    if (s.length > 0.f)
        info.normalizedTime = static_cast<float>(_time / s.length);
    else
        info.normalizedTime = _finished ? 1.f : 0.f;
    return info;
}

bool Animator::IsInTransition(int layer) const
{
    if (layer != 0) throw std::out_of_range("layer");
    return false; // transitions are immediate
}

void Animator::Play(const std::string& stateName, float normalizedTime)
{
    const int index = _controller ? _controller->FindState(stateName) : -1;
    if (index < 0) {
        Log::Error("Animator on " + (gameObject() ? gameObject()->name : std::string("?")) + ": no state named " +
                   stateName + (_controller ? " in " + _controller->name : std::string(" (no controller)")));
        return;
    }
    // The start is a share of the length: 0.5 in a state of length 2 begins at 1 second. Events
    // before that point are skipped, since the next Step fires from the current time on. An
    // unknown name leaves the current state playing.
    Enter(index, normalizedTime * _controller->states[static_cast<size_t>(index)].length);
}

void Animator::Play(int stateHash, float normalizedTime)
{
    const int index = _controller ? _controller->FindStateByHash(stateHash) : -1;
    if (index < 0) {
        Log::Error("Animator on " + (gameObject() ? gameObject()->name : std::string("?")) + ": no state with hash " +
                   std::to_string(stateHash));
        return;
    }
    Enter(index, normalizedTime * _controller->states[static_cast<size_t>(index)].length);
}

// Returns an id for RemoveEventListener. With an owner only its life handle is kept, and the
// listener is dropped when its event next fires after the owner has died. Without one it stays
// until it is removed.
int Animator::AddEventListener(const std::string& eventName, std::function<void()> fn, const Object* owner)
{
    Listener l{_nextListenerId++, StringToHash(eventName), std::move(fn), owner != nullptr, {}};
    if (owner) l.owner = owner->Life();
    _listeners.push_back(std::move(l));
    return _listeners.back().id;
}

void Animator::RemoveEventListener(int id)
{
    // Only emptied here: the list may be being walked by an event that is firing.
    for (auto& l : _listeners)
        if (l.id == id) l.fn = nullptr;
}

void Animator::RemoveAllEventListeners()
{
    for (auto& l : _listeners) l.fn = nullptr;
}

// Every change of state goes through here, also a restart of the same state. Raising _serial is
// how FireEvents and Step notice that a listener changed the state. No event fires and no pose is
// written here; Step does both.
void Animator::Enter(int state, float time)
{
    _state = state;
    _time = std::max(0.f, time);
    _finished = false;
    ++_serial;
    _targets.clear();
    const AnimatorState& s = _controller->states[static_cast<size_t>(state)];
    for (const AnimatorTrack& t : s.tracks) {
        GameObject* g = ResolveTarget(t.target);
        if (!g && gameObject())
            Log::Warning("Animator on " + gameObject()->name + ": state " + s.name + " poses a missing child " + t.target);
        // A missing target is stored too, so that _targets[i] belongs to s.tracks[i]; ApplyPose
        // skips the empty ones.
        _targets.emplace_back(g);
    }
}

// Walks down from the animator's own object by names separated by slashes, looking at direct
// children only and taking the first that matches. An empty path is the object itself, and empty
// parts are skipped, so "a//b" equals "a/b". Null when a part is not found.
GameObject* Animator::ResolveTarget(const std::string& path)
{
    GameObject* g = gameObject();
    size_t start = 0;
    while (g && start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        GameObject* found = nullptr;
        for (GameObject* ch : g->transform().children())
            if (ch->name == part) {
                found = ch;
                break;
            }
        g = found;
    }
    return g;
}

void Animator::FireEvent(const AnimatorEvent& e)
{
    const int h = StringToHash(e.name);
    const size_t count = _listeners.size(); // listeners added by a listener wait for the next event
    // Walked by index because a listener may add another, which can move the vector's elements and
    // would make iterators invalid.
    for (size_t i = 0; i < count; ++i) {
        if (_listeners[i].nameHash != h || !_listeners[i].fn) continue;
        if (_listeners[i].owned) {
            auto life = _listeners[i].owner.lock();
            if (!life || !life->alive) {
                _listeners[i].fn = nullptr;
                continue;
            }
        }
        std::function<void()> fn = _listeners[i].fn; // the list may grow while it runs
        // An exception from one listener is logged and the rest still get the event.
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("Animation event " + e.name + " on " + (gameObject() ? gameObject()->name : std::string("?")) +
                       ": " + ex.what());
        }
    }
    // Listeners emptied by a removal or a dead owner leave the list here, once the walk is over.
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(), [](const Listener& l) { return !l.fn; }),
                     _listeners.end());
}

// Fires the current state's events between two times, the start included and the end left out.
// Consecutive steps share that border, so an event on it fires once: steps 0 to 0.5 and 0.5 to 1
// fire an event at 0.5 only in the second. inclusiveEnd is for a state's last stretch, which has
// no step after it.
void Animator::FireEvents(double from, double to, bool inclusiveEnd)
{
    const AnimatorState& s = _controller->states[static_cast<size_t>(_state)];
    if (s.events.empty()) return;
    const long serial = _serial;
    auto window = [&](double lo, double hi, bool inclusive) {
        for (const AnimatorEvent& e : s.events) {
            const double t = e.time;
            if (t >= lo && (t < hi || (inclusive && t <= hi))) {
                FireEvent(e);
                // The listener entered a state, so the remaining events of the old one no longer
                // apply.
                if (_serial != serial) return false;
            }
        }
        return true;
    };
    if (s.loop && s.length > 0.f) {
        const double len = s.length;
        // The stretch is cut at the lap borders and each piece moved into one lap. With length 2,
        // from 3.5 to 4.5 becomes 1.5 to 2 in lap 1 and 0 to 0.5 in lap 2. After sixteen laps the
        // rest of the step fires nothing.
        double k = std::floor(from / len);
        // A very long step still fires each event at most a few times rather than spinning.
        for (int pass = 0; pass < 16 && k * len < to; ++pass, k += 1.0) {
            const double base = k * len;
            if (!window(std::max(from, base) - base, std::min(to, base + len) - base, false)) return;
        }
        return;
    }
    window(from, to, inclusiveEnd);
}

void Animator::Step(float dt)
{
    if (!_controller || _controller->states.empty()) return;
    const std::shared_ptr<const AnimatorController> keep = _controller; // a listener may swap it
    const AnimatorController& c = *keep;
    if (_state < 0) Enter(c.entry, 0.f);

    // Transitions from any state go before those of the current one, and within each group the
    // file's order decides. At most one is taken in a step and only its trigger is cleared; other
    // set triggers wait for a later step or a state that uses them.
    for (int pass = 0; pass < 2; ++pass) {
        const AnimatorTransition* chosen = nullptr;
        for (const AnimatorTransition& t : c.transitions) {
            const bool from = pass == 0 ? t.from == AnimatorTransition::AnyState : t.from == _state;
            if (from && IsTriggerSet(t.trigger)) {
                chosen = &t;
                break;
            }
        }
        if (chosen) {
            ResetTrigger(chosen->trigger);
            Enter(chosen->to, 0.f);
            break;
        }
    }

    // A negative speed counts as 0: time stands still and does not run backwards.
    const double step = std::max(0.0, static_cast<double>(dt) * speed);
    double prev = _time;
    _time += step;
    // One long step may run through several states joined by "next". The limit of eight keeps a
    // ring of states without length from looping here for ever.
    for (int hop = 0; hop < 8; ++hop) {
        if (_controller.get() != &c) return; // a listener gave us another controller
        const AnimatorState& s = c.states[static_cast<size_t>(_state)];
        const long serial = _serial;
        // A looping state without length goes on to the code below: it ends at once, fires its
        // events at time 0 once and holds its pose.
        if (s.loop && s.length > 0.f) {
            FireEvents(prev, _time, false);
            break;
        }
        const double end = s.length;
        if (_time < end) {
            FireEvents(prev, _time, false);
            break;
        }
        // A finished state stays current while its time grows on, so this flag keeps its last
        // events from firing again in every step.
        if (!_finished) {
            _finished = true;
            FireEvents(prev, end, true);
            if (_serial != serial) break;
        }
        if (s.next < 0) break;
        // The time past the end carries over, so chains keep their pace: a state of length 1
        // reached at 1.3 puts the next one at 0.3, and that one's events from 0 to 0.3 fire in the
        // same step.
        const double leftover = _time - end;
        Enter(s.next, 0.f);
        prev = 0.0;
        _time = leftover;
    }
    // The pose comes after the events, so if a listener started another state of this controller,
    // that state's pose is written in the same step.
    if (_controller.get() == &c) ApplyPose();
}

void Animator::ApplyPose()
{
    const AnimatorState& s = _controller->states[static_cast<size_t>(_state)];
    if (s.tracks.empty()) return;
    // A loop's time is wrapped, so 5 in a length of 2 poses at 1; any other state holds its pose
    // at its length once it has ended.
    float t = static_cast<float>(_time);
    if (s.loop && s.length > 0.f)
        t = static_cast<float>(std::fmod(_time, static_cast<double>(s.length)));
    else
        t = std::min(t, s.length);
    for (size_t i = 0; i < s.tracks.size() && i < _targets.size(); ++i) {
        GameObject* g = _targets[i].Get();
        if (!g) continue;
        const AnimatorTrack& track = s.tracks[i];
        Transform& tr = g->transform();
        float v[4];
        // Only x and y are written, and only where the track has keys, so whatever else moves the
        // object keeps its say over the other properties.
        if (Evaluate(track.position, t, v)) tr.localPosition.x = v[0], tr.localPosition.y = v[1];
        if (Evaluate(track.scale, t, v)) tr.localScale.x = v[0], tr.localScale.y = v[1];
        if (Evaluate(track.rotation, t, v)) tr.localRotation = v[0];
        if (Evaluate(track.color, t, v)) {
            const Color col{v[0], v[1], v[2], v[3]};
            // A sprite renderer is preferred to a UI graphic when the object has both; with
            // neither, the colour is ignored.
            if (auto* sr = g->GetComponent<SpriteRenderer>())
                sr->color = col;
            else if (auto* gr = g->GetComponent<Graphic>())
                gr->color = col;
        }
        if (const AnimatorSpriteKey* k = EvaluateSprite(track.sprite, t)) {
            if (auto* sr = g->GetComponent<SpriteRenderer>())
                sr->sprite = k->sprite;
            else if (auto* img = g->GetComponent<Image>())
                img->sprite = k->sprite;
        }
    }
}

void Animator::Awake()
{
    InstallSystem();
    if (_controller && _state < 0 && !_controller->states.empty()) Enter(_controller->entry, 0.f);
}

// ---- the system ---------------------------------------------------------------------------------

void Animator::InstallSystem()
{
    // Each Animator calls this as it awakes, so the check is what keeps it to one system and one
    // step a frame.
    if (Engine::HasSystem("animators")) return;
    Engine::AddSystem(Phase::AfterRoutines, "animators", [] { Animator::UpdateAll(Time::DeltaTime()); });
}

void Animator::UpdateAll(float dt)
{
    auto& all = AllAnimators();
    // Entries of destroyed animators are removed before the walk, when no index into the list is
    // in use.
    all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
    // Animators made during this walk (by an event listener) start next frame.
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        // A listener may destroy an animator further on in the list, which sets its entry to null,
        // so each one is checked as it is reached.
        Animator* a = all[i];
        if (a && a->isActiveAndEnabled()) a->Step(dt);
    }
}

} // namespace engine
