#include <iostream>
#include <string>
#include <vector>

#include "core/AppRunner.h"
#include "core/CommandLine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "core/DumpState.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"
#include "engine/services/PrefsStore.h"

// What the browser page may call: the state as --dump-state prints it (for tests and bug reports),
// the page being hidden (everything stored must be out before the tab may be closed), the frame
// counter (the page measures the frame rate with it) and the last drawn frame's draw calls, as sent
// to SDL and as its WebGL renderer sends them on.
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* quorvane_dump_state()
{
    static std::string text;
    text = Quorvane::Core::DumpState::Build().dump();
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void quorvane_page_hidden() { engine::PrefsStore::Flush(); }
EMSCRIPTEN_KEEPALIVE long quorvane_frame_count() { return engine::Time::FrameCount(); }
EMSCRIPTEN_KEEPALIVE int quorvane_draw_calls()
{
    const engine::RenderDevice* device = engine::RenderDevice::Active();
    return device ? device->DrawCallCount() : 0;
}
EMSCRIPTEN_KEEPALIVE int quorvane_gpu_draws()
{
    const engine::RenderDevice* device = engine::RenderDevice::Active();
    return device ? device->GpuDrawCount() : 0;
}
}
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Pictures come and go as whole megabytes (a screen's background is 8 MiB at 1080p). Left to
    // itself the allocator soon serves such blocks from its heap and keeps them after they are
    // freed; above this size each one is its own mapping and goes back to the system with it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    Quorvane::Core::Options options;
    try {
        options = Quorvane::Core::ParseCommandLine(args);
    } catch (const Quorvane::Core::UsageError& e) {
        std::cerr << "quorvane: " << e.what() << "\n";
        return 2;
    }
    return Quorvane::Core::RunApp(options, argc > 0 ? argv[0] : "quorvane");
}
