#include <iostream>
#include <string>
#include <vector>

#include "core/AppRunner.h"
#include "core/CommandLine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "core/DumpState.h"
#include "engine/core/Time.h"
#include "engine/services/PrefsStore.h"

// What the browser page may call: the state as --dump-state prints it (for tests and bug reports),
// the page being hidden (everything stored must be out before the tab may be closed), and the
// frame counter (the page measures the frame rate with it).
extern "C" {
EMSCRIPTEN_KEEPALIVE const char* quorvane_dump_state()
{
    static std::string text;
    text = Quorvane::Core::DumpState::Build().dump();
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void quorvane_page_hidden() { engine::PrefsStore::Flush(); }
EMSCRIPTEN_KEEPALIVE long quorvane_frame_count() { return engine::Time::FrameCount(); }
}
#endif

int main(int argc, char** argv)
{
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
