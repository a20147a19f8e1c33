// Every case of the game's test program starts as a new process would: gtest may run the cases in
// any order (--gtest_shuffle), so none may read what an earlier one left in the game's or the
// engine's process-wide state. The fixtures still make their own worlds; this only clears the rest.
#include <gtest/gtest.h>

#include "core/StartUp.h"
#include "engine/core/Engine.h"

namespace {

class FreshStart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        engine::Engine::Shutdown();
        Quorvane::Core::StartUp::ForgetSession();
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return true;
}();

} // namespace
