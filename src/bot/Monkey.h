// The monkey (--monkey EVENTS): a seeded storm of pointer events with no aim at all — taps, strokes,
// drags, bursts of presses in one frame and taps on whatever named element is on the screen — fed
// through the ordinary pointer path. It looks for states a player could not leave: no element to
// press and nothing changing for a minute of game time. Run under the sanitizers, any crash or
// report is a finding too.
#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace Quorvane::Bot {

class Monkey {
public:
    static constexpr double StuckSeconds = 60; // of game time

    Monkey(unsigned long long seed, long events);
    // Once per frame, before the engine's frame, with the clock value that frame will reach.
    void Feed(double now);
    bool Done() const { return _done; }
    // Events sent, the longest still stretch, and where the storm got stuck (if it did).
    nlohmann::json Report() const;

private:
    void Gesture(double now);
    void Push(double at, engine::Input::Event::Kind kind, engine::Vec2 where);
    engine::Vec2 RandomPoint();
    void Watch(double now);

    std::mt19937_64 _rng;
    long _budget;
    long _sent = 0;
    std::deque<std::pair<double, engine::Input::Event>> _queue;
    double _nextGesture = 0;
    bool _done = false;

    std::uint64_t _lastLook = 0;   // of what the screen offers and the game's state
    double _nextLook = 0;
    double _stillSince = 0;        // when it last changed, or anything could be pressed
    double _longestStill = 0;
    std::string _stuck;            // where, when stuck
};

} // namespace Quorvane::Bot
