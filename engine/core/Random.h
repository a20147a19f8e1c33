// The one global random generator. The game never seeds it; --seed does, for reproducible bots and tests.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Random {
public:
    static int Range(int minInclusive, int maxExclusive);     // [min, max); returns min when max <= min
    static float Range(float minInclusive, float maxInclusive); // both ends included
    static float Value();                                      // [0, 1], both ends included
    static void Seed(std::uint64_t seed);
    // Every draw counts one; tests read it to check how many numbers an algorithm consumed.
    static std::uint64_t DrawCount();
    // The generator's state as two numbers, its seed and the count of numbers drawn since, so that a
    // stored game can go on with the very draws it would have had (the looks' stream below is not
    // part of it: it never moves what the rules draw). Setting it draws that count
    // again (a few nanoseconds each), so a count past MaxReplayedDraws is refused as damage: a
    // game draws some thousands a run.
    static constexpr std::uint64_t MaxReplayedDraws = 100'000'000;
    static std::vector<std::uint64_t> State();
    // False, with the generator unchanged, for numbers that are not such a state.
    static bool SetState(const std::vector<std::uint64_t>& state);
    static bool IsState(const std::vector<std::uint64_t>& state);
};

// Draws for how things look — a shake's turns, where a floating number starts, an animation's first
// frame — from a stream of their own, seeded along with the one above. Showing an effect or leaving it
// out (reduced motion) therefore never moves the numbers the rules draw, and a seeded run plays out
// the same either way.
class LookRandom {
public:
    static int Range(int minInclusive, int maxExclusive);     // [min, max); returns min when max <= min
    static float Range(float minInclusive, float maxInclusive); // both ends included
};

} // namespace engine
