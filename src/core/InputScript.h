// Scripted pointer input (--input): one event a line, replayed on the game clock through the
// ordinary pointer path.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace Quorvane::Core {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    enum class Verb { Down, Move, Up, Tap, Drag, TapObject } verb;
    double time = 0;
    engine::Vec2 a, b; // fractions of the screen, origin top-left
    double duration = 0;
    std::string object;
    int line = 0;
};

// The name of the card an object belongs to (any card view: the hand, a draft, the deck viewer), or
// empty. Scripts and the state dump aim at cards by this name.
std::string CardNameOf(const engine::GameObject* object);
// A screen point where a tap reaches the visible card of this name (the top-most one), found among
// what the last frame drew; false when no such card shows.
bool PointOnCard(const std::string& cardName, engine::Vec2& at);

// Parses the whole text; a malformed line throws ScriptError naming its line number.
std::vector<ScriptEvent> ParseInputScript(const std::string& text);

// Feeds the events to the engine's input queue as the clock passes their times.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(std::vector<ScriptEvent> events) : _events(std::move(events)) {}
    // Called once per frame before the engine frame, with the time the frame will reach.
    void Feed(double now);
    bool Finished() const { return _next >= _events.size() && _drags.empty(); }
    double EndTime() const;

private:
    struct ActiveDrag {
        engine::Vec2 from, to;
        double start, duration;
    };
    std::vector<ScriptEvent> _events;
    size_t _next = 0;
    std::vector<ActiveDrag> _drags;
};

} // namespace Quorvane::Core
