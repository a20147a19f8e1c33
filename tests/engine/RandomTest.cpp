// The rules' random generator can be stored as two numbers and put back to go on with the very draws
// it would have had; a state that cannot be one is refused and changes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace {

std::vector<int> Draws(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(engine::Random::Range(0, 1 << 30));
    return out;
}

} // namespace

TEST(RandomState, PutBackItGoesOnWithTheSameDrawsAsItWouldHave)
{
    engine::Random::Seed(41);
    Draws(137);
    engine::Random::Value();
    const std::vector<std::uint64_t> state = engine::Random::State();
    const std::vector<int> after = Draws(50);

    engine::Random::Seed(7); // a launch of its own
    Draws(3);
    ASSERT_TRUE(engine::Random::SetState(state));
    EXPECT_EQ(engine::Random::State(), state);
    EXPECT_EQ(Draws(50), after);
}

TEST(RandomState, WhatCannotBeAStateIsRefusedAndChangesNothing)
{
    engine::Random::Seed(5);
    Draws(10);
    const std::vector<std::uint64_t> state = engine::Random::State();
    const std::vector<std::vector<std::uint64_t>> bad = {
        {}, {5}, {5, 10, 0}, {5, engine::Random::MaxReplayedDraws + 1}};
    for (const auto& b : bad) {
        EXPECT_FALSE(engine::Random::SetState(b)) << b.size();
        EXPECT_EQ(engine::Random::State(), state);
    }
}
