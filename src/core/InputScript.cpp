/*
 * Reads a text script of timed pointer actions and plays it into the input queue. The parser
 * checks the whole script and keeps its events in time order; the player relies on that order and
 * walks the list once with an index. Feed pushes what is due at the given time, while drags live
 * on in a list of their own from call to call. Taps by name look for an object first and then for
 * a visible card.
 */
#include "core/InputScript.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"
#include "hand/DisplayCard.h"

namespace Quorvane::Core {

namespace {
// Takes the next word of the stream, which must be a number as a whole: "0.5," is refused. The
// negated range test also refuses NaN.
double Number(std::istringstream& in, int line, const char* what, double lo, double hi)
{
    std::string tok;
    if (!(in >> tok)) throw ScriptError("input line " + std::to_string(line) + ": missing " + what);
    char* end = nullptr;
    double v = std::strtod(tok.c_str(), &end);
    if (*end != '\0' || !(v >= lo && v <= hi))
        throw ScriptError("input line " + std::to_string(line) + ": bad " + what + " \"" + tok + "\"");
    return v;
}

// Scripted input stands for a finger on a phone: a lifted finger is over nothing.
engine::Input::Event Finger(engine::Input::Event::Kind kind, engine::Vec2 at)
{
    return {kind, at, engine::PointerButton::Left, true};
}

// Script coordinates run down from the top, screen ones up from the bottom: on 1280x720, (0.25,
// 0.1) becomes (320, 648).
engine::Vec2 ToScreen(engine::Vec2 frac)
{
    engine::Vec2 s = engine::Input::ScreenSize();
    return {frac.x * s.x, (1.f - frac.y) * s.y};
}
} // namespace

std::vector<ScriptEvent> ParseInputScript(const std::string& text)
{
    std::vector<ScriptEvent> out;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of line 1.
    const std::string bom = "\xEF\xBB\xBF";
    std::istringstream lines(text.compare(0, bom.size(), bom) == 0 ? text.substr(bom.size()) : text);
    std::string raw;
    int lineNo = 0;
    double lastTime = 0;
    while (std::getline(lines, raw)) {
        // Counts blank and comment lines too, so errors name the line an editor shows.
        ++lineNo;
        // A NUL would cut the line short for every reader that takes it as C text.
        if (raw.find('\0') != std::string::npos)
            throw ScriptError("input line " + std::to_string(lineNo) + ": a NUL byte inside the line");
        // Cuts at the first # anywhere, so the name given to tap-object cannot contain one.
        auto hash = raw.find('#');
        if (hash != std::string::npos) raw = raw.substr(0, hash);
        std::istringstream in(raw);
        std::string first;
        if (!(in >> first)) continue;
        // The first word gets its own stream, so that Number can check it like the other values.
        std::istringstream tin(first);
        ScriptEvent e{};
        e.line = lineNo;
        e.time = Number(tin, lineNo, "time", 0, 1e7);
        // Equal times are allowed and keep their order in the file. Feed stops at the first event
        // not yet due, so an earlier time further down would fire late.
        if (e.time < lastTime)
            throw ScriptError("input line " + std::to_string(lineNo) + ": time goes backwards");
        lastTime = e.time;
        std::string verb;
        if (!(in >> verb)) throw ScriptError("input line " + std::to_string(lineNo) + ": missing verb");
        auto xy = [&](engine::Vec2& v) {
            v.x = static_cast<float>(Number(in, lineNo, "x", 0, 1));
            v.y = static_cast<float>(Number(in, lineNo, "y", 0, 1));
        };
        if (verb == "down") { e.verb = ScriptEvent::Verb::Down; xy(e.a); }
        else if (verb == "move") { e.verb = ScriptEvent::Verb::Move; xy(e.a); }
        else if (verb == "up") { e.verb = ScriptEvent::Verb::Up; xy(e.a); }
        else if (verb == "tap") { e.verb = ScriptEvent::Verb::Tap; xy(e.a); }
        else if (verb == "drag") {
            e.verb = ScriptEvent::Verb::Drag;
            xy(e.a);
            xy(e.b);
            e.duration = Number(in, lineNo, "duration", 0, 1e5);
        } else if (verb == "tap-object") {
            e.verb = ScriptEvent::Verb::TapObject;
            // The name is the rest of the line, inner spaces included. Trimming its end also drops
            // the carriage return of a file with Windows line ends.
            std::getline(in >> std::ws, e.object);
            while (!e.object.empty() && std::isspace(static_cast<unsigned char>(e.object.back()))) e.object.pop_back();
            if (e.object.empty()) throw ScriptError("input line " + std::to_string(lineNo) + ": missing object name");
        } else
            throw ScriptError("input line " + std::to_string(lineNo) + ": unknown verb \"" + verb + "\"");
        std::string extra;
        // tap-object has already taken the whole line; for the other verbs a leftover word is an
        // error.
        if (e.verb != ScriptEvent::Verb::TapObject && (in >> extra))
            throw ScriptError("input line " + std::to_string(lineNo) + ": unexpected \"" + extra + "\"");
        out.push_back(e);
    }
    return out;
}

// Looks at the object and its parents, so a hit on a part of a card still gives the card's name.
// The result is empty when no card is found.
std::string CardNameOf(const engine::GameObject* object)
{
    if (!object) return {};
    if (const auto* view = object->GetComponentInParent<Deck::Card::CardFormatter>(); view && view->Info())
        return view->Info()->Name;
    // A deck viewer entry answers the pointer on its own object, beside the view it shows.
    if (const auto* entry = object->GetComponentInParent<Deck::Card::DisplayCard>(); entry && entry->Card())
        return entry->Card()->Name;
    return {};
}

// Leaves at unchanged when it returns false.
bool PointOnCard(const std::string& cardName, engine::Vec2& at)
{
    // Cards in a fan overlap, so the centre of one may belong to its neighbour: a few points across
    // the card are tried until one reaches it.
    static constexpr float Across[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
    static constexpr float Down[] = {0.5f, 0.3f, 0.7f};
    const auto& picks = engine::RenderSystem::Current().picks;
    for (auto it = picks.rbegin(); it != picks.rend(); ++it) {
        // The life check must come first: it->object may only be used while its object is still
        // alive.
        auto life = it->life.lock();
        if (!life || !life->alive || !it->object->activeInHierarchy() || CardNameOf(it->object) != cardName) continue;
        const engine::Vec2* q = it->corners;
        for (float v : Down)
            for (float u : Across) {
                // u runs along the edges 0-1 and 3-2, v between them, so a tilted card works too.
                // With corners (0,0), (100,0), (100,200), (0,200), u = 0.3 and v = 0.5 give
                // (30,100).
                const engine::Vec2 p = engine::Lerp(engine::Lerp(q[0], q[1], u), engine::Lerp(q[3], q[2], u), v);
                // Compares names, so a point that reaches another card of the same name also
                // counts.
                if (CardNameOf(engine::EventSystem::RaycastTop(p)) == cardName) {
                    at = p;
                    return true;
                }
            }
    }
    return false;
}

double InputScriptPlayer::EndTime() const
{
    double t = 0;
    // The last event need not end last: a drag at 1 lasting 3 seconds ends at 4, after a tap at 2.
    for (auto& e : _events) t = std::max(t, e.time + e.duration);
    return t;
}

// Running drags are moved before new events are started, so a drag begun in this call gets its
// first step in the next one. Even a drag of no duration has its press and release in separate
// calls.
void InputScriptPlayer::Feed(double now)
{
    using engine::Input;
    using K = Input::Event::Kind;
    // Drags in flight move one step per frame, so the receiver sees a real drag.
    for (auto it = _drags.begin(); it != _drags.end();) {
        // A drag from 2 lasting 0.5 is half way at 2.25. The zero test avoids a division by zero.
        double f = it->duration > 0 ? (now - it->start) / it->duration : 1.0;
        // A late frame can overshoot the end, so the release goes exactly to the target instead of
        // beyond it.
        if (f >= 1.0) {
            Input::Push(Finger(K::Move, ToScreen(it->to)));
            Input::Push(Finger(K::Up, ToScreen(it->to)));
            it = _drags.erase(it);
        } else {
            Input::Push(Finger(K::Move, ToScreen(engine::Lerp(it->from, it->to, static_cast<float>(f)))));
            ++it;
        }
    }
    // The small margin absorbs rounding in a summed clock: ten steps of 0.1 give
    // 0.9999999999999999, and an event at 1 still fires then. All events due go out in the same
    // call.
    while (_next < _events.size() && _events[_next].time <= now + 1e-9) {
        const ScriptEvent& e = _events[_next++];
        switch (e.verb) {
        // The move comes first, so the pointer is already in place when the press arrives.
        case ScriptEvent::Verb::Down: Input::Push(Finger(K::Move, ToScreen(e.a))); Input::Push(Finger(K::Down, ToScreen(e.a))); break;
        case ScriptEvent::Verb::Move: Input::Push(Finger(K::Move, ToScreen(e.a))); break;
        case ScriptEvent::Verb::Up: Input::Push(Finger(K::Move, ToScreen(e.a))); Input::Push(Finger(K::Up, ToScreen(e.a))); break;
        case ScriptEvent::Verb::Tap:
            Input::Push(Finger(K::Move, ToScreen(e.a)));
            Input::Push(Finger(K::Down, ToScreen(e.a)));
            Input::Push(Finger(K::Up, ToScreen(e.a)));
            break;
        case ScriptEvent::Verb::Drag:
            Input::Push(Finger(K::Move, ToScreen(e.a)));
            Input::Push(Finger(K::Down, ToScreen(e.a)));
            // Counts from the scripted time rather than now, so a late frame does not delay the
            // drag's end.
            _drags.push_back({e.a, e.b, e.time, e.duration});
            break;
        case ScriptEvent::Verb::TapObject: {
            engine::GameObject* g = engine::FindObjectByName(e.object);
            engine::RectTransform* r = g ? g->transform().rect() : nullptr;
            engine::Vec2 c;
            // An object without a rectangle is treated like a missing one, and the name is tried
            // as a card's. Both ways give screen coordinates, so ToScreen is not applied.
            if (r) {
                c = r->ScreenCenter();
            } else if (!PointOnCard(e.object, c)) {
                // A name that is not found is logged and the script goes on; _next has already
                // moved past the event, so it is not tried again.
                engine::Log::Error("tap-object: no visible object or card named \"" + e.object + "\" (input line " +
                                   std::to_string(e.line) + ")");
                break;
            }
            Input::Push(Finger(K::Move, c));
            Input::Push(Finger(K::Down, c));
            Input::Push(Finger(K::Up, c));
            break;
        }
        }
    }
}

} // namespace Quorvane::Core
