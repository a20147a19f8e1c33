// A press is seen for the one frame it happens in, however short it was.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

using engine::Input;
using K = Input::Event::Kind;

// Feeds short event lists to the static Input, one frame per case, and checks that a Down counts
// as a press until EndFrame, whatever follows it in the list, while a Move or an Up alone does
// not.
TEST(InputPress, APressIsSeenForItsOwnFrameEvenWhenItEndsInIt)
{
    const struct {
        const char* what;
        std::vector<K> events;
        bool pressed;
    } cases[] = {
        {"down", {K::Down}, true},
        {"down and up in one frame", {K::Down, K::Up}, true},
        {"down then a move", {K::Down, K::Move}, true},
        {"a move alone", {K::Move}, false},
        {"an up alone", {K::Up}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Input is static, so state left by one case would leak into the next.
        Input::Reset();
        for (K k : c.events) Input::Apply({k, {10, 10}});
        EXPECT_EQ(Input::PointerPressedThisFrame(), c.pressed);
        Input::EndFrame();
        EXPECT_FALSE(Input::PointerPressedThisFrame()) << "the next frame sees no new press";
    }
    Input::Reset();
}
