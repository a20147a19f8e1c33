// The animator controller loader: any text is either a controller or an AnimatorError.
#include "FuzzSupport.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Assets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    engine::Assets::SetRoot(QUORVANE_SOURCE_ASSETS); // pictures named by sprite keys
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        engine::AnimatorController::Parse(fuzz::Text(data, size), "animators/fuzz.json");
    } catch (const engine::AnimatorError&) {
    }
    return 0;
}
