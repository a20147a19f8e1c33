#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen()
{
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
std::uint64_t g_draws = 0;
} // namespace

int Random::Range(int minInclusive, int maxExclusive)
{
    ++g_draws;
    std::uint64_t r = Gen()();
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::Value()
{
    ++g_draws;
    std::uint64_t r = Gen()() >> 40; // 24 bits: every float in [0,1] on the grid, both ends reachable
    return static_cast<float>(r) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    float u = Value();
    return minInclusive + (maxInclusive - minInclusive) * u;
}

void Random::Seed(std::uint64_t seed) { Gen().seed(seed); }
std::uint64_t Random::DrawCount() { return g_draws; }

} // namespace engine
