#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen()
{
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
std::mt19937_64& LookGen()
{
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
std::uint64_t g_draws = 0;

int RangeOf(std::uint64_t r, int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}
// 24 bits: every float in [0,1] on the grid, both ends reachable.
float UnitOf(std::uint64_t r) { return static_cast<float>(r >> 40) / static_cast<float>((1u << 24) - 1); }
} // namespace

int Random::Range(int minInclusive, int maxExclusive)
{
    ++g_draws;
    return RangeOf(Gen()(), minInclusive, maxExclusive);
}

float Random::Value()
{
    ++g_draws;
    return UnitOf(Gen()());
}

float Random::Range(float minInclusive, float maxInclusive)
{
    float u = Value();
    return minInclusive + (maxInclusive - minInclusive) * u;
}

void Random::Seed(std::uint64_t seed)
{
    Gen().seed(seed);
    LookGen().seed(seed ^ 0x9E3779B97F4A7C15ull);
}
std::uint64_t Random::DrawCount() { return g_draws; }

int LookRandom::Range(int minInclusive, int maxExclusive) { return RangeOf(LookGen()(), minInclusive, maxExclusive); }

float LookRandom::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * UnitOf(LookGen()());
}

} // namespace engine
