#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
// The rules' generator with where it came from: its seed and the numbers drawn since. That pair is
// its whole state in two numbers, which is what a stored game keeps (the generator's own is 312).
struct Generator {
    std::mt19937_64 gen;
    std::uint64_t seed = 0;
    std::uint64_t used = 0;

    explicit Generator(std::uint64_t s) : gen(s), seed(s) {}
    std::uint64_t Next()
    {
        ++used;
        return gen();
    }
};

Generator& Gen()
{
    static Generator g{std::random_device{}()};
    return g;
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
    return RangeOf(Gen().Next(), minInclusive, maxExclusive);
}

float Random::Value()
{
    ++g_draws;
    return UnitOf(Gen().Next());
}

float Random::Range(float minInclusive, float maxInclusive)
{
    float u = Value();
    return minInclusive + (maxInclusive - minInclusive) * u;
}

void Random::Seed(std::uint64_t seed)
{
    Generator& g = Gen();
    g.gen.seed(seed);
    g.seed = seed;
    g.used = 0;
    LookGen().seed(seed ^ 0x9E3779B97F4A7C15ull);
}
std::uint64_t Random::DrawCount() { return g_draws; }

std::vector<std::uint64_t> Random::State() { return {Gen().seed, Gen().used}; }

bool Random::IsState(const std::vector<std::uint64_t>& state)
{
    return state.size() == 2 && state[1] <= MaxReplayedDraws;
}

bool Random::SetState(const std::vector<std::uint64_t>& state)
{
    if (!IsState(state)) return false;
    Generator& g = Gen();
    g.gen.seed(state[0]);
    g.gen.discard(state[1]);
    g.seed = state[0];
    g.used = state[1];
    return true;
}

int LookRandom::Range(int minInclusive, int maxExclusive) { return RangeOf(LookGen()(), minInclusive, maxExclusive); }

float LookRandom::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * UnitOf(LookGen()());
}

} // namespace engine
