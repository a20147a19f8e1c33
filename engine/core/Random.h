// The one global random generator. The game never seeds it; --seed does, for reproducible bots and tests.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    static int Range(int minInclusive, int maxExclusive);     // [min, max); returns min when max <= min
    static float Range(float minInclusive, float maxInclusive); // both ends included
    static float Value();                                      // [0, 1], both ends included
    static void Seed(std::uint64_t seed);
    // Every draw counts one; tests read it to check how many numbers an algorithm consumed.
    static std::uint64_t DrawCount();
};

} // namespace engine
